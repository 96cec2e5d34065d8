/*
 * Provides the shared frame of a selector: background, touch blocking, close button and wheel
 * columns. A subclass calls initPanel, which lays nothing out itself; a later setContentSize or
 * updateContent does, going through the subclass's layoutColumns, which can call rebuildColumn for
 * each wheel.
 */
#include "widgets/KWSelectorPanel.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/TouchListener.h"
#include "widgets/KWSimpleImageBtn.h"
#include "widgets/WheelPicker.h"

using namespace engine;

KWSelectorPanel::~KWSelectorPanel() {
    if (listener_) {
        if (Director* d = Director::getInstance()) d->getEventDispatcher()->removeListener(listener_);
        // Balances the retain in initPanel.
        listener_->release();
    }
}

bool KWSelectorPanel::initPanel(std::function<void()> onClose) {
    if (!NineSliceSprite::initWithFile("counter_bg.9.png")) return false;
    listener_ = TouchListener::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    // Modal: whatever the wheels and the close button leave is taken here.
    listener_->onTouchBegan = [this](Touch*, Event*) { return isVisible(); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_, this);
    setColor(Color3B(210, 210, 210));
    closeButton_ = KWSimpleImageBtn::create("x_close_btn.png");
    if (closeButton_) {
        // The owner removes this panel; nothing of it is touched after the call.
        closeButton_->onClick = [onClose](Touch*, Event*) {
            if (onClose) onClose();
        };
        addChild(closeButton_);
    }
    // Until here setContentSize only sets the size, so layoutColumns does not run on a half-built
    // panel.
    initialised_ = true;
    return true;
}

void KWSelectorPanel::setContentSize(const Size& size) {
    NineSliceSprite::setContentSize(size);
    updateContent();
}

void KWSelectorPanel::updateContent() {
    if (!initialised_) return;
    const Size& s = getContentSize();
    // For a panel 200 by 400: the button at (100, 30), the middle of the lowest 60, and wheels 340
    // high above it.
    if (closeButton_) closeButton_->setPosition(0.5f * s.width, 0.15f * s.height * 0.5f);
    layoutColumns(s.width, static_cast<float>(0.85 * s.height));
}

void KWSelectorPanel::rebuildColumn(WheelPicker*& slot, float width, float height, float centreX,
                                    TextHAlignment align, WheelPickerDataSource* source,
                                    WheelPickerProtocol* delegate, const std::string& value) {
    if (slot) slot->removeFromParent(true);
    // The caller's member is replaced before the source and delegate are attached, so they can
    // tell wheels apart by comparing pointers; a failed create leaves it null.
    slot = WheelPicker::create(Size(width, height), "fonts/ITC_Avant_Garde_Gothic_Std_30.fnt");
    if (!slot) return;
    slot->setPosition(centreX, getContentSize().height - height * 0.5f);
    slot->setDataSource(source);
    slot->setDelegate(delegate);
    slot->setAlignment(align);
    addChild(slot);
    slot->reload();
    slot->getSelectionBand()->setColor(Color3B(200, 100, 140));
    slot->getSelectionBand()->setOpacity(100);
    slot->setScale(0.9f);
    slot->setColor(Color3B(255, 255, 255));
    slot->setOpacity(50);
    slot->selectItem(value, false);
}
