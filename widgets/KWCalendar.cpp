/*
 * Draws a month calendar from a handful of integers (date, time, selected day) and turns taps back
 * into those integers. The constructor fills in the date before any child exists; init then
 * creates the labels and buttons and lets updateContent work. From then on a change of date,
 * selection or size ends in updateContent, which repositions the fixed children and replaces the
 * weekday row, the lines and the day grid with new layers. The time is the exception: setTime
 * rewrites its label alone. The two panels are opened by the header and footer buttons and report
 * back through the on...Change and on...Close callbacks.
 */
#include "widgets/KWCalendar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/SettingsStore.h"
#include "engine/TouchListener.h"
#include "widgets/KWSimpleImageBtn.h"
#include "widgets/MonthYearSelector.h"
#include "widgets/TimeSelector.h"

using namespace engine;

namespace {

const char* kFont = "fonts/ITC_Avant_Garde_Gothic_Std_22.fnt";

// The precision pads with zeros but does not cut: 7 gives "07", 123 stays "123".
std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", v);
    return buf;
}

// Gives null when the engine cannot make the label, so callers test the result before using it.
Label* makeLabel(const std::string& text, const Color3B& colour) {
    Label* l = Label::createWithBMFont(kFont, text, TextHAlignment::Center);
    if (!l) return nullptr;
    l->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    l->setColor(colour);
    return l;
}

Layer* makeLayer(const Size& size) {
    Layer* layer = Layer::create();
    layer->setContentSize(size);
    return layer;
}

}  // namespace

KWCalendar* KWCalendar::create() {
    return engine::finishCreate(new (std::nothrow) KWCalendar(), [&](KWCalendar* c) { return c->init(); });
}

// setDate ends in updateContent, which does nothing yet because initialised_ is still false. That
// matters here: the labels do not exist and monthNames_ is filled only afterwards.
KWCalendar::KWCalendar() {
    // Opens on the activity's local time: the process clock shifted by the stored offset.
    const double delta = SettingsStore::getInstance()->getDouble("deltaTimeZone", 0.0);
    // The offset is in seconds: a stored 3600 opens the calendar one hour ahead of the process
    // clock.
    const std::time_t shifted =
        static_cast<std::time_t>(static_cast<double>(Clock::instance()->nowTime()) + delta);
    std::tm local{};
    localtime_r(&shifted, &local);
    setDate(&local);
    monthNames_ = MonthYearSelector::monthNames();
}

// listener_ is null when init stopped at the background picture. Otherwise the listener holds a
// lambda with this, so it must leave the dispatcher before the calendar is gone; the release pairs
// with the retain in init.
KWCalendar::~KWCalendar() {
    if (listener_) {
        if (Director* d = Director::getInstance()) d->getEventDispatcher()->removeListener(listener_);
        listener_->release();
    }
}

// Creates the children that live as long as the calendar, but gives them no position. The layout
// comes with the first updateContent after this, for example through setContentSize or setDate.
bool KWCalendar::init() {
    if (!NineSliceSprite::initWithFile("counter_bg.9.png")) return false;

    listener_ = TouchListener::create();
    // The calendar keeps its own reference because the destructor still needs the listener.
    listener_->retain();
    listener_->setSwallowTouches(true);
    // Modal: nothing below the calendar can be touched while it is shown.
    listener_->onTouchBegan = [this](Touch*, Event*) { return isVisible(); };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_, this);

    setColor(Color3B(250, 250, 250));

    // tm_mon counts from 0 and tm_year from 1900. Both are converted to the form of month_ and
    // year_, so that crearDiasMes can compare them directly.
    const std::time_t now = Clock::instance()->nowTime();
    std::tm today{};
    localtime_r(&now, &today);
    todayDay_ = today.tm_mday;
    todayMonth_ = today.tm_mon + 1;
    todayYear_ = today.tm_year + 1900;

    // The text is a placeholder; updateContent writes the real month and year.
    monthYearLabel_ = makeLabel("Agosto, 2016", Color3B(255, 53, 41));
    if (!monthYearLabel_) return false;
    monthYearLabel_->setScale(1.6f);
    addChild(monthYearLabel_);
    timeLabel_ = makeLabel("00:00:00", Color3B(255, 53, 41));
    if (!timeLabel_) return false;
    timeLabel_->setScale(1.6f);
    addChild(timeLabel_);

    // The buttons are separate touch areas laid over the two labels; updateContent stretches them
    // across the whole header and footer.
    monthYearButton_ = KWSimpleImageBtn::create("pixel.png");
    timeButton_ = KWSimpleImageBtn::create("pixel.png");
    if (!monthYearButton_ || !timeButton_) return false;
    monthYearButton_->onClick = [this](Touch*, Event*) { openMonthYearSelector(); };
    addChild(monthYearButton_);
    timeButton_->onClick = [this](Touch*, Event*) { openTimeSelector(); };
    addChild(timeButton_);

    // Set last, because updateContent uses both labels and both buttons without testing them for
    // null.
    initialised_ = true;
    return true;
}

