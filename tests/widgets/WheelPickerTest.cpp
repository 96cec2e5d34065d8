/*
 * Plays touches into a wheel of text rows and checks where it scrolls, which row it settles on and
 * what its owner is told. The fixture is both data source and delegate: reload pulls the rows from
 * it, and settling pushes the index and text back into its list of selections. Position runs from
 * 0 at the first row to 100 at the last, so row i of n rests at 100 i / (n - 1). A move turns into
 * scrolling when a frame is stepped; a release snaps at once if too little speed is left,
 * otherwise the wheel coasts over later frames.
 */
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TouchListener.h"
#include "tests/support/EngineTest.h"
#include "widgets/WheelPicker.h"

using namespace engine;

namespace {

const char* kFont = "fonts/ITC_Avant_Garde_Gothic_Std_30.fnt";

struct Selection {
    int index;
    std::string item;
};

// Holds the rows, the picker and the recorded notices. Tests that want other rows set them before
// makePicker or reload, since the picker takes its rows when it reloads.
class WheelPickerTest : public EngineTest, public WheelPickerDataSource, public WheelPickerProtocol {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 0; i < 24; ++i) {
            char buf[8];
            // The precision pads with a zero, so 5 becomes "05"; the tests look rows up by these
            // texts.
            std::snprintf(buf, sizeof buf, "%.2d", i);
            rows.push_back(buf);
        }
        scene = Scene::create();
        runScene(scene);
        // Behind everything: counts the touches nobody swallowed.
        auto* back = TouchListener::create();
        // Declines the touch after counting it. Fixed priority 1 comes after the scene graph, so a
        // touch the picker swallows is not counted.
        back->onTouchBegan = [this](Touch*, Event*) { ++behind; return false; };
        Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(back, 1);
    }

    WheelPicker* makePicker() {
        picker = WheelPicker::create(Size(300, 400), kFont);
        picker->setPosition(375, 667);
        picker->setDataSource(this);
        picker->setDelegate(this);
        scene->addChild(picker);
        // Comes after setDataSource because this is when the rows are asked for.
        picker->reload();
        return picker;
    }

    std::vector<std::string> wheelPickerDataSourceContent(WheelPicker*) override { return rows; }
    void onWheelPickerSelectItem(WheelPicker*, int index, const std::string& item) override {
        // Recorded before afterSelect runs, as that callback may rebuild the wheel.
        selections.push_back({index, item});
        if (afterSelect) afterSelect();
    }

    // Rows sit in a container that scrolls, so they are compared with the middle of the picker in
    // world space.
    float rowCentreY(int i) const {
        Label* row = picker->getRowLabel(i);
        return row->getParent()->convertToWorldSpace(row->getPosition()).y;
    }
    float middleY() const { return worldBox(picker).getMidY(); }
    // This is C in the sums below: with row height R and n rows it is (n + 1) R, so 25 R for the
    // usual 24 rows.
    float containerHeight() const { return picker->getRowContainer()->getContentSize().height; }
    Vec2 centre() const { return Vec2(375, 667); }

    Scene* scene = nullptr;
    WheelPicker* picker = nullptr;
    std::vector<std::string> rows;
    std::vector<Selection> selections;
    std::function<void()> afterSelect;
    int behind = 0;
};

