/*
 * Keeps the items, the current index and the swipe settings for a stack that shows one sprite at a
 * time. init needs a first sprite, shows it and starts listening for touches; later items stay
 * hidden until a swipe or gotoItem reaches them.
 */
#pragma once

#include <vector>

#include "engine/ColorLayer.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"
#include "widgets/ZVSwipeStackProtocol.h"

// Sprites shown one at a time, paged by a horizontal swipe.
class ZVSwipeStack : public engine::ColorLayer {
public:
    static constexpr float kDefaultSwipeThreshold = 40.f;

    ZVSwipeStack() = default;
    bool init(engine::Sprite* first, float width, float height);
    void addItem(engine::Sprite* sprite);
    // An index outside the items is ignored.
    void gotoItem(int index);
    // Already called by init; further calls do nothing.
    void addEvents();
    bool containsTouch(engine::Touch* touch) const;

    void setSwipeEnabled(bool on) { swipeEnabled_ = on; }
    bool isSwipeEnabled() const { return swipeEnabled_; }
    void setSwipeThreshold(float points) { swipeThreshold_ = points; }
    float getSwipeThreshold() const { return swipeThreshold_; }
    // Not owned, and may be null. It hears of swipes only, not of direct gotoItem calls.
    void setDelegate(ZVSwipeStackProtocol* d) { delegate_ = d; }
    ZVSwipeStackProtocol* getDelegate() const { return delegate_; }
    int getCurrentIndex() const { return currentIndex_; }
    const std::vector<engine::Sprite*>& getItems() const { return items_; }

private:
    void touchEnded(engine::Touch* touch);

    bool swipeEnabled_ = true;
    float swipeThreshold_ = kDefaultSwipeThreshold;
    // Stays -1 until the first gotoItem, which then has nothing to hide.
    int currentIndex_ = -1;
    ZVSwipeStackProtocol* delegate_ = nullptr;
    engine::Vec2 touchStart_;
    int width_ = 0;
    int height_ = 0;
    std::vector<engine::Sprite*> items_;  // children
    engine::RefPtr<engine::TouchListener> listener_;
};
