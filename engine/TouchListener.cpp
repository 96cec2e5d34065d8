/*
 * Creates autoreleased touch listeners and tells, by pointer identity, whether a touch is in a
 * listener's claimed list.
 */
#include "engine/TouchListener.h"

#include <algorithm>
#include <new>

namespace engine {

TouchListener* TouchListener::create() {
    auto* l = new (std::nothrow) TouchListener();
    if (l) l->autorelease();
    return l;
}

bool TouchListener::hasClaimed(const Touch* t) const {
    return std::find(claimed_.begin(), claimed_.end(), t) != claimed_.end();
}

}  // namespace engine
