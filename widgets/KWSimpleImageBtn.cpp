/*
 * Turns touches on a sprite into tints, callbacks and a click sound. Initialising loads the
 * picture and registers a listener whose four handlers call back into the button; a touch that
 * touchBegan accepts goes on to touchMoved and finishes in touchEnded or touchCancelled. pressed_
 * spans that time, and listener_ holds the current registration, which setWithPriority swaps for
 * another.
 */
#include "widgets/KWSimpleImageBtn.h"

#include <new>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/TouchListener.h"
#include "widgets/SoundManager.h"

using engine::Event;
using engine::Touch;

KWSimpleImageBtn* KWSimpleImageBtn::create(const std::string& fileName) {
    return engine::finishCreate(new (std::nothrow) KWSimpleImageBtn(),
                                [&](KWSimpleImageBtn* b) { return b->initWithFileName(fileName); });
}

bool KWSimpleImageBtn::initWithFileName(const std::string& fileName) {
    if (!initWithFile(fileName)) return false;
    listener_ = makeListener();
    engine::Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

// The listener's lambdas hold a plain this, so it must not stay registered past the button.
KWSimpleImageBtn::~KWSimpleImageBtn() { removeListener(); }

engine::TouchListener* KWSimpleImageBtn::makeListener() {
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return touchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { touchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { touchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { touchCancelled(t, e); };
    return listener;
}

void KWSimpleImageBtn::removeListener() {
    // A listener the dispatcher already dropped (node cleanup, director reset) needs nothing more.
    if (listener_ && listener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeListener(listener_.get());
    listener_.reset();
}

void KWSimpleImageBtn::setWithPriority() {
    // The old registration is taken back first; otherwise listener_ would lose track of it.
    removeListener();
    listener_ = makeListener();
    engine::Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(listener_.get(), -2);
}

// Tested in the button's own space, so the rectangle starts at 0, 0 wherever the button stands.
bool KWSimpleImageBtn::contains(Touch* touch) const {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool KWSimpleImageBtn::touchBegan(Touch* touch, Event* event) {
    if (!contains(touch) || !isVisible() || !touchEnabled_) return false;
    // A fixed-priority listener does not keep its button alive during the call.
    engine::RefPtr<KWSimpleImageBtn> keep(this);
    pressed_ = true;
    setColor(selectedColor_);
    if (onTouchDown) onTouchDown(touch, event);
    return true;
}

void KWSimpleImageBtn::touchMoved(Touch* touch, Event* event) {
    engine::RefPtr<KWSimpleImageBtn> keep(this);
    // With a move callback the tint stays when the finger leaves, until that callback or the end
    // changes it; without one the first move drops it, though the press goes on.
    if (onTouchMove) {
        if (contains(touch) && pressed_) setColor(selectedColor_);
        onTouchMove(touch, event);
    } else {
        setColor(normalColor_);
    }
}

void KWSimpleImageBtn::touchEnded(Touch* touch, Event* event) {
    engine::RefPtr<KWSimpleImageBtn> keep(this);
    // State and colour are back to normal before the callbacks run, so they see a released button.
    pressed_ = false;
    setColor(normalColor_);
    if (contains(touch)) {
        if (onClick) onClick(touch, event);
        SoundManager::getInstance()->playEffect("click.mp3", false);
    } else if (onTouchOut) {
        onTouchOut(touch, event);
    }
}

void KWSimpleImageBtn::touchCancelled(Touch* touch, Event* event) {
    engine::RefPtr<KWSimpleImageBtn> keep(this);
    pressed_ = false;  // a cancel ends the touch as much as a release does
    setColor(normalColor_);
    // Runs wherever the finger is; a cancel does not click.
    if (onTouchOut) onTouchOut(touch, event);
}
