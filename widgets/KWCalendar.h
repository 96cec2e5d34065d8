/*
 * Keeps the date, time and selection as plain integers and treats the visible layers as something
 * to be rebuilt from them. The setters store first and then refresh the picture, and the panel
 * callbacks take the same path. Child nodes are held as plain pointers, since the node tree owns
 * them; the touch listener alone is retained by hand.
 */
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/NineSliceSprite.h"
#include "widgets/CalendarSelectorsProtocol.h"

namespace engine {
class TouchListener;
}
class KWSimpleImageBtn;
class MonthYearSelector;
class TimeSelector;

// A modal month calendar holding one date and time: a month-year header (opens the month-year
// panel), weekday initials, the day grid, and a time footer (opens the time panel).
class KWCalendar : public engine::NineSliceSprite, public CalendarSelectorsProtocol {
public:
    static KWCalendar* create();
    ~KWCalendar() override;
    bool init() override;
    const char* kindName() const override { return "KWCalendar"; }

    // Resizing also lays out the contents again, so the rows and grid follow the new size.
    void setContentSize(const engine::Size& size) override;

    void onMonthYearSelectorClose(MonthYearSelector* selector) override;
    void onMonthYearSelectorChange(MonthYearSelector* selector) override;
    void onTimeSelectorClose(TimeSelector* selector) override;
    void onTimeSelectorChange(TimeSelector* selector) override;

    // Null is ignored. The month may lie outside 0 to 11, but the day is only limited from above.
    void setDate(std::tm* date);
    // The C library's shared broken-down time (valid until the next localtime call), not normalised.
    std::tm* getDate();
    void setTime(int hour, int minute, int second);
    // -1 means no selection.
    void setSelectedDay(int day);
    // Has no effect until init has succeeded.
    void updateContent();

    engine::Layer* crearDias(const engine::Size& size);
    engine::Layer* crearLineasHorizontales(const engine::Size& size, const engine::Color4B& colour);
    // firstColumn runs from 1 (Sunday) to 7 (Saturday).
    engine::Layer* crearDiasMes(const engine::Size& size, int firstColumn, int daysInMonth, int selectedDay);

    static int daysInMonth(int month, int year);

    int getSelectedDay() const { return selectedDay_; }
    int getDay() const { return day_; }
    int getMonth() const { return month_; }
    int getYear() const { return year_; }
    engine::Label* getMonthYearLabel() const { return monthYearLabel_; }
    engine::Label* getTimeLabel() const { return timeLabel_; }
    KWSimpleImageBtn* getMonthYearButton() const { return monthYearButton_; }
    KWSimpleImageBtn* getTimeButton() const { return timeButton_; }
    // This layer and the day grid are replaced by each full redraw, so callers should fetch them
    // again rather than keep the pointer.
    engine::Layer* getWeekdayRow() const { return weekdayRow_; }
    engine::Layer* getDayGrid() const { return dayGrid_; }
    MonthYearSelector* getMonthYearSelector() const { return monthYearSelector_; }
    TimeSelector* getTimeSelector() const { return timeSelector_; }

protected:
    KWCalendar();

private:
    void openMonthYearSelector();
    void openTimeSelector();
    void placeSelector(engine::NineSliceSprite* panel);
    // Keeps the day inside the shown month after a month or year change.
    void clampDays();

    engine::TouchListener* listener_ = nullptr;
    // Becomes true at the end of init and allows updateContent to touch the children.
    bool initialised_ = false;
    engine::Label* monthYearLabel_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    KWSimpleImageBtn* monthYearButton_ = nullptr;
    KWSimpleImageBtn* timeButton_ = nullptr;
    engine::Layer* weekdayRow_ = nullptr;
    engine::Layer* gridLines_ = nullptr;
    engine::Layer* dayGrid_ = nullptr;
    // While it is not -1, getDate reports this day instead of day_.
    int selectedDay_ = -1;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
    int day_ = 1;
    // Counted from 1, unlike tm_mon.
    int month_ = 1;
    // The full year, unlike tm_year.
    int year_ = 1900;
    int todayDay_ = 0;
    int todayMonth_ = 0;
    int todayYear_ = 0;
    std::vector<std::string> monthNames_;
    // Null while no panel is open; the same holds for timeSelector_.
    MonthYearSelector* monthYearSelector_ = nullptr;
    TimeSelector* timeSelector_ = nullptr;
};