TEST_F(WheelPickerTest, ReloadCentresTheFirstRowAndSelectingByTextMovesWithoutNotice) {
    makePicker();
    ASSERT_EQ(picker->getItems().size(), 24u);
    EXPECT_FLOAT_EQ(picker->getScrollPosition(), 0.f);
    EXPECT_NEAR(rowCentreY(0), middleY(), 0.01);
    EXPECT_EQ(picker->getRowLabel(0)->getColor(), Color3B(30, 200, 30));
    EXPECT_EQ(picker->getRowLabel(1)->getColor(), Color3B(30, 30, 30));
    EXPECT_EQ(picker->getRowLabel(0)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(picker->getRowLabel(0)->getScale(), 1.f);
    // Far rows are invisible and keep the scale they had.
    EXPECT_EQ(picker->getRowLabel(23)->getOpacity(), 0);
    EXPECT_FLOAT_EQ(picker->getRowLabel(23)->getScale(), 1.f);
    EXPECT_EQ(picker->getIndexSelected(), 0);
    EXPECT_EQ(picker->getItemSelected(), "00");

    picker->selectItem("17", false);
    // 24 rows have 23 gaps between them, so row 17 rests at about 73.9.
    EXPECT_NEAR(picker->getScrollPosition(), 100.f * 17 / 23, 1e-3);
    EXPECT_NEAR(rowCentreY(17), middleY(), 0.01);
    EXPECT_EQ(picker->getRowLabel(17)->getColor(), Color3B(30, 200, 30));
    EXPECT_EQ(picker->getRowLabel(0)->getColor(), Color3B(30, 30, 30));
    EXPECT_EQ(picker->getIndexSelected(), 17);
    EXPECT_TRUE(selections.empty());

    // The selection band is one row high, across the middle.
    const Rect band = worldBox(picker->getSelectionBand());
    EXPECT_NEAR(band.size.height, picker->getRowHeight(), 0.01);
    EXPECT_NEAR(band.getMidY(), middleY(), 0.01);
}

TEST_F(WheelPickerTest, UnknownTextClearsTheHighlightAndKeepsTheSelection) {
    makePicker();
    // Moves the wheel off its initial row first, so that keeping the selection can be told from a
    // reset to row 0.
    picker->selectItem(5, false);
    const float pc = picker->getScrollPosition();
    picker->selectItem("99", false);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(picker->getRowLabel(i)->getColor(), Color3B(30, 30, 30)) << i;
    EXPECT_FLOAT_EQ(picker->getScrollPosition(), pc);
    EXPECT_EQ(picker->getIndexSelected(), 5);
    EXPECT_EQ(picker->getItemSelected(), "05");
    picker->selectItem(24, true);  // out of range: ignored
    picker->selectItem(-1, true);
    EXPECT_TRUE(selections.empty());
    // Storing an index does not move the wheel.
    picker->setIndexSelected(9);
    EXPECT_EQ(picker->getIndexSelected(), 9);
    EXPECT_FLOAT_EQ(picker->getScrollPosition(), pc);
}

TEST_F(WheelPickerTest, SingleRowIsCentredAtPositionZero) {
    rows = {"only"};
    makePicker();
    // One row has no gaps, so 100 i / (n - 1) would divide by zero; the position has to be a plain
    // 0, both here and after the tap.
    EXPECT_FLOAT_EQ(picker->getScrollPosition(), 0.f);
    EXPECT_NEAR(rowCentreY(0), middleY(), 0.01);
    touchDown(1, centre());
    touchUp(1, centre());
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].index, 0);
    EXPECT_FLOAT_EQ(picker->getScrollPosition(), 0.f);
}

TEST_F(WheelPickerTest, SmallMoveSnapsAtOnceAndNotifiesEvenOnTheSameRow) {
    makePicker();
    touchDown(1, centre());
    touchMove(1, centre() + Vec2(0, 2));
    // No frame is stepped: two points of travel leave too little speed to coast, so the release
    // itself snaps and notifies.
    touchUp(1, centre() + Vec2(0, 2));
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].index, 0);
    EXPECT_EQ(selections[0].item, "00");
    EXPECT_FLOAT_EQ(picker->getVelocity(), 0.f);
    EXPECT_EQ(behind, 0);  // the claimed touch was swallowed
}

