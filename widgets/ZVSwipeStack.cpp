/*
 * Pages through a list of sprites with one visible at a time. The touch listener records where a
 * touch starts, and touchEnded compares that with where it ends to pick a neighbour. gotoItem then
 * swaps the sprites, and the delegate is told afterwards.
 */
#include "widgets/ZVSwipeStack.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"

using namespace engine;

namespace {
const Vec2 kParked(20000, 20000);  // out of sight
}

bool ZVSwipeStack::init(Sprite* first, float width, float height) {
    if (!first) return false;
    if (!initWithColor(Color4B(200, 0, 0, 0), width, height)) return false;
    // The size must be stored before addItem and gotoItem, which centre sprites with it.
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    addItem(first);
    gotoItem(0);
    addEvents();
    return true;
}

void ZVSwipeStack::addItem(Sprite* sprite) {
    if (!sprite) return;
    items_.push_back(sprite);
    sprite->setPosition(Vec2(static_cast<float>(width_ / 2), static_cast<float>(height_ / 2)));
    sprite->setVisible(false);
    addChild(sprite);
}

void ZVSwipeStack::gotoItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    // Hiding comes first, so going to the current item parks it and then brings it back, leaving
    // it visible.
    if (currentIndex_ != -1) {
        Sprite* current = items_[currentIndex_];
        current->setVisible(false);
        current->setPosition(kParked);
    }
    Sprite* next = items_[index];
    next->setPosition(Vec2(static_cast<float>(width_ / 2), static_cast<float>(height_ / 2)));
    next->setVisible(true);
    currentIndex_ = index;
}

void ZVSwipeStack::addEvents() {
    // A second call would otherwise register another listener.
    if (listener_) return;
    listener_.reset(TouchListener::create());
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        touchStart_ = t->getLocation();
        // Returning false leaves a touch outside the layer to other listeners; a claimed one is
        // swallowed even while swiping is disabled.
        return containsTouch(t);
    };
    listener_->onTouchMoved = [](Touch*, Event*) {};
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_.get(), this);
}

bool ZVSwipeStack::containsTouch(Touch* touch) const {
    const Vec2 local = convertTouchToNodeSpace(touch);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

void ZVSwipeStack::touchEnded(Touch* touch) {
    if (!swipeEnabled_) return;
    // Positive when the finger moved left: from 300 to 250 gives 50, which passes the default
    // threshold of 40 and shows the next item. Exactly 40 does nothing.
    const float d = touchStart_.x - touch->getLocation().x;
    if (std::fabs(d) <= swipeThreshold_) return;
    int target;
    if (d > 0) {
        target = currentIndex_ + 1;
        // The ends do not wrap around, and the delegate hears nothing there.
        if (target >= static_cast<int>(items_.size())) return;
    } else {
        if (currentIndex_ < 1) return;
        target = currentIndex_ - 1;
    }
    gotoItem(target);
    if (delegate_) delegate_->onSwipeStackItemChanged(currentIndex_);
}
