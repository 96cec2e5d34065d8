/*
 * Builds a node that takes the window's size once, at init; nothing here resizes it if the window
 * changes afterwards.
 */
#include "engine/Layer.h"

#include <new>

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() {
    return finishCreate(new (std::nothrow) Layer(), [&](Layer* l) { return l->init(); });
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
