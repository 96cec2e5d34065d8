/*
 * Keeps a touch's start, previous and current points, and flips y for view coordinates using the
 * window height.
 */
#include "engine/Touch.h"

#include <new>

#include "engine/Director.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = new (std::nothrow) Touch();
    if (!t) return nullptr;
    t->id_ = id;
    t->location_ = t->previous_ = t->start_ = location;
    t->autorelease();
    return t;
}

void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

Vec2 Touch::toView(const Vec2& world) {
    const float h = Director::getInstance()->getWinSize().height;
    // With a height of 600, world y 100 becomes 500.
    return Vec2(world.x, h - world.y);
}

}  // namespace engine