// The base class must take the new size first, since updateContent reads it back through
// getContentSize.
void KWCalendar::setContentSize(const Size& size) {
    NineSliceSprite::setContentSize(size);
    updateContent();
}

// All fields are read before updateContent runs. This allows the pointer to be the one from
// getDate, whose shared buffer is overwritten when updateContent calls getDate again.
void KWCalendar::setDate(std::tm* date) {
    if (!date) return;
    hour_ = date->tm_hour;
    minute_ = date->tm_min;
    second_ = date->tm_sec;
    day_ = date->tm_mday;
    // A month outside 0..11 (a date stepped without normalising) carries into the year, so the
    // month name is always one of the twelve.
    const int mon = date->tm_mon;
    // Division rounds toward zero, so negative months need their own formula to round down. With
    // tm_mon -1 the carry is -(12 / 12) = -1 and month_ becomes -1 + 12 + 1 = 12 of the year
    // before; with tm_mon 12 the carry is 1 and month_ becomes 1 of the next year.
    const int carry = mon >= 0 ? mon / 12 : -((11 - mon) / 12);
    month_ = mon - carry * 12 + 1;
    year_ = date->tm_year + 1900 + carry;
    clampDays();
    updateContent();
}

// Starts from the current time to fill the whole structure, then overwrites date and time. The
// weekday and day of the year therefore still belong to today; a caller who needs them for the
// held date must pass the result through mktime.
std::tm* KWCalendar::getDate() {
    const std::time_t now = Clock::instance()->nowTime();
    std::tm* t = std::localtime(&now);
    t->tm_year = year_ - 1900;
    t->tm_mon = month_ - 1;
    // A selected day wins over day_, which is used while nothing is selected (-1).
    t->tm_mday = selectedDay_ != -1 ? selectedDay_ : day_;
    t->tm_hour = hour_;
    t->tm_min = minute_;
    t->tm_sec = second_;
    return t;
}

// Stores the values without a range check and leaves the grid alone, as no day depends on the
// time. The label is null until init has made it.
void KWCalendar::setTime(int hour, int minute, int second) {
    hour_ = hour;
    minute_ = minute;
    second_ = second;
    if (timeLabel_) timeLabel_->setString(twoDigits(hour) + ":" + twoDigits(minute) + ":" + twoDigits(second));
}

// Passing -1 clears the selection. The value is not clamped here; a day outside the month simply
// gets no marker in the grid.
void KWCalendar::setSelectedDay(int day) {
    selectedDay_ = day;
    updateContent();
}

int KWCalendar::daysInMonth(int month, int year) {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12:
            return 31;
        case 2: {
            // Century years are leap only when divisible by 400: 2000 has 29 days in February,
            // 1900 has 28, 2024 has 29.
            const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            return leap ? 29 : 28;
        }
        // Covers months 4, 6, 9 and 11, and also any number outside 1 to 12.
        default:
            return 30;
    }
}

// Must run after month_ or year_ changes and before the redraw. Going from 31 January to February
// 2023 turns day 31 into 28; a selection of -1 is below the limit and stays as it is.
void KWCalendar::clampDays() {
    const int last = daysInMonth(month_, year_);
    day_ = std::min(day_, last);
    if (selectedDay_ > last) selectedDay_ = last;
}

