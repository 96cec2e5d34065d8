/*
 * Builds autoreleased scenes that take their size from the director's window during init.
 */
#include "engine/Scene.h"

#include <new>

#include "engine/Director.h"

namespace engine {

Scene* Scene::create() {
    // When allocation fails, nothrow yields null, so finishCreate skips init and returns null.
    return finishCreate(new (std::nothrow) Scene(), [&](Scene* s) { return s->init(); });
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
