/*
 * Builds the busy overlay in init() and tells its holder, through two optional callbacks, when it
 * leaves the scene and when it dies. The dimming layer covers the whole window, while the spinner
 * is centred in the visible part.
 */
#include "screens/common/ZVWaitingLayer.h"

#include <algorithm>

#include "engine/ColorLayer.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/IntervalActions.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"
#include "engine/Types.h"
#include "util/DesignScale.h"

using namespace engine;

// The touch listener is owned by this layer in the dispatcher, which drops it when the layer dies.
ZVWaitingLayer::~ZVWaitingLayer() {
    if (onDestroyed) onDestroyed();
}

void ZVWaitingLayer::onExitTransitionDidStart() {
    Layer::onExitTransitionDidStart();
    if (onLeaving) onLeaving();
}

void ZVWaitingLayer::onExit() {
    Layer::onExit();
    // A removal during a scene change can reach both exit methods, so onLeaving has to tolerate
    // being called twice.
    if (onLeaving) onLeaving();
}

bool ZVWaitingLayer::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    ColorLayer* bg = ColorLayer::create(Color4B(0, 0, 0, 100), win.width, win.height);
    if (bg) addChild(bg, 0, "bg");

    // A missing picture leaves the overlay without its spinner, still blocking touches.
    if (Sprite* spinner = Sprite::create("circular_progress.png")) {
        const Size scale = getDesignScale();
        spinner->setPosition(Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
        // The smaller factor keeps the picture round and within both dimensions: 1.5 by 2 gives
        // 1.5.
        spinner->setScale(std::min(scale.width, scale.height));
        // One full turn each half second, repeated until the actions stop.
        spinner->runAction(RepeatForever::create(RotateBy::create(0.5f, 360.f)));
        addChild(spinner);
    }

    _addEvents();
    // Lets a fade of this layer reach the background and the spinner as well.
    setCascadeOpacityEnabled(true);
    return true;
}

void ZVWaitingLayer::_addEvents() {
    // A second call must not register another listener.
    if (touchListener_) return;
    touchListener_ = TouchListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(touchListener_, -1, this);
}
