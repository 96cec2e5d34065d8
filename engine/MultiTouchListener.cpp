/*
 * Builds an autoreleased listener, or returns null when the allocation fails.
 */
#include "engine/MultiTouchListener.h"

#include <new>

namespace engine {

MultiTouchListener* MultiTouchListener::create() {
    auto* l = new (std::nothrow) MultiTouchListener();
    if (l) l->autorelease();
    return l;
}

}  // namespace engine
