/*
 * Supplies the rows of the three wheels and copies their selections into the stored texts. The
 * columns are built from those texts, and a selection updates one of them before the delegate is
 * told, so the delegate can read the new time.
 */
#include "widgets/TimeSelector.h"

#include <cstdio>
#include <new>

using namespace engine;

namespace {

std::string twoDigits(int v) {
    char buf[16];
    // Pads to at least two digits, so 7 becomes "07".
    std::snprintf(buf, sizeof buf, "%.2d", v);
    return buf;
}

}  // namespace

TimeSelector* TimeSelector::create(const std::string& hour, const std::string& min, const std::string& sec) {
    return engine::finishCreate(new (std::nothrow) TimeSelector(),
                                [&](TimeSelector* p) { return p->init(hour, min, sec); });
}

bool TimeSelector::init(const std::string& hour, const std::string& min, const std::string& sec) {
    hour_ = hour;
    min_ = min;
    sec_ = sec;
    return initPanel([this] {
        // Looks at delegate_ only when the panel closes, so a delegate set after creation is told
        // too.
        if (delegate_) delegate_->onTimeSelectorClose(this);
    });
}

void TimeSelector::layoutColumns(float w, float h) {
    // With w = 300 each column gets a width of 100 and the positions are 50, 150 and 250, the
    // middles of three equal thirds.
    rebuildColumn(hourPicker_, w / 3, h, w / 6, TextHAlignment::Right, this, this, hour_);
    rebuildColumn(minutePicker_, w / 3, h, w * 0.5f, TextHAlignment::Center, this, this, min_);
    rebuildColumn(secondPicker_, w / 3, h, w - w / 6, TextHAlignment::Left, this, this, sec_);
}

std::vector<std::string> TimeSelector::wheelPickerDataSourceContent(WheelPicker* picker) {
    // Hours run from 00 to 23, the other two wheels from 00 to 59.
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
