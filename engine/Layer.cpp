#include "engine/Layer.h"

#include <new>

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() {
    Layer* l = new (std::nothrow) Layer();
    if (l && l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
