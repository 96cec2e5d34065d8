/*
 * Lets the user pick a month and a year on two wheels. The chosen texts live in month_ and year_:
 * init stores them, layoutColumns builds the wheels on them, and a selection is written back
 * before the delegate is told, so a rebuild after a resize keeps the choice.
 */
#include "widgets/MonthYearSelector.h"

#include <new>

using namespace engine;

namespace {}  // namespace

const std::vector<std::string>& MonthYearSelector::monthNames() {
    static const std::vector<std::string> names = {"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
    return names;
}

MonthYearSelector* MonthYearSelector::create(const std::string& month, const std::string& year) {
    return engine::finishCreate(new (std::nothrow) MonthYearSelector(),
                                [&](MonthYearSelector* p) { return p->init(month, year); });
}

bool MonthYearSelector::init(const std::string& month, const std::string& year) {
    month_ = month;
    year_ = year;
    // delegate_ is read at the tap, so it may be set after creation.
    return initPanel([this] {
        if (delegate_) delegate_->onMonthYearSelectorClose(this);
    });
}

void MonthYearSelector::layoutColumns(float w, float h) {
    // In a width of 200 both wheels are 100 wide, centred at 50 and 150, their texts aligned
    // towards the middle.
    rebuildColumn(monthPicker_, w * 0.5f, h, w * 0.25f, TextHAlignment::Right, this, this, month_);
    rebuildColumn(yearPicker_, w * 0.5f, h, w - w * 0.25f, TextHAlignment::Left, this, this, year_);
}

std::vector<std::string> MonthYearSelector::wheelPickerDataSourceContent(WheelPicker* picker) {
    if (picker == monthPicker_) return monthNames();
    std::vector<std::string> rows;
    // Both ends count: 51 rows.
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
