/*
 * Exercises the calendar as a user would, by tapping its buttons and settling the wheels of its
 * month-year and time panels, then reading back labels, colours and the reported date. The fixture
 * finds days by their label text or button tag and works out their cell from their position, so
 * the layout is tested from the outside. Expected dates depend on the engine clock, which a test
 * sets before opening the calendar because the opening date is taken from it. A listener behind
 * the calendar counts touches that get through.
 */
#include <ctime>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/TouchListener.h"
#include "tests/support/EngineTest.h"
#include "widgets/KWCalendar.h"
#include "widgets/KWSimpleImageBtn.h"
#include "widgets/MonthYearSelector.h"
#include "widgets/TimeSelector.h"

using namespace engine;

namespace {

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies; 0 would force
    // standard time and could shift the result by an hour.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// The trip through time_t fills in the weekday and day of the year, which a tm built by hand would
// leave at 0.
std::tm breakDown(int year, int month, int day) {
    const std::time_t t = localTime(year, month, day, 8, 15, 0);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

const Color3B kOrange(255, 127, 0);
const Color3B kWhite(255, 255, 255);
const Color3B kDark(30, 30, 30);

class KWCalendarTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        runScene(scene);
        auto* back = TouchListener::create();
        // Returning false means the touch is only counted, not claimed. The count stays at 0 as
        // long as the calendar swallows what is tapped.
        back->onTouchBegan = [this](Touch*, Event*) { ++behind; return false; };
        Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(back, 1);
    }

    // Replaces the calendar pointer without removing an earlier calendar, so a test that opens
    // several must take each one out of the scene itself.
    KWCalendar* open() {
        calendar = KWCalendar::create();
        scene->addChild(calendar);
        calendar->setContentSize(Size(630, 700));
        calendar->setPosition(375, 667);
        return calendar;
    }

    void showMonth(int year, int month) {
        std::tm t = breakDown(year, month, 1);
        calendar->setDate(&t);
    }

    // Labels and buttons share the grid, hence the cast. The result is null for a day that isn't
    // shown, and columnOf and rowOf use it unchecked, so they may only be asked about days of the
    // current month.
    Label* dayLabel(int day) const {
        for (Node* n : calendar->getDayGrid()->getChildren()) {
            auto* l = dynamic_cast<Label*>(n);
            if (l && l->getString() == std::to_string(day)) return l;
        }
        return nullptr;
    }
    int dayCount() const {
        int n = 0;
        for (Node* c : calendar->getDayGrid()->getChildren()) n += dynamic_cast<Label*>(c) ? 1 : 0;
        return n;
    }
    // Column 0 (Sunday) to 6 and row 0 to 5 of a day in the grid.
    int columnOf(int day) const {
        return static_cast<int>(dayLabel(day)->getPositionX() / (calendar->getDayGrid()->getContentSize().width / 7));
    }
    int rowOf(int day) const {
        const Size g = calendar->getDayGrid()->getContentSize();
        // Positions grow upwards, so the distance is taken from the top edge. In a grid 600 high a
        // label at 550 is 50 below the top, and 50 / 100 gives row 0.
        return static_cast<int>((g.height - dayLabel(day)->getPositionY()) / (g.height / 6));
    }
    KWSimpleImageBtn* dayButton(int day) const {
        // Day buttons carry their day number as tag.
        return dynamic_cast<KWSimpleImageBtn*>(calendar->getDayGrid()->getChildByTag(day));
    }
    // The day that is marked: the label drawn white, or 0.
    int markedDay() const {
        for (Node* n : calendar->getDayGrid()->getChildren())
            if (auto* l = dynamic_cast<Label*>(n); l && l->getColor() == kWhite) return std::stoi(l->getString());
        return 0;
    }

    Scene* scene = nullptr;
    KWCalendar* calendar = nullptr;
    int behind = 0;
};