TEST_F(WheelPickerTest, DragMovesWithTheFingerAndSnapsWhenReleasedAfterCatchingUp) {
    makePicker();
    const float r = picker->getRowHeight();
    const float travel = 3.2f * r;
    touchDown(1, centre());
    touchMove(1, centre() + Vec2(0, travel));
    stepFrame();
    // 3.2 R out of 25 R is position 12.8. Counted in rows that is 0.128 x 23 = 2.94, which is why
    // row 3 wins below.
    EXPECT_NEAR(picker->getScrollPosition(), travel / containerHeight() * 100.f, 1e-3);
    // The frame has used up the move, so no speed is left and the later release snaps without
    // coasting.
    EXPECT_FLOAT_EQ(picker->getVelocity(), 0.f);
    stepFrame();  // no new move: nothing changes
    EXPECT_NEAR(picker->getScrollPosition(), travel / containerHeight() * 100.f, 1e-3);
    EXPECT_TRUE(selections.empty());
    touchUp(1, centre() + Vec2(0, travel));
    // The rows moved by (C - 2R) / C of the travel: 3.2 R / (n + 1) x (n - 1) rows, about row 3.
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].item, "03");
    EXPECT_NEAR(rowCentreY(3), middleY(), 0.01);
    EXPECT_EQ(picker->getRowLabel(3)->getColor(), Color3B(30, 200, 30));
}

TEST_F(WheelPickerTest, FlickCoastsLosingSixPercentAFrameThenSnaps) {
    makePicker();
    const float limit = 0.08f * picker->getRowHeight();
    // Coasting ends at a speed of 2, so rows must be higher than 25 points for a flick held to
    // this limit to coast at all.
    ASSERT_GT(limit, 2.f) << "the font is too small for a coasting flick";
    touchDown(1, centre());
    touchMove(1, centre() + Vec2(0, 200));
    // Released before a frame is stepped, so the 200 points have not scrolled the wheel; they
    // become speed, cut down to the limit.
    touchUp(1, centre() + Vec2(0, 200));
    EXPECT_NEAR(picker->getVelocity(), limit, 1e-4);
    EXPECT_TRUE(selections.empty());

    float expectedV = limit;
    float expectedP = 0.f;
    int frames = 0;
    while (picker->getVelocity() != 0.f && frames < 200) {
        const float before = picker->getScrollPosition();
        stepFrame();
        ++frames;
        // The loss comes before the move. With a limit of 3 the speeds would be 2.82, 2.65, 2.49,
        // 2.34, 2.20 and 2.07, and the next, 1.95, ends the coast.
        expectedV *= 0.94f;
        // The frame that drops to 2 or less snaps to a row instead of moving by the speed, so the
        // checks below do not hold for it.
        if (expectedV <= 2.f) break;
        expectedP += expectedV;
        EXPECT_NEAR(picker->getScrollPosition() - before, expectedV, 1e-3) << "frame " << frames;
        EXPECT_NEAR(picker->getScrollPosition(), expectedP, 1e-2);
        EXPECT_TRUE(selections.empty());
    }
    EXPECT_FLOAT_EQ(picker->getVelocity(), 0.f);
    ASSERT_EQ(selections.size(), 1u);
    // Turns the position back into the closest row. In the same example the moves add up to 14.58,
    // and 0.1458 x 23 = 3.35 gives row 3.
    const int nearest = static_cast<int>(std::lround(expectedP / 100.f * 23));
    EXPECT_EQ(selections[0].index, nearest);
    EXPECT_NEAR(rowCentreY(nearest), middleY(), 0.01);
    stepFrames(5);  // at rest: nothing more
    EXPECT_EQ(selections.size(), 1u);
}

TEST_F(WheelPickerTest, CancelledTouchWithVelocityStillCoastsAndSnaps) {
    makePicker();
    touchDown(1, centre());
    touchMove(1, centre() + Vec2(0, 200));
    touchCancel(1, centre() + Vec2(0, 200));
    EXPECT_TRUE(selections.empty());
    // A cancel ends the drag as a release does. The 3 s limit keeps a wheel that does not settle
    // from hanging the test.
    EXPECT_TRUE(runUntil([&] { return !selections.empty(); }, 3.0));
    EXPECT_FLOAT_EQ(picker->getVelocity(), 0.f);
}

