/*
 * Tests the time panel and the month and year panel, both built from wheel pickers. The fixture is
 * the delegate of either panel and writes each notice as a line of text into calls, so a test can
 * compare content, number and order at once. Panels are put on the scene with place, then their
 * wheels are turned by simulated drags in turnTo. A listener behind the scene counts the touches
 * that a panel lets through.
 */
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/TouchListener.h"
#include "tests/support/EngineTest.h"
#include "widgets/KWSimpleImageBtn.h"
#include "widgets/MonthYearSelector.h"
#include "widgets/TimeSelector.h"

using namespace engine;

namespace {

class SelectorsTest : public EngineTest, public CalendarSelectorsProtocol {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        runScene(scene);
        auto* back = TouchListener::create();
        // Counts the touch and returns false, so it claims none of them.
        back->onTouchBegan = [this](Touch*, Event*) { ++behind; return false; };
        Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(back, 1);
    }

    // The delegate is set before the size. Setting the size builds the wheels anew, so a notice
    // sent while they take their first values would land in calls, and the tests can show that
    // there is none. Fetch pickers only after this call, as a later resize replaces them.
    template <typename Panel>
    Panel* place(Panel* panel) {
        panel->setLocalZOrder(100);
        panel->setDelegate(this);
        scene->addChild(panel);
        panel->setContentSize(Size(600, 500));
        panel->setPosition(375, 667);
        return panel;
    }

    void onMonthYearSelectorClose(MonthYearSelector*) override { calls.push_back("month-year close"); }
    void onMonthYearSelectorChange(MonthYearSelector* s) override {
        // Holds both values, whichever wheel was turned.
        calls.push_back("month-year change " + s->getMonth() + " " + s->getYear());
    }
    void onTimeSelectorClose(TimeSelector*) override { calls.push_back("time close"); }
    void onTimeSelectorChange(TimeSelector* s) override {
        calls.push_back("time change " + s->getHour() + ":" + s->getMin() + ":" + s->getSec());
    }

    // Drags a wheel so that `target` comes under the middle band, then lets go after the wheel
    // has caught up with the finger (so it snaps at once).
    void turnTo(WheelPicker* wheel, int target) {
        // Needs at least two rows, because the goal below divides by n - 1.
        const int n = static_cast<int>(wheel->getItems().size());
        const float c = wheel->getRowContainer()->getContentSize().height;
        // Scroll positions run from 0 at the first row to 100 at the last. Row 30 of 60 is at 100
        // x 30 / 59, about 50.85.
        const float goal = 100.f * target / (n - 1);
        // Turns the difference in percent into points of finger travel. From row 5 to row 30 of 60
        // it is 50.85 - 8.47 = 42.38 percent of the container's height.
        const float dy = (goal - wheel->getScrollPosition()) * c / 100.f;
        const Rect box = worldBox(wheel);
        const Vec2 start(box.getMidX(), box.getMidY());
        touchDown(7, start);
        touchMove(7, start + Vec2(0, dy));
        stepFrame();
        touchUp(7, start + Vec2(0, dy));
    }

    bool highlighted(WheelPicker* wheel, int row) const {
        // The selected row is recognised by its green label.
        return wheel->getRowLabel(row)->getColor() == Color3B(30, 200, 30);
    }

    Scene* scene = nullptr;
    std::vector<std::string> calls;
    int behind = 0;
};

TEST_F(SelectorsTest, TimePanelOpensOnItsValuesWithoutNotices) {
    TimeSelector* panel = place(TimeSelector::create("09", "05", "00"));
    ASSERT_NE(panel->getHourPicker(), nullptr);
    ASSERT_EQ(panel->getHourPicker()->getItems().size(), 24u);
    EXPECT_EQ(panel->getHourPicker()->getItems().back(), "23");
    ASSERT_EQ(panel->getMinutePicker()->getItems().size(), 60u);
    ASSERT_EQ(panel->getSecondPicker()->getItems().size(), 60u);
    EXPECT_EQ(panel->getSecondPicker()->getItems().back(), "59");
    EXPECT_EQ(panel->getHourPicker()->getItemSelected(), "09");
    EXPECT_EQ(panel->getMinutePicker()->getItemSelected(), "05");
    EXPECT_EQ(panel->getSecondPicker()->getItemSelected(), "00");
    // The 24 rows end at "23", so the row number equals the hour.
    EXPECT_TRUE(highlighted(panel->getHourPicker(), 9));
    EXPECT_EQ(panel->getHourPicker()->getAlignment(), TextHAlignment::Right);
    EXPECT_EQ(panel->getMinutePicker()->getAlignment(), TextHAlignment::Center);
    EXPECT_EQ(panel->getSecondPicker()->getAlignment(), TextHAlignment::Left);
    // Putting the wheels on their first values must not look like a change by the user.
    EXPECT_TRUE(calls.empty());
}

