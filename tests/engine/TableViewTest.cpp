/*
 * Drives a scrolling table with synthetic touches and direct offset changes, and checks which
 * cells it keeps, where it puts them and what it tells its delegate. One object serves as both
 * data source and delegate: it hands out row heights and cells, counts the cells made and
 * recycled, and writes touch callbacks into a string. A shared consistency check compares the
 * container's children with the table's own bookkeeping after scrolls and reloads. A change to the
 * heights takes effect through reloadData.
 */
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/TableView.h"
#include "engine/TouchListener.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Cells of the given heights; builds a cell only when the queue is empty. Records the delegate calls.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfCellsInTableView(TableView*) override { return static_cast<int>(heights.size()); }
    Size tableCellSizeForIndex(TableView*, int idx) override { return Size(300, heights[idx]); }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        // Asking the queue first is what makes reuse visible: made grows only when no recycled
        // cell was waiting.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        // A reused cell still carries the name of its earlier row, so the name is set every time.
        cell->setName("row " + std::to_string(idx));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { log("touched", cell); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { log("highlight", cell); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { log("unhighlight", cell); }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }

    // Joins the calls in order, as in "highlight 2, unhighlight 2", so one string comparison
    // checks both order and count. The index is read at the moment of the call.
    void log(const char* what, TableViewCell* cell) {
        calls += (calls.empty() ? "" : ", ") + std::string(what) + " " + std::to_string(cell->getIdx());
    }

    std::vector<float> heights;
    int made = 0;
    int recycled = 0;
    std::string calls;
};

// A 300 x 400 table at (100, 100): four 100-point rows fit.
class TableViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Twenty rows of 100 points make 2000 points of content behind a 400-point view.
        rows.heights.assign(20, 100.f);
        scene = Scene::create();
        table = TableView::create(&rows, Size(300, 400));
        table->setPosition(100, 100);
        table->setDelegate(&rows);
        scene->addChild(table);
        table->reloadData();
        runScene(scene);
    }

    // Every cell in the container is the one in use for its index, placed at its rectangle, and
    // overlaps the view.
    void expectCellsConsistent() {
        // Turns the view into container coordinates: at offset -1600 it spans 1600 to 2000.
        const float top = -table->getContentOffset().y + 400.f;
        const float bottom = -table->getContentOffset().y;
        for (Node* child : table->getContainer()->getChildren()) {
            auto* cell = dynamic_cast<TableViewCell*>(child);
            ASSERT_NE(cell, nullptr);
            // Fails for a cell left in the container after its index was given to another one.
            EXPECT_EQ(table->cellAtIndex(cell->getIdx()), cell);
            EXPECT_EQ(cell->getPosition(), table->cellRect(cell->getIdx()).origin);
            const Rect r = table->cellRect(cell->getIdx());
            // Both comparisons are strict, so a cell that only touches an edge of the view must
            // already have been recycled.
            EXPECT_GT(r.getMaxY(), bottom);
            EXPECT_LT(r.getMinY(), top);
        }
        // Equal counts mean that queued cells are not left among the container's children.
        EXPECT_EQ(table->getContainer()->getChildrenCount(), table->cellsInUse());
    }

    // World centre of the cell for an index.
    Vec2 centreOf(int idx) {
        TableViewCell* cell = table->cellAtIndex(idx);
        // Works only for a row now in view. The function returns a value, so it cannot use ASSERT;
        // it records the failure and returns a dummy point instead.
        EXPECT_NE(cell, nullptr);
        if (!cell) return Vec2::ZERO;
        const Rect r = table->cellRect(idx);
        return table->getContainer()->convertToWorldSpace(Vec2(r.getMidX(), r.getMidY()));
    }

    Rows rows;
    Scene* scene = nullptr;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, StartsAtTheTopWithCellZeroAtTheTop) {
    // The top is the lowest offset: view height minus content height, 400 - 2000 = -1600.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -1600));
    EXPECT_EQ(table->getInnerSize(), Size(300, 2000));
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    // Coordinates grow upwards, so row 0 sits at 2000 - 100 = 1900. Row 4 spans 1500 to 1600 and
    // only touches the lower edge of the view, so it has no cell.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 1900));
    EXPECT_EQ(table->cellAtIndex(4), nullptr);
    EXPECT_EQ(table->cellsInUse(), 4u);
    expectCellsConsistent();
}

TEST_F(TableViewTest, ScrollingReusesCellsNeverMoreThanFitPlusOne) {
    // Small steps through the whole table and back, then a drag and a fling.
    for (float y = -1600; y <= 0; y += 7) {
        table->setContentOffset(Vec2(0, y));
        expectCellsConsistent();
        // A 400-point view can cut a row at both ends, which makes five rows at most.
        EXPECT_LE(table->cellsInUse(), 5u);
    }
    for (float y = 0; y >= -1600; y -= 33) {
        table->setContentOffset(Vec2(0, y));
        expectCellsConsistent();
    }
    drag(Vec2(250, 150), Vec2(250, 450), 6);
    // The fling goes on after the finger lifts, so the counts are taken once the table rests.
    ASSERT_TRUE(runUntil([&] { return !table->isScrolling(); }));
    expectCellsConsistent();
    EXPECT_LE(rows.made, 5);
    // Cells in use and queued are counted together, so a cell cannot be hidden in the queue to
    // meet the limit.
    EXPECT_LE(table->cellsInUse() + table->cellsQueued(), 5u);
    EXPECT_GT(rows.recycled, 0);
}