TEST_F(WheelPickerTest, DraggingPastEitherEndStopsThere) {
    makePicker();
    touchDown(1, centre());
    touchMove(1, centre() - Vec2(0, 150));
    stepFrame();
    // Dragging down from the first row asks for a position below 0, which is held at 0.
    EXPECT_FLOAT_EQ(picker->getScrollPosition(), 0.f);
    touchUp(1, centre() - Vec2(0, 150));
    picker->selectItem("23", false);
    ASSERT_FLOAT_EQ(picker->getScrollPosition(), 100.f);
    touchDown(2, centre());
    touchMove(2, centre() + Vec2(0, 150));
    stepFrame();
    EXPECT_FLOAT_EQ(picker->getScrollPosition(), 100.f);
    touchUp(2, centre() + Vec2(0, 150));
    // Two releases give two notices; the selectItem between them adds none.
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[0].item, "00");
    EXPECT_EQ(selections[1].item, "23");
}

TEST_F(WheelPickerTest, TieBetweenTwoRowsGoesToTheLaterOne) {
    rows = {"first", "second"};
    makePicker();
    // Two rows: C = 3R, so half the range is a travel of C / 2 and leaves the middle between them.
    const float half = containerHeight() * 0.5f;
    touchDown(1, centre());
    touchMove(1, centre() + Vec2(0, half));
    stepFrame();
    // C / 2 is 1.5 R, position 50. The rows themselves move by half of C - 2R, that is R / 2,
    // which leaves both of them R / 2 from the middle.
    ASSERT_FLOAT_EQ(picker->getScrollPosition(), 50.f);
    // Makes sure the tie is real before testing which row wins it.
    ASSERT_FLOAT_EQ(std::fabs(rowCentreY(0) - middleY()), std::fabs(rowCentreY(1) - middleY()));
    touchUp(1, centre() + Vec2(0, half));
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].item, "second");
}

TEST_F(WheelPickerTest, TouchesOutsideOrOnAHiddenPickerPassThrough) {
    makePicker();
    // The picker is 400 high and centred on 667, so it ends at 867 and this tap lands at 868.
    tapAt(Vec2(375, 667 + 201));  // just above the top edge
    EXPECT_EQ(behind, 1);
    picker->setVisible(false);
    tapAt(centre());
    EXPECT_EQ(behind, 2);
    EXPECT_TRUE(selections.empty());
}

TEST_F(WheelPickerTest, DelegateMayReloadTheWheelWhenItSettles) {
    // An owner whose rows depend on the choice (days of a month) rebuilds the wheel in its notice.
    makePicker();
    afterSelect = [this] {
        afterSelect = nullptr;
        rows = {"x", "00", "y", "00"};
        picker->reload();
    };
    tapAt(centre());
    ASSERT_EQ(selections.size(), 1u);  // the rows it settled on are gone: no notice for the new ones
    EXPECT_EQ(selections[0].item, "00");
    EXPECT_EQ(picker->getItems().size(), 4u);
    // The rebuilt wheel starts at its first row, although the text chosen before, "00", is in the
    // new rows twice.
    EXPECT_EQ(picker->getItemSelected(), "x");
    EXPECT_EQ(picker->getRowLabel(0)->getColor(), Color3B(30, 200, 30));
}

TEST_F(WheelPickerTest, OwnDataSourceOffersThirtyItems) {
    // Made without makePicker, which would set the fixture as the data source.
    picker = WheelPicker::create(Size(200, 300), kFont);
    scene->addChild(picker);
    picker->reload();
    ASSERT_EQ(picker->getItems().size(), 30u);
    EXPECT_EQ(picker->getItems().front(), "Item 1");
    EXPECT_EQ(picker->getItems().back(), "Item 30");
}

}  // namespace