TEST_F(KWCalendarTest, OpensOnTheClockShiftedByTheStoredOffset) {
    struct Case {
        const char* what;
        bool store;
        double delta;
        const char* header;
        const char* time;
        int day;
    };
    const Case cases[] = {
        {"no offset stored", false, 0, "March, 2020", "10:30:00", 1},
        {"zero", true, 0, "March, 2020", "10:30:00", 1},
        {"minus one hour", true, -3600, "March, 2020", "09:30:00", 1},
        {"minus eleven hours", true, -11 * 3600, "February, 2020", "23:30:00", 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Eleven hours before 10:30 on March 1 is 23:30 on the previous day, which is February 29
        // because 2020 is a leap year. That case moves the header, time and day together.
        clock().set(static_cast<double>(localTime(2020, 3, 1, 10, 30, 0)));
        if (c.store)
            settings().setDouble("deltaTimeZone", c.delta);
        else
            settings().deleteKey("deltaTimeZone");
        // The clock and the stored offset must be in place by now, as the calendar takes its
        // opening date from them.
        open();
        EXPECT_EQ(calendar->getMonthYearLabel()->getString(), c.header);
        EXPECT_EQ(calendar->getTimeLabel()->getString(), c.time);
        EXPECT_EQ(calendar->getDay(), c.day);
        // No day is selected: the date's own day is reported.
        EXPECT_EQ(calendar->getDate()->tm_mday, c.day);
        calendar->removeFromParent();
    }
}

TEST_F(KWCalendarTest, MonthGridPlacesEveryDayUnderItsWeekday) {
    struct Case {
        int year, month;
        int days;
        int firstColumn;  // 0 Sunday
        int lastRow;
    };
    const Case cases[] = {
        {2020, 2, 29, 6, 4},  // leap February starting on a Saturday
        {2021, 2, 28, 1, 4},
        {2000, 2, 29, 2, 4},  // divisible by 400: leap
        {2100, 2, 28, 1, 4},  // divisible by 100 only: not leap
        {2015, 2, 28, 0, 3},  // fits exactly four rows
        {2020, 8, 31, 6, 5},  // 31 days from a Saturday: all six rows
        {2020, 4, 30, 3, 4},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        showMonth(c.year, c.month);
        ASSERT_EQ(dayCount(), c.days);
        EXPECT_EQ(columnOf(1), c.firstColumn);
        EXPECT_EQ(rowOf(1), 0);
        // The last row is (firstColumn + days - 1) / 7, rounded down. For August 2020 that is (6 +
        // 31 - 1) / 7 = 5, and for February 2015 (0 + 28 - 1) / 7 = 3.
        EXPECT_EQ(rowOf(c.days), c.lastRow);
        for (int d = 1; d <= c.days; ++d) {
            const int col = columnOf(d);
            EXPECT_EQ(col, (c.firstColumn + d - 1) % 7) << d;
            // Weekend columns are drawn faint.
            EXPECT_EQ(dayLabel(d)->getOpacity(), col == 0 || col == 6 ? 150 : 255) << d;
            ASSERT_NE(dayButton(d), nullptr) << d;
        }
    }
    // The weekday initials start on Sunday, the weekend ones faint too.
    std::vector<std::string> initials;
    for (Node* n : calendar->getWeekdayRow()->getChildren()) initials.push_back(static_cast<Label*>(n)->getString());
    EXPECT_EQ(initials, (std::vector<std::string>{"S", "M", "T", "W", "T", "F", "S"}));
    EXPECT_EQ(calendar->getWeekdayRow()->getChildren().front()->getOpacity(), 150);
    EXPECT_EQ(calendar->getWeekdayRow()->getChildren().back()->getOpacity(), 150);
    EXPECT_EQ(calendar->getWeekdayRow()->getChildren()[3]->getOpacity(), 255);
}

TEST_F(KWCalendarTest, TodayIsOrangeOnlyInItsOwnMonthAndWhiteWhenSelected) {
    open();  // the clock starts on 2020-03-01
    EXPECT_EQ(dayLabel(1)->getColor(), kOrange);
    EXPECT_EQ(dayLabel(1)->getOpacity(), 255);  // a Sunday, yet full strength
    // April 2020 and March 2021 each differ from today in one field only, month or year, so
    // comparing the day with just one of them would colour the wrong cell. Both firsts fall on
    // weekdays.
    showMonth(2020, 4);
    EXPECT_EQ(dayLabel(1)->getColor(), kDark);
    showMonth(2021, 3);
    EXPECT_EQ(dayLabel(1)->getColor(), kDark);
    showMonth(2020, 3);
    calendar->setSelectedDay(1);
    EXPECT_EQ(dayLabel(1)->getColor(), kWhite);
    EXPECT_EQ(markedDay(), 1);
}

TEST_F(KWCalendarTest, TappingADayRebuildsTheGridWithThatDayMarked) {
    open();
    // Kept only to compare addresses after the tap; it must not be dereferenced once the grid has
    // been replaced.
    Layer* before = calendar->getDayGrid();
    // The tapped button belongs to the very grid that its handler replaces, so this also covers a
    // rebuild started from inside the old grid.
    tap(dayButton(15));
    EXPECT_EQ(calendar->getSelectedDay(), 15);
    EXPECT_NE(calendar->getDayGrid(), before);
    EXPECT_EQ(markedDay(), 15);
    EXPECT_EQ(calendar->getDate()->tm_mday, 15);
    // The new grid's buttons work in turn.
    tap(dayButton(3));
    stepFrame();
    EXPECT_EQ(calendar->getSelectedDay(), 3);
    EXPECT_EQ(markedDay(), 3);
    EXPECT_EQ(behind, 0);
}

TEST_F(KWCalendarTest, MonthChangeClampsTheSelectedDayToTheNewMonthsEnd) {
    open();
    tap(dayButton(31));  // March 31
    tap(calendar->getMonthYearButton());
    MonthYearSelector* panel = calendar->getMonthYearSelector();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMonthPicker()->getItemSelected(), "March");
    EXPECT_EQ(panel->getYearPicker()->getItemSelected(), "2020");

    panel->getMonthPicker()->selectItem("April", true);  // as when the wheel settles
    EXPECT_EQ(calendar->getMonthYearLabel()->getString(), "April, 2020");
    EXPECT_EQ(calendar->getSelectedDay(), 30);
    EXPECT_EQ(markedDay(), 30);
    std::tm* date = calendar->getDate();
    EXPECT_EQ(date->tm_mon, 3);
    EXPECT_EQ(date->tm_mday, 30);
    // mktime rewrites its argument, so it gets a copy. An unclamped April 31 would normalise to
    // May 1 and turn the month from 3 into 4.
    std::tm copy = *date;
    std::mktime(&copy);
    EXPECT_EQ(copy.tm_mon, 3) << "normalised into another month";

    // The day shrinks in two stages: 30 becomes 29 in February 2020, then 28 in February 2021.
    panel->getMonthPicker()->selectItem("February", true);
    panel->getYearPicker()->selectItem("2021", true);
    EXPECT_EQ(calendar->getSelectedDay(), 28);
    panel->getYearPicker()->selectItem("2024", true);
    EXPECT_EQ(calendar->getSelectedDay(), 28);  // a clamp is not undone
    EXPECT_EQ(calendar->getMonthYearLabel()->getString(), "February, 2024");
}

