#include "widgets/MonthYearSelector.h"

#include <new>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/TouchListener.h"
#include "widgets/KWSimpleImageBtn.h"

using namespace engine;

namespace {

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

const std::vector<std::string>& MonthYearSelector::monthNames() {
    static const std::vector<std::string> names = {"January", "February", "March",     "April",
                                                   "May",     "June",     "July",      "August",
                                                   "September", "October", "November", "December"};
    return names;
}

MonthYearSelector* MonthYearSelector::create(const std::string& month, const std::string& year) {
    return engine::finishCreate(new (std::nothrow) MonthYearSelector(), [&](MonthYearSelector* p) { return p->init(month, year); });
}

MonthYearSelector::~MonthYearSelector() {
    if (listener_) {
        if (Director* d = Director::getInstance()) d->getEventDispatcher()->removeListener(listener_);
        listener_->release();
    }
}

bool MonthYearSelector::init(const std::string& month, const std::string& year) {
    if (!NineSliceSprite::initWithFile("counter_bg.9.png")) return false;
    month_ = month;
    year_ = year;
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
            if (delegate_) delegate_->onMonthYearSelectorClose(this);
        };
        addChild(closeButton_);
    }
    initialised_ = true;
    return true;
}

void MonthYearSelector::setContentSize(const Size& size) {
    NineSliceSprite::setContentSize(size);
    updateContent();
}

void MonthYearSelector::updateContent() {
    if (!initialised_) return;
    const Size& s = getContentSize();
    const float w = s.width;
    const float h = static_cast<float>(0.85 * s.height);
    if (closeButton_) closeButton_->setPosition(0.5f * w, 0.15f * s.height * 0.5f);
    rebuildColumn(this, monthPicker_, w * 0.5f, h, w * 0.25f, TextHAlignment::Right, this, this, month_);
    rebuildColumn(this, yearPicker_, w * 0.5f, h, w - w * 0.25f, TextHAlignment::Left, this, this, year_);
}

std::vector<std::string> MonthYearSelector::wheelPickerDataSourceContent(WheelPicker* picker) {
    if (picker == monthPicker_) return monthNames();
    std::vector<std::string> rows;
    for (int y = 2000; y <= 2050; ++y) rows.push_back(std::to_string(y));
    return rows;
}

void MonthYearSelector::onWheelPickerSelectItem(WheelPicker* picker, int, const std::string& item) {
    if (picker == monthPicker_)
        month_ = item;
    else if (picker == yearPicker_)
        year_ = item;
    if (delegate_) delegate_->onMonthYearSelectorChange(this);
}
