/*
 * Tests a menu grid whose pages slide with the finger. The fixture is the grid's delegate: it
 * answers which pages are locked and counts page changes, while each item's callback records its
 * index in activated. A test calls build first, then swipes, taps or calls gotoPage, and advances
 * time so that the slide can settle before it checks the page and position. Page indexes count
 * from 0 in getCurrentPage and isPageLocked, but gotoPage counts from 1.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "tests/support/EngineTest.h"
#include "widgets/SlidingMenuGrid.h"

using namespace engine;

namespace {

// Window 750 x 1334; 2 x 2 items of 100 x 100, 200 apart, centred on the page.
// Page 0 centres: (275, 767) (475, 767) (275, 567) (475, 567); page p adds p x 750 (or -p x 1334).
class SlidingMenuGridTest : public EngineTest, public SlidingMenuGridProtocol {
protected:
    void build(int count, bool vertical = false, int cols = 2, int rows = 2) {
        std::vector<MenuItem*> items;
        for (int i = 0; i < count; ++i) {
            // Captures i by value, so each item reports its own index after the loop has ended.
            MenuItem* item = MenuItem::create([this, i](MenuItem*) { activated.push_back(i); });
            item->setContentSize(Size(100, 100));
            item->setTag(100 + i);
            items.push_back(item);
        }
        grid = SlidingMenuGrid::createWithArray(items, cols, rows, Vec2(375, 667), Vec2(200, 200), vertical);
        ASSERT_NE(grid, nullptr);
        grid->setDelegate(this);
        Scene* scene = Scene::create();
        scene->addChild(grid);
        runScene(scene);
    }
    // Relies on the menu keeping its children in the order in which build passed the items.
    MenuItem* item(int i) const { return static_cast<MenuItem*>(grid->getMenu()->getChildren()[i]); }
    Vec2 centre(Node* n) const {
        Rect b = worldBox(n);
        return Vec2(b.getMidX(), b.getMidY());
    }
    // A horizontal swipe over empty space (below the items): the first move only starts it.
    void swipe(float dx, int id = 1) {
        // The lowest items reach down to y = 517, so a touch at y = 200 presses none. The grid
        // then moves by the whole dx counted from this point, including the single point of the
        // first move.
        touchDown(id, Vec2(400, 200));
        touchMove(id, Vec2(400 + (dx > 0 ? 1.f : -1.f), 200));
        touchMove(id, Vec2(400 + dx, 200));
        touchUp(id, Vec2(400 + dx, 200));
    }

    void onPageChanged() override { ++pageChanges; }
    bool isPageLocked(int page) override { return locked.count(page) > 0; }

    SlidingMenuGrid* grid = nullptr;
    std::vector<int> activated;
    // Indexes counted from 0. A test may change the set after build, since the grid asks through
    // isPageLocked.
    std::set<int> locked;
    int pageChanges = 0;
};

TEST_F(SlidingMenuGridTest, PageCountAndLayout) {
    struct Case {
        int items, cols, rows, pages;
    };
    // A page that is only partly filled counts as a whole one: 7 items at 4 per page need 2 pages
    // and 9 need 3. No items give 0 pages, yet still a valid grid.
    for (const Case& c : {Case{7, 2, 2, 2}, Case{8, 2, 2, 2}, Case{9, 2, 2, 3}, Case{1, 1, 1, 1}, Case{0, 2, 2, 0}}) {
        std::vector<MenuItem*> items;
        for (int i = 0; i < c.items; ++i) items.push_back(MenuItem::create());
        // This grid is never added to a scene, so the RefPtr keeps it alive for the checks.
        RefPtr<SlidingMenuGrid> g(
            SlidingMenuGrid::createWithArray(items, c.cols, c.rows, Vec2(375, 667), Vec2(200, 200), false));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->getPageCount(), c.pages) << c.items << " items";
    }

    build(7);
    // Rows fill from left to right and from top to bottom. Item 4 opens page 1, so its x is 275 +
    // 750 = 1025.
    const std::vector<Vec2> expected = {{275, 767}, {475, 767}, {275, 567}, {475, 567},
                                        {1025, 767}, {1225, 767}, {1025, 567}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(item(i)->getPosition(), expected[i]) << "item " << i;
}

TEST_F(SlidingMenuGridTest, VerticalPagesLieBelowEachOther) {
    build(5, true);
    EXPECT_EQ(grid->getPageCount(), 2);
    EXPECT_EQ(item(4)->getPosition(), Vec2(275, 767 - 1334));
    // Finger up 200 points: the next page.
    touchDown(1, Vec2(650, 1000));
    touchMove(1, Vec2(650, 1001));
    touchMove(1, Vec2(650, 1200));
    // The finger went from 1000 to 1200 and the grid moved up with it, which brings the page below
    // into view.
    EXPECT_EQ(grid->getPosition(), Vec2(0, 200));
    touchUp(1, Vec2(650, 1200));
    // Slightly longer than the slide, which takes about 0.3 seconds.
    advance(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 1);
    EXPECT_EQ(grid->getPosition(), Vec2(0, 1334));
}

TEST_F(SlidingMenuGridTest, SwipePagesFollowTheFingerAndSettle) {
    build(12);  // 3 pages
    touchDown(1, Vec2(400, 200));
    touchMove(1, Vec2(399, 200));
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));  // the first move only starts the swipe
    touchMove(1, Vec2(300, 200));
    EXPECT_EQ(grid->getPosition(), Vec2(-100, 0));
    // Compared with the move before, x is unchanged and y differs by 200.
    touchMove(1, Vec2(300, 400));  // more vertical than horizontal: ignored
    EXPECT_EQ(grid->getPosition(), Vec2(-100, 0));
    touchUp(1, Vec2(300, 400));
    // The two waits lie on either side of 0.3 seconds, which shows that the page change is
    // reported when the slide ends and not when the finger lifts.
    advance(0.29);
    EXPECT_EQ(pageChanges, 0);
    advance(0.02);
    EXPECT_EQ(pageChanges, 1);
    EXPECT_EQ(grid->getCurrentPage(), 1);
    EXPECT_EQ(grid->getPosition(), Vec2(-750, 0));
    EXPECT_TRUE(activated.empty());

    swipe(-200);
    advance(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 2);
    // On the last page a swipe toward a next page springs back.
    swipe(-200);
    advance(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 2);
    EXPECT_EQ(grid->getPosition(), Vec2(-1500, 0));
    // A swipe to the right goes back one page, from 2 to 1.
    swipe(300);
    advance(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 1);
}

TEST_F(SlidingMenuGridTest, DeadZone) {
    build(8);
    // Counted from 1, so this is page index 1 at x = -750.
    grid->gotoPage(2);
    advance(0.35);
    // Exactly 10 points do not turn the page, and the grid does not spring back either: -750 + 10
    // = -740.
    swipe(10);  // not past the dead zone: stays where the drag left it
    advance(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 1);
    EXPECT_EQ(grid->getPosition(), Vec2(-740, 0));
    // Half a point more is past the zone. The swipe starts from -740, where the last one left the
    // grid.
    swipe(10.5f);  // finger went right: the previous page
    advance(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 0);
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));
}

TEST_F(SlidingMenuGridTest, LockedPagesCannotBeReached) {
    build(12);
    // Locks the middle page of three, so it blocks the way from both sides.
    locked = {1};
    touchDown(1, Vec2(400, 200));
    touchMove(1, Vec2(399, 200));
    touchMove(1, Vec2(100, 200));
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));  // does not follow the finger
    touchUp(1, Vec2(100, 200));
    advance(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 0);

    // Page index 2 lies beyond the locked page, but a jump reaches it; the swipe back toward page
    // 1 is then refused.
    grid->gotoPage(3);
    advance(0.35);
    swipe(300);
    advance(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 2);
}

TEST_F(SlidingMenuGridTest, GotoPageClampsAndReports) {
    build(12);
    // Each pair is the argument and the expected index. With 3 pages the argument is held within 1
    // to 3, so 99 gives index 2, while 0 and -3 both give index 0.
    for (const auto& c : std::vector<std::pair<int, int>>{{99, 2}, {0, 0}, {2, 1}, {-3, 0}}) {
        const int before = pageChanges;
        grid->gotoPage(c.first);
        advance(0.35);
        EXPECT_EQ(grid->getCurrentPage(), c.second) << "gotoPage(" << c.first << ")";
        // One report for each jump, however many pages it passes.
        EXPECT_EQ(pageChanges, before + 1);
    }
}

TEST_F(SlidingMenuGridTest, TapActivatesOnceAndSlidingOffActivatesNothing) {
    build(8);
    tap(item(2));
    EXPECT_EQ(activated, std::vector<int>{2});
    // The item must not stay shown as pressed after its activation.
    EXPECT_FALSE(item(2)->isSelected());

    // Sliding from one item onto another keeps the press; the release activates the first.
    touchDown(1, centre(item(0)));
    EXPECT_TRUE(item(0)->isSelected());
    touchMove(1, centre(item(1)));
    touchUp(1, centre(item(1)));
    EXPECT_EQ(activated, (std::vector<int>{2, 0}));

    // Off every item before the release: nothing.
    touchDown(1, centre(item(3)));
    // This point is clear of all the items, so the press is dropped at the move, before the finger
    // lifts.
    touchMove(1, Vec2(650, 200));
    EXPECT_FALSE(item(3)->isSelected());
    touchUp(1, Vec2(650, 200));
    EXPECT_EQ(activated, (std::vector<int>{2, 0}));

    // A disabled item is not activated.
    item(1)->setEnabled(false);
    tap(item(1));
    EXPECT_EQ(activated, (std::vector<int>{2, 0}));
}

TEST_F(SlidingMenuGridTest, CancelledTouchSpringsBackAndLeavesTheGridReady) {
    build(8);
    touchDown(1, Vec2(400, 200));
    touchMove(1, Vec2(399, 200));
    touchMove(1, Vec2(200, 200));
    EXPECT_EQ(grid->getPosition(), Vec2(-200, 0));
    // A normal release after 200 points would turn the page; a cancel takes the grid back to where
    // it began.
    touchCancel(1, Vec2(200, 200));
    advance(0.35);
    EXPECT_EQ(grid->getCurrentPage(), 0);
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));

    // A cancelled press selects nothing afterwards.
    touchDown(1, centre(item(0)));
    touchCancel(1, centre(item(0)));
    EXPECT_FALSE(item(0)->isSelected());
    EXPECT_TRUE(activated.empty());

    // An ordinary tap must work again, which shows that neither cancelled touch is still held.
    tap(item(1));
    EXPECT_EQ(activated, std::vector<int>{1});
}

TEST_F(SlidingMenuGridTest, WorksAgainAfterBeingCovered) {
    build(8);
    runScene(Scene::create());  // pushed over the grid's scene
    // Gives the new scene some frames to run, so the grid really leaves the screen before it comes
    // back.
    advance(0.1);
    Director::getInstance()->popScene();
    advance(0.1);
    // The grid has to respond to touches again after its scene returns.
    tap(item(0));
    EXPECT_EQ(activated, std::vector<int>{0});
}

}  // namespace
