/*
 * Creates a layer whose listener claims the touches it is offered, so that they go no further.
 */
#include "widgets/ZVBlockLayer.h"

#include <new>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

ZVBlockLayer* ZVBlockLayer::create() {
    return engine::finishCreate(new (std::nothrow) ZVBlockLayer(), [](ZVBlockLayer* l) { return l->init(); });
}

bool ZVBlockLayer::init() {
    engine::Layer::init();
    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(true);
    // Swallowing applies only to a claimed touch, so this must return true.
    listener_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(listener_.get(), -1, this);
    return true;
}
