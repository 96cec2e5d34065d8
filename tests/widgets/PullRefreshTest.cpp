/*
 * Tests the pull-to-refresh behaviour on a real table view. PullList is the data source and the
 * delegate of its own table, so scrolling the table leads into PullRefresh, which updates the
 * indicator bar and calls the refresh callback that counts. Tests pull the list either by setting
 * the offset directly, which counts as released, or with a simulated finger. Offsets are measured
 * from the top position that SetUp reads after reloadData.
 */
#include "engine/Scene.h"
#include "engine/TableView.h"
#include "tests/support/EngineTest.h"
#include "widgets/PullRefresh.h"

using namespace engine;

namespace {

// A list of 20 rows of 100 points in a 750 x 600 window, its top at y = 800.
class PullList : public PullRefresh, public TableViewDataSource {
public:
    PullList() {
        table = TableView::create(this, Size(750, 600));
        table->setDelegate(this);
        tableView_ = table;
        // A pull has to go beyond these 60 points to refresh.
        pullDist_ = 60;
        refresh_ = [this]() { ++refreshes; };
    }
    int numberOfCellsInTableView(TableView*) override { return 20; }
    Size cellSizeForTable(TableView*) override { return Size(750, 100); }
    TableViewCell* tableCellAtIndex(TableView* t, int) override {
        // Reuses a cell that has scrolled out of view and creates one only when none is free.
        TableViewCell* cell = t->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }
    TableView* table = nullptr;
    int refreshes = 0;
};

class PullRefreshTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        list.table->setPosition(Vec2(0, 200));
        Scene* scene = Scene::create();
        scene->addChild(list.table);
        runScene(scene);
        list.table->reloadData();
        // Read only after reloadData, since it depends on the height of the rows: 600 - 20 x 100 =
        // -1400.
        top = list.table->getContentOffset().y;  // 600 - 2000
    }
    // A pull makes the offset smaller than at the top: 30 points give -1430. No finger is down, so
    // the list does not count as being dragged.
    void pullTo(float d) { list.table->setContentOffset(Vec2(0, top - d)); }
    // A finger drag down by `d` points, released, then the bounce back.
    void dragDown(float d) {
        touchDown(1, Vec2(300, 400));
        // One frame per step lets the table follow the finger; a drag of 150 moves 15 points at a
        // time.
        for (int i = 1; i <= 10; ++i) {
            stepFrame();
            touchMove(1, Vec2(300, 400 - d * i / 10));
        }
        stepFrames(3);  // at rest before the release: no inertia
        touchUp(1, Vec2(300, 400 - d));
        advance(1.0);
    }
    PullList list;
    float top = 0;
};

TEST_F(PullRefreshTest, BarGrowsWithThePullAndTurnsGreenAtTheDistance) {
    pullTo(30);
    GradientLayer* bar = list.getPullIndicator();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // Half the distance gives half the opacity: 255 x 30 / 60 = 127.5, cut to 127.
    EXPECT_EQ(bar->getOpacity(), 127);
    EXPECT_EQ(bar->getContentSize(), Size(60, 10));
    // Centred in the 750 wide list, just inside the top edge of the 2000 high content.
    EXPECT_EQ(bar->getPosition(), Vec2(375 - 30, 2000 - 10));
    EXPECT_EQ(bar->getStartColor(), Color3B(254, 236, 0));
    EXPECT_EQ(bar->getEndColor(), Color3B(251, 175, 23));
    EXPECT_EQ(bar->getParent(), list.table->getContainer());

    pullTo(60);
    EXPECT_EQ(bar->getOpacity(), 255);
    EXPECT_EQ(bar->getStartColor(), Color3B(55, 200, 10));
    EXPECT_EQ(bar->getEndColor(), Color3B(55, 200, 10));
    EXPECT_EQ(bar->getStartOpacity(), 0);
    EXPECT_EQ(list.refreshes, 0);  // exactly the distance is not past it

    pullTo(0);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(PullRefreshTest, ReleasedPastTheDistanceFiresOnce) {
    pullTo(61);
    EXPECT_EQ(list.refreshes, 1);
    // Still past the distance, but the refresh has been used up and only a new drag arms it again.
    pullTo(62);
    EXPECT_EQ(list.refreshes, 1);
}

TEST_F(PullRefreshTest, FingerPullFiresOnReleaseAndRearmsOnTheNextDrag) {
    dragDown(150);
    EXPECT_EQ(list.refreshes, 1);
    EXPECT_FLOAT_EQ(list.table->getContentOffset().y, top);  // bounced back
    EXPECT_FALSE(list.getPullIndicator()->isVisible());

    dragDown(40);  // short: re-arms, fires nothing
    EXPECT_EQ(list.refreshes, 1);
    dragDown(150);
    EXPECT_EQ(list.refreshes, 2);
}

TEST_F(PullRefreshTest, HeldPastTheDistanceDoesNotFireUntilReleased) {
    touchDown(1, Vec2(300, 400));
    for (int i = 1; i <= 10; ++i) {
        stepFrame();
        touchMove(1, Vec2(300, 400 - 15.f * i));
    }
    // The finger now rests 150 points down, well past 60, yet the refresh waits for the release.
    advance(0.5);
    EXPECT_TRUE(list.table->isDragging());
    EXPECT_EQ(list.refreshes, 0);
    touchUp(1, Vec2(300, 250));
    advance(1.0);
    EXPECT_EQ(list.refreshes, 1);
}

}  // namespace
