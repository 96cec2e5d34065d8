#pragma once

// What the owner of a SlidingMenuGrid hears and decides.
class SlidingMenuGridProtocol {
public:
    virtual ~SlidingMenuGridProtocol() = default;
    // A page move has finished.
    virtual void onPageChanged() = 0;
    // Pages from 0; a locked page cannot be reached by a swipe.
    virtual bool isPageLocked(int page) { return false; }
};
