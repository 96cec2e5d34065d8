/*
 * Builds an autoreleased scene whose init() reads the director's window size once, so a later
 * change of that size is not followed here.
 */
#include "engine/Scene.h"

#include <new>

#include "engine/Director.h"

namespace engine {

Scene* Scene::create() {
    Scene* s = new (std::nothrow) Scene();
    if (s && s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
