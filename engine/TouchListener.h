#pragma once

#include <functional>
#include <vector>

#include "engine/EventListener.h"

namespace engine {

class Event;
class Touch;

// One touch at a time. onTouchBegan returning true claims the touch: the claimer gets its
// moved, ended and cancelled phases. No began handler means no claim.
class TouchListener : public EventListener {
public:
    static TouchListener* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing claim ends the dispatch of that touch for every later listener.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(const Touch* t) const;

private:
    friend class EventDispatcher;
    TouchListener() : EventListener(Kind::Touch) {}
    bool swallow_ = false;
    std::vector<Touch*> claimed_;
};

}  // namespace engine
