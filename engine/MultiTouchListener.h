#pragma once

#include <functional>
#include <vector>

#include "engine/EventListener.h"

namespace engine {

class Event;
class Touch;

// Gets every touch that no swallowing one-at-a-time listener claimed, after all of those.
class MultiTouchListener : public EventListener {
public:
    static MultiTouchListener* create();

    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;

private:
    MultiTouchListener() : EventListener(Kind::MultiTouch) {}
};

}  // namespace engine
