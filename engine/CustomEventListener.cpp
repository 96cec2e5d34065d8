/*
 * Pairs an event name with a handler in an autoreleased listener, or returns null when allocation
 * fails.
 */
#include "engine/CustomEventListener.h"

#include <new>

namespace engine {

CustomEventListener* CustomEventListener::create(const std::string& name, Handler fn) {
    auto* l = new (std::nothrow) CustomEventListener();
    if (!l) return nullptr;
    l->name_ = name;
    l->fn_ = std::move(fn);
    l->autorelease();
    return l;
}

}  // namespace engine