// Splits the height into a header (top 20%), a footer (bottom 15%) and the grid between them. For
// a height of 400 that is 80, 60 and 260, with the grid starting at y = 60. Called before init has
// finished, it returns at once.
void KWCalendar::updateContent() {
    if (!initialised_) return;
    const Size& s = getContentSize();
    const float w = s.width;
    const float h = s.height;
    const float hh = static_cast<float>(0.2 * h);
    const float hf = static_cast<float>(0.15 * h);
    const float g = h - hh - hf;

    monthYearLabel_->setPosition(0.5f * w, h - 0.4f * hh);
    // The index is in range because setDate and onMonthYearSelectorChange keep month_ between 1
    // and 12.
    monthYearLabel_->setString(monthNames_[static_cast<std::size_t>(month_ - 1)] + ", " + std::to_string(year_));
    monthYearButton_->setContentSize(Size(w, hh));
    monthYearButton_->setPosition(0.5f * w, h - 0.5f * hh);

    timeLabel_->setPosition(0.5f * w, 0.5f * hf);
    char buf[32];
    // getDate is used here for its hour, minute and second; the format reads nothing else.
    std::strftime(buf, sizeof buf, "%H:%M:%S", getDate());
    timeLabel_->setString(buf);
    timeButton_->setContentSize(Size(w, hf));
    timeButton_->setPosition(0.5f * w, 0.5f * hf);

    // Null on the first pass. The pointer is replaced right after the removal, so it does not keep
    // pointing at the old layer.
    if (weekdayRow_) weekdayRow_->removeFromParent(true);
    weekdayRow_ = crearDias(Size(w, 26));
    weekdayRow_->setPosition(0, h - hh);
    addChild(weekdayRow_);

    if (gridLines_) gridLines_->removeFromParent(true);
    gridLines_ = crearLineasHorizontales(Size(w, g), Color4B(200, 200, 200, 255));
    gridLines_->setPosition(0, hf);
    addChild(gridLines_);

    const std::time_t now = Clock::instance()->nowTime();
    std::tm first{};
    localtime_r(&now, &first);
    first.tm_sec = 0;
    first.tm_min = 0;
    first.tm_hour = 0;
    first.tm_mday = 1;
    first.tm_mon = month_ - 1;
    first.tm_year = year_ - 1900;
    const std::time_t firstTime = std::mktime(&first);
    std::tm firstDay{};
    localtime_r(&firstTime, &firstDay);

    // A day button may be rebuilding this grid from its own click: the dispatcher holds the
    // button until its handler returns, so removing the old grid here is safe.
    if (dayGrid_) dayGrid_->removeFromParent(true);
    // tm_wday counts from 0 for Sunday while crearDiasMes expects its first column from 1, so a
    // Wednesday (3) is passed as 4.
    dayGrid_ = crearDiasMes(Size(w, g), firstDay.tm_wday + 1, daysInMonth(month_, year_), selectedDay_);
    dayGrid_->setPosition(0, hf);
    addChild(dayGrid_);
}

// The initials start on Sunday, the same order as the columns of crearDiasMes. Each stands in the
// middle of a seventh of the width: at width 700 the first is at x = 50 and the last at 650.
Layer* KWCalendar::crearDias(const Size& size) {
    Layer* row = makeLayer(size);
    static const char* initials[] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int i = 0; i < 7; ++i) {
        Label* l = makeLabel(initials[i], Color3B(30, 30, 30));
        if (!l) continue;
        l->setScale(0.8f);
        l->setPosition((i + 0.5f) * size.width / 7, size.height * 0.5f);
        // Weekend columns are dimmed, as are their day numbers in the grid.
        if (i == 0 || i == 6) l->setOpacity(150);
        row->addChild(l);
    }
    return row;
}

Layer* KWCalendar::crearLineasHorizontales(const Size& size, const Color4B& colour) {
    Layer* lines = makeLayer(size);
    const float r = size.height / 6;
    for (int i = 0; i <= 6; ++i) {
        ColorLayer* line = ColorLayer::create(colour, size.width - 4, 1);
        line->setPosition(2, size.height - r * i);
        lines->addChild(line);
        ColorLayer* light = ColorLayer::create(Color4B(255, 255, 255, 255), size.width - 4, 1);
        light->setPosition(2, size.height - r * i - 2);
        lines->addChild(light);
    }
    return lines;
}