TEST_F(TableViewTest, RowsOfDifferentHeightsStackFromTheTop) {
    rows.heights = {130, 170, 170, 130, 170, 170};
    table->reloadData();
    // 940 high: offsets kept clamped, so the view now shows the top.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -540));
    // Each row starts where the one above ends: 940 - 130 = 810, then 810 - 170 = 640, then 640 -
    // 170 = 470.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 810));
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(0, 640));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 470));
    EXPECT_EQ(table->cellAtIndex(3), nullptr);  // starts 470 below the top of a 400-point view
    expectCellsConsistent();

    // The new order takes effect without a reload: row 0 moves to the bottom and row 1 starts at
    // its height, 130.
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    EXPECT_EQ(table->cellRect(0).origin, Vec2(0, 0));
    EXPECT_EQ(table->cellRect(1).origin, Vec2(0, 130));
    expectCellsConsistent();
}

TEST_F(TableViewTest, ReloadKeepsTheOffsetClampedToTheNewBounds) {
    struct Case {
        const char* name;
        float offsetBefore;
        int cellsAfter;
        float offsetAfter;
    };
    // The lowest offset is 400 minus the content height, the highest is 0. Six rows give -200, so
    // -1600 and -1000 both end there, while 30 rows allow down to -2600 and leave -1000 alone.
    // Content shorter than the view is pinned to the top: two rows rest at 400 - 200 = 200, none
    // at 400.
    const Case cases[] = {
        {"fewer rows, was at the top", -1600, 6, -200},
        {"fewer rows, was in the middle", -1000, 6, -200},
        {"fewer rows, was at the bottom", 0, 6, 0},
        {"more rows keep the offset", -1000, 30, -1000},
        {"too few to fill rest at the top", -1000, 2, 200},
        {"no rows", -1000, 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from twenty rows, since the previous one left a different count
        // and offset.
        rows.heights.assign(20, 100.f);
        table->reloadData();
        table->setContentOffset(Vec2(0, c.offsetBefore));
        rows.heights.assign(static_cast<std::size_t>(c.cellsAfter), 100.f);
        table->reloadData();
        EXPECT_EQ(table->getContentOffset().y, c.offsetAfter);
        expectCellsConsistent();
        // A second reload changes nothing and makes no cell.
        const int made = rows.made;
        const std::size_t inUse = table->cellsInUse();
        table->reloadData();
        EXPECT_EQ(table->getContentOffset().y, c.offsetAfter);
        EXPECT_EQ(table->cellsInUse(), inUse);
        EXPECT_EQ(rows.made, made);
    }
}

TEST_F(TableViewTest, TapHighlightsThenUnhighlightsThenTouches) {
    tapAt(centreOf(2));
    EXPECT_EQ(rows.calls, "highlight 2, unhighlight 2, touched 2");
}

TEST_F(TableViewTest, DragOrCancelGivesNoTouched) {
    const Vec2 start = centreOf(1);
    drag(start, start + Vec2(0, 60), 6);
    EXPECT_EQ(rows.calls, "highlight 1, unhighlight 1");
    // The row centre is looked up next, so the table must have stopped moving first.
    ASSERT_TRUE(runUntil([&] { return !table->isScrolling(); }));

    rows.calls.clear();
    const Vec2 other = centreOf(3);
    touchDown(1, other);
    // A cancelled touch still takes the highlight back, so a cell is not left lit.
    touchCancel(1, other);
    EXPECT_EQ(rows.calls, "highlight 3, unhighlight 3");
}

TEST_F(TableViewTest, ASmallWobbleIsStillATap) {
    const Vec2 start = centreOf(0);
    touchDown(1, start);
    // Six points each way is a move of about 8.5 points, which still counts as a tap, unlike the
    // 60-point drag above.
    touchMove(1, start + Vec2(6, -6));
    touchUp(1, start + Vec2(6, -6));
    EXPECT_EQ(rows.calls, "highlight 0, unhighlight 0, touched 0");
}

TEST_F(TableViewTest, AButtonInsideACellTakesItsOwnTap) {
    TableViewCell* cell = table->cellAtIndex(1);
    Node* button = Node::create();
    button->setContentSize(Size(300, 100));
    cell->addChild(button);
    int clicks = 0;
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch. As the listener also swallows it, the table does not even
    // highlight the row, although the button covers the whole cell.
    listener->onTouchBegan = [&](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&](Touch*, Event*) { ++clicks; };
    Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener, button);

    tapAt(centreOf(1));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rows.calls, "");
}

TEST_F(TableViewTest, ADelegateMayReloadFromATouch) {
    struct Reloader : Rows {
        void tableCellTouched(TableView* table, TableViewCell* cell) override {
            // Logged before the reload, because the reload may recycle the cell and its index
            // would then be unreliable.
            Rows::tableCellTouched(table, cell);
            heights.resize(3);
            table->reloadData();
        }
    } reloader;
    reloader.heights.assign(20, 100.f);
    table->setDataSource(&reloader);
    table->setDelegate(&reloader);
    table->reloadData();
    tapAt(centreOf(1));
    EXPECT_EQ(reloader.calls, "highlight 1, unhighlight 1, touched 1");
    // Three rows are 300 points high and all fit, so each one has a cell.
    EXPECT_EQ(table->cellsInUse(), 3u);
    expectCellsConsistent();
}

}  // namespace
