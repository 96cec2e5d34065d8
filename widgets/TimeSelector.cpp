#include "widgets/TimeSelector.h"

#include <cstdio>
#include <new>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/TouchListener.h"
#include "widgets/KWSimpleImageBtn.h"

using namespace engine;

namespace {

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", v);
    return buf;
}

// Replaces a column's wheel with a fresh one showing `value` (no notice).
void rebuildColumn(NineSliceSprite* panel, WheelPicker*& slot, float width, float height, float centreX,
                   TextHAlignment align, WheelPickerDataSource* source, WheelPickerProtocol* delegate,
                   const std::string& value) {
    if (slot) slot->removeFromParent(true);
    slot = WheelPicker::create(Size(width, height), "fonts/ITC_Avant_Garde_Gothic_Std_30.fnt");
    if (!slot) return;
    const Size& s = panel->getContentSize();
    slot->setPosition(centreX, s.height - height * 0.5f);
    slot->setDataSource(source);
    slot->setDelegate(delegate);
    slot->setAlignment(align);
    panel->addChild(slot);
    slot->reload();
    slot->getSelectionBand()->setColor(Color3B(200, 100, 140));
    slot->getSelectionBand()->setOpacity(100);
    slot->setScale(0.9f);
    slot->setColor(Color3B(255, 255, 255));
    slot->setOpacity(50);
    slot->selectItem(value, false);
}

}  // namespace

TimeSelector* TimeSelector::create(const std::string& hour, const std::string& min, const std::string& sec) {
    return engine::finishCreate(new (std::nothrow) TimeSelector(), [&](TimeSelector* p) { return p->init(hour, min, sec); });
}

TimeSelector::~TimeSelector() {
    if (listener_) {
        if (Director* d = Director::getInstance()) d->getEventDispatcher()->removeListener(listener_);
        listener_->release();
    }
}

bool TimeSelector::init(const std::string& hour, const std::string& min, const std::string& sec) {
    if (!NineSliceSprite::initWithFile("counter_bg.9.png")) return false;
    hour_ = hour;
    min_ = min;
    sec_ = sec;
    listener_ = TouchListener::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    // Modal: whatever the wheels and the close button leave is taken here.
    listener_->onTouchBegan = [this](Touch*, Event*) { return isVisible(); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_, this);
    setColor(Color3B(210, 210, 210));
    closeButton_ = KWSimpleImageBtn::create("x_close_btn.png");
    if (closeButton_) {
        // The delegate removes this panel; nothing of it is touched after the call.
        closeButton_->onClick = [this](Touch*, Event*) {
            if (delegate_) delegate_->onTimeSelectorClose(this);
        };
        addChild(closeButton_);
    }
    initialised_ = true;
    return true;
}

void TimeSelector::setContentSize(const Size& size) {
    NineSliceSprite::setContentSize(size);
    updateContent();
}

void TimeSelector::updateContent() {
    if (!initialised_) return;
    const Size& s = getContentSize();
    const float w = s.width;
    const float h = static_cast<float>(0.85 * s.height);
    if (closeButton_) closeButton_->setPosition(0.5f * w, 0.15f * s.height * 0.5f);
    rebuildColumn(this, hourPicker_, w / 3, h, w / 6, TextHAlignment::Right, this, this, hour_);
    rebuildColumn(this, minutePicker_, w / 3, h, w * 0.5f, TextHAlignment::Center, this, this, min_);
    rebuildColumn(this, secondPicker_, w / 3, h, w - w / 6, TextHAlignment::Left, this, this, sec_);
}

std::vector<std::string> TimeSelector::wheelPickerDataSourceContent(WheelPicker* picker) {
    const int count = picker == hourPicker_ ? 24 : 60;
    std::vector<std::string> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) rows.push_back(twoDigits(i));
    return rows;
}

void TimeSelector::onWheelPickerSelectItem(WheelPicker* picker, int, const std::string& item) {
    if (picker == hourPicker_)
        hour_ = item;
    else if (picker == minutePicker_)
        min_ = item;
    else
        sec_ = item;
    if (delegate_) delegate_->onTimeSelectorChange(this);
}