TEST_F(SelectorsTest, SettledWheelStoresItsTextAndTellsTheDelegateEachTime) {
    TimeSelector* panel = place(TimeSelector::create("09", "05", "00"));
    turnTo(panel->getMinutePicker(), 30);
    // Just one notice, although the wheel passes many rows on its way; the hour and second are as
    // before.
    ASSERT_EQ(calls, std::vector<std::string>{"time change 09:30:00"});
    EXPECT_EQ(panel->getMin(), "30");
    // A touch that settles on the same row tells it again.
    const Rect box = worldBox(panel->getMinutePicker());
    // A tap without movement leaves the wheel on row 30, where it settles again.
    tapAt(Vec2(box.getMidX(), box.getMidY()));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "time change 09:30:00");
    turnTo(panel->getHourPicker(), 23);
    turnTo(panel->getSecondPicker(), 59);
    EXPECT_EQ(calls.back(), "time change 23:30:59");
}

TEST_F(SelectorsTest, MonthYearPanelOffersMonthNamesAndYears2000To2050) {
    MonthYearSelector* panel = place(MonthYearSelector::create("March", "2024"));
    WheelPicker* months = panel->getMonthPicker();
    WheelPicker* years = panel->getYearPicker();
    ASSERT_EQ(months->getItems().size(), 12u);
    EXPECT_EQ(months->getItems().front(), "January");
    EXPECT_EQ(months->getItems().back(), "December");
    // Both ends are included: 2050 - 2000 + 1 = 51.
    ASSERT_EQ(years->getItems().size(), 51u);
    EXPECT_EQ(years->getItems().front(), "2000");
    EXPECT_EQ(years->getItems().back(), "2050");
    EXPECT_EQ(months->getItemSelected(), "March");
    EXPECT_EQ(years->getItemSelected(), "2024");
    // Row 0 is the year 2000, so 2024 is row 24.
    EXPECT_TRUE(highlighted(years, 24));
    EXPECT_TRUE(calls.empty());

    turnTo(years, 50);
    turnTo(months, 0);
    // The first notice still has March, because the month wheel is turned second.
    EXPECT_EQ(calls, (std::vector<std::string>{"month-year change March 2050", "month-year change January 2050"}));
}

TEST_F(SelectorsTest, ValueOutsideTheRowsSelectsNothingAndIsKept) {
    // "7" has no leading zero, so it equals none of the rows, not even "07".
    TimeSelector* time = place(TimeSelector::create("7", "05", "00"));
    EXPECT_FLOAT_EQ(time->getHourPicker()->getScrollPosition(), 0.f);
    // Row 0 is under the band, but it is not marked as chosen, and the panel keeps its own text.
    EXPECT_FALSE(highlighted(time->getHourPicker(), 0));
    EXPECT_EQ(time->getHour(), "7");
    MonthYearSelector* month = place(MonthYearSelector::create("March", "1999"));
    EXPECT_FALSE(highlighted(month->getYearPicker(), 0));
    EXPECT_EQ(month->getYear(), "1999");
}

TEST_F(SelectorsTest, PanelSwallowsEveryTouchAndTheCloseButtonOnlyCloses) {
    MonthYearSelector* panel = place(MonthYearSelector::create("March", "2024"));
    tapAt(Vec2(20, 20));  // far outside the panel
    EXPECT_EQ(behind, 0);
    // Hidden, the panel must let the touch through; this also proves that the listener behind
    // works and that the 0 above means something.
    panel->setVisible(false);
    tapAt(Vec2(20, 20));
    EXPECT_EQ(behind, 1);
    panel->setVisible(true);
    tap(panel->getCloseButton());
    // No change notice comes with the close.
    EXPECT_EQ(calls, std::vector<std::string>{"month-year close"});
}

TEST_F(SelectorsTest, ResizingRebuildsTheWheelsOnTheStoredValues) {
    TimeSelector* panel = place(TimeSelector::create("09", "05", "00"));
    turnTo(panel->getMinutePicker(), 42);
    // Kept only for the comparison below. The resize replaces this wheel, so the pointer must not
    // be used to reach it afterwards.
    WheelPicker* before = panel->getMinutePicker();
    panel->setContentSize(Size(450, 400));
    EXPECT_NE(panel->getMinutePicker(), before);
    EXPECT_EQ(panel->getMinutePicker()->getItemSelected(), "42");
    EXPECT_EQ(panel->getHourPicker()->getItemSelected(), "09");
    // Three wheels in all, so the old ones were removed and not just covered.
    EXPECT_EQ(findAll<WheelPicker>().size(), 3u);
    // The one notice comes from turnTo; the rebuild adds none.
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
