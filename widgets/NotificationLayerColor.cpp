/*
 * Shows a colour banner that reacts to a tap. The constructor installs a touch listener tied to
 * this node; a touch is claimed when it begins on the visible banner, and lifting it inside sends
 * the extra text as a custom event, then asks the notifications manager to close the current
 * banner. Lifting it outside does nothing. The callbacks hold a bare pointer to the banner, so
 * they must not run after it is gone.
 */
#include "widgets/NotificationLayerColor.h"

#include <new>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "widgets/KWNotificationsManager.h"

using engine::Director;
using engine::Touch;

NotificationLayerColor::NotificationLayerColor() { _addEvents(); }

// The dispatcher drops the listener through the destroyed hook; only our retain goes here.
NotificationLayerColor::~NotificationLayerColor() {
    if (touchListener_) touchListener_->release();
}

NotificationLayerColor* NotificationLayerColor::create(const engine::Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) NotificationLayerColor();
    if (!layer) return nullptr;
    if (!layer->initWithColor(color, width, height)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The point is brought into the layer's own space first; points exactly on an edge count as
// inside.
bool NotificationLayerColor::contains(const engine::Vec2& world) const {
    const engine::Vec2 p = convertToNodeSpace(world);
    const engine::Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

void NotificationLayerColor::_addEvents() {
    touchListener_ = engine::TouchListener::create();
    touchListener_->retain();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, engine::Event*) {
        return isVisible() && contains(touch->getLocation());
    };
    touchListener_->onTouchMoved = [](Touch*, engine::Event*) {};
    touchListener_->onTouchCancelled = [](Touch*, engine::Event*) {};
    touchListener_->onTouchEnded = [this](Touch* touch, engine::Event*) {
        if (!contains(touch->getLocation())) return;
        const std::string extra = extraText_;  // a listener may replace or remove this banner
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("NotificationLayerColorTouch", extra);
        // No member is read from here on, since the event above may have ended this banner.
        KWNotificationsManager::getInstance()->closeCurrent();
    };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(touchListener_, this);
}
