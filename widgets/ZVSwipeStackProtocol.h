#pragma once

// What the owner of a ZVSwipeStack hears.
class ZVSwipeStackProtocol {
public:
    virtual ~ZVSwipeStackProtocol() = default;
    // A swipe has paged; `index` is the new current item.
    virtual void onSwipeStackItemChanged(int index) {}
};
