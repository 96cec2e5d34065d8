#pragma once

class MonthYearSelector;
class TimeSelector;

// What the calendar hears from the month-year and time panels it opens.
class CalendarSelectorsProtocol {
public:
    virtual ~CalendarSelectorsProtocol() = default;
    virtual void onMonthYearSelectorClose(MonthYearSelector* selector) {}
    virtual void onMonthYearSelectorChange(MonthYearSelector* selector) {}
    virtual void onTimeSelectorClose(TimeSelector* selector) {}
    virtual void onTimeSelectorChange(TimeSelector* selector) {}
};
