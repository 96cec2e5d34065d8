#pragma once

#include <functional>
#include <string>

#include "engine/EventListener.h"

namespace engine {

class CustomEvent;

// Called synchronously for every dispatch of its event name.
class CustomEventListener : public EventListener {
public:
    using Handler = std::function<void(CustomEvent*)>;
    static CustomEventListener* create(const std::string& name, Handler fn);

    const std::string& getEventName() const { return name_; }

private:
    friend class EventDispatcher;
    CustomEventListener() : EventListener(Kind::Custom) {}
    std::string name_;
    Handler fn_;
};

}  // namespace engine
