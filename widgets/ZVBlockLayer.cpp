#include "widgets/ZVBlockLayer.h"

#include <new>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

ZVBlockLayer* ZVBlockLayer::create() {
    auto* layer = new (std::nothrow) ZVBlockLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ZVBlockLayer::init() {
    engine::Layer::init();
    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(listener_.get(), -1, this);
    return true;
}