// Six rows are enough for the longest case: a 31-day month starting on Saturday (firstColumn 7)
// skips 6 cells and fills up to cell 37 of 42. The caller positions and adds the returned layer.
Layer* KWCalendar::crearDiasMes(const Size& size, int firstColumn, int days, int selectedDay) {
    Layer* grid = makeLayer(size);
    const float cw = size.width / 7;
    const float ch = size.height / 6;
    const float side = std::min(cw, ch);

    // Added before the numbers so that the selected number is drawn on top of it. With no valid
    // selection it stays null.
    NineSliceSprite* marker = nullptr;
    if (selectedDay >= 1 && selectedDay <= days) {
        marker = NineSliceSprite::create("counter_bg.9.png");
        if (marker) {
            marker->setColor(Color3B(255, 59, 48));
            grid->addChild(marker);
        }
    }

    int column = firstColumn - 1;
    int row = 0;
    for (int d = 1; d <= days; ++d) {
        // Rows are counted from the top while y grows upward, hence the subtraction. On a 700 by
        // 240 grid, a day in column 3 of row 0 is centred at (350, 220).
        const Vec2 centre(column * cw + cw * 0.5f, size.height - (ch * 0.5f + ch * row));
        Label* l = makeLabel(std::to_string(d), Color3B(30, 30, 30));
        if (l) {
            l->setPosition(centre);
            if (column == 0 || column == 6) l->setOpacity(150);
            grid->addChild(l);
            if (d == selectedDay) {
                if (marker) {
                    marker->setContentSize(Size(52, 52));
                    // The marker keeps a fixed content size of 52 and is scaled to 90% of the
                    // shorter cell side: a side of 40 gives a scale of about 0.69 and a drawn size
                    // of 36.
                    marker->setScale(side * 0.9f / 52);
                    marker->setPosition(centre);
                }
                l->setOpacity(255);
                l->setColor(Color3B(255, 255, 255));
            } else if (d == todayDay_ && month_ == todayMonth_ && year_ == todayYear_) {
                l->setOpacity(255);
                l->setColor(Color3B(255, 127, 0));
            }
        }
        KWSimpleImageBtn* button = KWSimpleImageBtn::create("pixel.png");
        if (button) {
            button->setTag(d);
            button->setContentSize(Size(side, side));
            button->setPosition(centre);
            // d is captured by value because the loop variable is gone when the click arrives. The
            // click rebuilds the grid, including this button.
            button->onClick = [this, d](Touch*, Event*) { setSelectedDay(d); };
            grid->addChild(button);
        }
        if (++column > 6) {
            column = 0;
            ++row;
        }
    }
    return grid;
}

// The high order keeps the panel above the layers that updateContent adds again while the panel is
// open. It is sized to 80% of the calendar and centred.
void KWCalendar::placeSelector(NineSliceSprite* panel) {
    const Size& s = getContentSize();
    panel->setLocalZOrder(100);
    addChild(panel);
    panel->setContentSize(s * 0.8f);
    panel->setPosition(s.width * 0.5f, s.height * 0.5f);
}

// The panel starts with the month and year now shown. It is a child of the calendar; the member is
// a plain pointer that onMonthYearSelectorClose resets.
void KWCalendar::openMonthYearSelector() {
    monthYearSelector_ =
        MonthYearSelector::create(monthNames_[static_cast<std::size_t>(month_ - 1)], std::to_string(year_));
    if (!monthYearSelector_) return;
    monthYearSelector_->setDelegate(this);
    placeSelector(monthYearSelector_);
}

void KWCalendar::openTimeSelector() {
    timeSelector_ = TimeSelector::create(twoDigits(hour_), twoDigits(minute_), twoDigits(second_));
    if (!timeSelector_) return;
    timeSelector_->setDelegate(this);
    placeSelector(timeSelector_);
}

// The close button that calls these is held by the dispatcher until its handler returns.
void KWCalendar::onMonthYearSelectorClose(MonthYearSelector*) {
    if (!monthYearSelector_) return;
    monthYearSelector_->removeFromParent(true);
    monthYearSelector_ = nullptr;
}

void KWCalendar::onTimeSelectorClose(TimeSelector*) {
    if (!timeSelector_) return;
    timeSelector_->removeFromParent(true);
    timeSelector_ = nullptr;
}

// Finds the month by its name, so the panel must use the same strings as monthNames_; the third
// name gives month 3. An empty or unknown value leaves the date unchanged.
void KWCalendar::onMonthYearSelectorChange(MonthYearSelector* selector) {
    const std::string month = selector->getMonth();
    const std::string year = selector->getYear();
    if (month.empty() || year.empty()) return;
    const auto it = std::find(monthNames_.begin(), monthNames_.end(), month);
    if (it == monthNames_.end()) return;
    year_ = std::atoi(year.c_str());
    month_ = static_cast<int>(it - monthNames_.begin()) + 1;
    // The day must fit the new month before the grid and getDate use it.
    clampDays();
    updateContent();
}

// atoi turns a text without leading digits, or an empty one, into 0.
void KWCalendar::onTimeSelectorChange(TimeSelector* selector) {
    setTime(std::atoi(selector->getHour().c_str()), std::atoi(selector->getMin().c_str()),
            std::atoi(selector->getSec().c_str()));
}