TEST_F(KWCalendarTest, UnselectedDayIsClampedTooSoTheDateStaysInTheShownMonth) {
    std::tm t = breakDown(2020, 1, 31);
    open()->setDate(&t);
    tap(calendar->getMonthYearButton());
    calendar->getMonthYearSelector()->getMonthPicker()->selectItem("February", true);
    // With nothing selected, -1 stays -1 and no day is marked; the clamp works on the date's own
    // day, from 31 to 29.
    EXPECT_EQ(calendar->getSelectedDay(), -1);
    EXPECT_EQ(markedDay(), 0);
    EXPECT_EQ(calendar->getDate()->tm_mon, 1);
    EXPECT_EQ(calendar->getDate()->tm_mday, 29);
}

TEST_F(KWCalendarTest, MonthPastEitherEndOfTheYearCarriesIntoTheYear) {
    // A caller that steps a broken-down date by a month without normalising it.
    open();
    std::tm t = breakDown(2020, 12, 5);
    // December is 11 in tm_mon, so this makes 12, outside the valid 0 to 11. The calendar has to
    // carry it into the next year, just as -1 below goes back to December.
    t.tm_mon += 1;
    calendar->setDate(&t);
    EXPECT_EQ(calendar->getMonthYearLabel()->getString(), "January, 2021");
    // getMonth counts from 1, unlike tm_mon.
    EXPECT_EQ(calendar->getMonth(), 1);
    EXPECT_EQ(calendar->getYear(), 2021);
    t = breakDown(2020, 1, 5);
    t.tm_mon -= 1;
    calendar->setDate(&t);
    EXPECT_EQ(calendar->getMonthYearLabel()->getString(), "December, 2019");
    EXPECT_EQ(dayCount(), 31);
}

