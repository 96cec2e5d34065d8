/*
 * Builds a dimmed, modal picture popup in init() and reports taps by button index. The dim layer,
 * picture and buttons are added in drawing order, then the touch listener is set, and last the
 * opening animation starts. Each button keeps its own copy of the callback, which may be empty.
 */
#include "widgets/KWPopupLayer.h"

#include <algorithm>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Sprite.h"
#include "util/DesignScale.h"

using namespace engine;

KWPopupLayer* KWPopupLayer::create(const std::string& background, const std::vector<KWSimpleImageBtn*>& buttons,
                                   Callback callback) {
    return finishCreate(new KWPopupLayer(),
                        [&](KWPopupLayer* p) { return p->init(background, buttons, std::move(callback)); });
}

bool KWPopupLayer::init(const std::string& background, const std::vector<KWSimpleImageBtn*>& buttons,
                        Callback callback) {
    if (!Layer::init()) return false;
    Sprite* picture = Sprite::create(background);
    if (!picture) return false;
    buttons_ = buttons;

    const Size visible = Director::getInstance()->getVisibleSize();
    dim_ = ColorLayer::create(Color4B(0, 0, 0, 0), visible.width * 2, visible.height * 2);
    // Twice the screen, so it covers it whatever the popup's scale.
    dim_->setPosition(Vec2(-visible.width / 2, -visible.height / 2));
    addChild(dim_);

    const Size scale = getDesignScale();
    setScale(std::min(scale.width, scale.height));

    picture->setPosition(Vec2(visible.width / 2, visible.height / 2));
    addChild(picture);

    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        KWSimpleImageBtn* button = buttons_[i];
        // A null entry is skipped but keeps its index: with {A, null, C} the callback receives 0
        // for A and 2 for C.
        if (!button) continue;
        button->setTag(static_cast<int>(i));
        button->onClick = [this, button, callback](Touch*, Event*) {
            if (callback) callback(this, button->getTag());
        };
        addChild(button);
    }
    _addEvents();

    // Read before the start pose overwrites it, as the move must end where the popup stood.
    const Vec3 former = getPosition3D();
    setRotation3D(Vec3(-90, 0, 0));
    setPosition3D(Vec3(0, 0, -1000));
    ColorLayer* dim = dim_;
    runAction(Parallel::create({MoveTo::create(kFlipSeconds, former), RotateTo::create(kFlipSeconds, Vec3(0, 0, 0)),
                                CallFunction::create([dim]() { dim->runAction(FadeTo::create(kFlipSeconds, kDimOpacity)); })}));
    return true;
}

void KWPopupLayer::_addEvents() {
    listener_.reset(TouchListener::create());
    // Every touch that reaches this listener is claimed and swallowed, which makes the popup
    // modal.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_.get(), this);
}

void KWPopupLayer::setOpacity(std::uint8_t opacity) {
    // Taken before Layer::setOpacity() changes the current value. Going from 255 to 100 shifts by
    // -155, which takes a child at 255 to 100 and the dim layer at 150 to 0, clamped from -5.
    const int shift = static_cast<int>(opacity) - static_cast<int>(getOpacity());
    Layer::setOpacity(opacity);
    for (Node* child : getChildren()) {
        const int o = std::clamp(static_cast<int>(child->getOpacity()) + shift, 0, 255);
        child->setOpacity(static_cast<std::uint8_t>(o));
    }
}