TEST_F(KWCalendarTest, TimePanelRewritesOnlyTheFooter) {
    clock().set(static_cast<double>(localTime(2020, 3, 1, 10, 30, 5)));
    open();
    tap(calendar->getTimeButton());
    TimeSelector* panel = calendar->getTimeSelector();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getHour(), "10");
    EXPECT_EQ(panel->getMin(), "30");
    // The clock was set to 5 seconds, which shows that the panel pads to two digits.
    EXPECT_EQ(panel->getSec(), "05");
    // An unchanged pointer at the end proves that the time wheels leave the day grid alone,
    // whereas choosing a day builds a new one.
    Layer* grid = calendar->getDayGrid();
    panel->getHourPicker()->selectItem("07", true);
    panel->getSecondPicker()->selectItem("59", true);
    EXPECT_EQ(calendar->getTimeLabel()->getString(), "07:30:59");
    EXPECT_EQ(calendar->getDayGrid(), grid);
    EXPECT_EQ(calendar->getDate()->tm_hour, 7);
    EXPECT_EQ(calendar->getDate()->tm_sec, 59);
}

TEST_F(KWCalendarTest, CloseButtonRemovesItsOwnPanel) {
    open();
    tap(calendar->getTimeButton());
    ASSERT_NE(calendar->getTimeSelector(), nullptr);
    tap(calendar->getTimeSelector()->getCloseButton());
    // The panel's removal is checked only after a frame has passed, both through the calendar's
    // pointer and by searching for leftover panels.
    stepFrame();
    EXPECT_EQ(calendar->getTimeSelector(), nullptr);
    EXPECT_TRUE(findAll<TimeSelector>().empty());

    tap(calendar->getMonthYearButton());
    MonthYearSelector* panel = calendar->getMonthYearSelector();
    ASSERT_NE(panel, nullptr);
    // While the panel is open the calendar's own buttons are out of reach.
    tap(dayButton(20));
    EXPECT_EQ(calendar->getSelectedDay(), -1);
    tap(panel->getCloseButton());
    stepFrame();
    EXPECT_TRUE(findAll<MonthYearSelector>().empty());
    // The same tap that had no effect under the panel now selects the day, so closing the panel
    // gives the buttons back.
    tap(dayButton(20));
    EXPECT_EQ(calendar->getSelectedDay(), 20);
}

TEST_F(KWCalendarTest, WholeHeaderOpensTheMonthYearPanelAndTheCalendarIsModal) {
    open();
    // The weekday initials lie inside the header's tap area.
    Node* initial = calendar->getWeekdayRow()->getChildren()[2];
    tap(initial);
    EXPECT_NE(calendar->getMonthYearSelector(), nullptr);
    // The panel is closed first, so that the calendar itself has to stop the tap outside its area.
    tap(calendar->getMonthYearSelector()->getCloseButton());
    tapAt(Vec2(5, 5));  // outside the calendar
    EXPECT_EQ(behind, 0);
}

}  // namespace
