/*
 * Sends simulated touches and frames to a scroll view and checks its content offset, its scrolling
 * state and the events its delegate gets. A drag moves the offset one-to-one with the finger;
 * after the release a fling or a bounce may carry on, which settle waits out. Raising the finger
 * raises the offset, towards 0 and the bottom of the content. Frames last 1/60 s, so durations are
 * checked as frame counts. Resting places are compared exactly, because a move has to land on its
 * target and not merely close to it.
 */
#include <string>
#include <vector>

#include "engine/ScrollView.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct ScrollEvent {
    float y;
    bool dragging;
};

class Recorder : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override {
        // Both values are read inside the callback, so an event holds what a delegate sees at that
        // moment, not the state at the end of the frame.
        events.push_back({view->getContentOffset().y, view->isDragging()});
    }
    std::vector<ScrollEvent> events;
};

// A 300 x 400 view at (100, 100) onto 300 x 1200 of content: vertical offsets run from -800 (top
// shown) to 0 (bottom shown).
class ScrollViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        view = ScrollView::create(Size(300, 400));
        view->setPosition(100, 100);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setInnerSize(Size(300, 1200));
        view->setContentOffset(view->minContainerOffset());
        // Set after the starting offset, so that the move to the top leaves no event in the
        // recorder.
        view->setDelegate(&recorder);
        scene->addChild(view);
        runScene(scene);
    }

    void settle() {
        // A failed ASSERT here leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(runUntil([&] { return !view->isScrolling(); }, 3.0));
    }

    float offsetY() const { return view->getContentOffset().y; }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Recorder recorder;
};

TEST_F(ScrollViewTest, PullPastTheTopBouncesBackExactlyToTheEdgeWithDraggingFalse) {
    drag(Vec2(250, 300), Vec2(250, 200), 10);
    // The finger goes down by 100, so the offset goes from -800 to -900, past the edge but within
    // the pull limit.
    EXPECT_FLOAT_EQ(offsetY(), -900.f);
    ASSERT_FALSE(recorder.events.empty());
    for (const ScrollEvent& e : recorder.events) EXPECT_TRUE(e.dragging) << "at " << e.y;
    // Marks where the events of the drag end; those from this index on come from the bounce.
    const std::size_t released = recorder.events.size();

    settle();
    EXPECT_EQ(offsetY(), -800.f);
    ASSERT_GT(recorder.events.size(), released);
    // The first report after the release still shows the pull (a pull-to-refresh fires on it).
    EXPECT_LT(recorder.events[released].y, -800.f);
    for (std::size_t i = released; i < recorder.events.size(); ++i) EXPECT_FALSE(recorder.events[i].dragging);
    EXPECT_EQ(recorder.events.back().y, -800.f);
    // Back in 0.2 s: 12 frames.
    EXPECT_EQ(recorder.events.size() - released, 12u);
}

TEST_F(ScrollViewTest, PullStopsAtHalfTheViewPastTheEdge) {
    drag(Vec2(250, 490), Vec2(250, 110), 10);
    // 380 points of finger travel would give -1180, but the pull ends 200 past the edge, half of
    // the 400-point height.
    EXPECT_FLOAT_EQ(offsetY(), -1000.f);
    settle();
    EXPECT_EQ(offsetY(), -800.f);
}

TEST_F(ScrollViewTest, MovesUpToTenPointsAreNoDrag) {
    touchDown(1, Vec2(250, 300));
    touchMove(1, Vec2(250, 310));
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(offsetY(), -800.f);
    // The eleventh point starts the drag, and the ten before it are not lost: -800 + 11 = -789.
    touchMove(1, Vec2(250, 311));
    EXPECT_TRUE(view->isDragging());
    // One-to-one from where the finger went down.
    EXPECT_FLOAT_EQ(offsetY(), -789.f);
    touchUp(1, Vec2(250, 311));
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, FlingCarriesOnAfterReleaseAndEndsAtTheBound) {
    struct Case {
        bool bounce;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.bounce ? "bounce" : "no bounce");
        view->setBounceEnabled(c.bounce);
        // Both cases share one view, so each starts again from the middle of the range.
        view->setContentOffset(Vec2(0, -400));
        // 30 points a frame upwards: 1800 points/s, which carries about 300 points past the release.
        drag(Vec2(250, 200), Vec2(250, 350), 5);
        EXPECT_FLOAT_EQ(offsetY(), -250.f);
        // Drops the events of the drag, leaving only those after the release.
        recorder.events.clear();
        settle();
        ASSERT_FALSE(recorder.events.empty());
        // The first event after the release is already beyond -250, so the motion goes on without
        // a stop.
        EXPECT_GT(recorder.events.front().y, -250.f);
        float highest = -1e9f;
        for (const ScrollEvent& e : recorder.events) {
            highest = std::max(highest, e.y);
            EXPECT_FALSE(e.dragging);
        }
        // 250 points remain to the bound and the fling would cover about 300. With bounce the
        // offset passes 0 and comes back; without it, 0 is the highest value reported.
        if (c.bounce)
            EXPECT_GT(highest, 0.f);
        else
            EXPECT_EQ(highest, 0.f);
        EXPECT_EQ(offsetY(), 0.f);
    }
}

TEST_F(ScrollViewTest, FlingWithinTheBoundsSlowsDownAndStops) {
    view->setContentOffset(Vec2(0, -700));
    drag(Vec2(250, 200), Vec2(250, 220), 4);  // 5 points a frame: 300 points/s
    const float released = offsetY();
    // The drag ends near -680, and 300 points/s is too slow to cover the rest, so the fling has to
    // die out between the bounds.
    settle();
    EXPECT_GT(offsetY(), released);
    EXPECT_LT(offsetY(), 0.f);
}

TEST_F(ScrollViewTest, WithoutBounceADragIsClampedToTheBounds) {
    view->setBounceEnabled(false);
    drag(Vec2(250, 300), Vec2(250, 150), 5);
    for (const ScrollEvent& e : recorder.events) EXPECT_GE(e.y, -800.f);
    EXPECT_EQ(offsetY(), -800.f);
    // The view already rests at the edge, so the clamped drag changes nothing, and a move that
    // changes nothing is not reported.
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(ScrollViewTest, TouchesAreTakenOnlyInsideAVisibleEnabledView) {
    struct Case {
        const char* name;
        Vec2 start;
        bool hideParent;
        bool touchEnabled;
        bool scrolls;
    };
    // The view covers x from 100 to 400 and y from 100 to 500. A touch at x = 100 still counts as
    // inside, while 99 and y = 501 each miss by one point. In the hidden case only the parent is
    // invisible, not the view itself.
    const Case cases[] = {
        {"inside", Vec2(250, 300), false, true, true},
        {"on the edge", Vec2(100, 300), false, true, true},
        {"left of the view", Vec2(99, 300), false, true, false},
        {"above the view", Vec2(250, 501), false, true, false},
        {"parent hidden", Vec2(250, 300), true, true, false},
        {"touch disabled", Vec2(250, 300), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the middle there is room both ways, so a drag that is taken must show as a changed
        // offset.
        view->setContentOffset(Vec2(0, -400));
        scene->setVisible(!c.hideParent);
        view->setTouchEnabled(c.touchEnabled);
        drag(c.start, c.start + Vec2(0, 50), 5);
        EXPECT_EQ(offsetY() != -400.f, c.scrolls);
        // Lets a fling from this case end before the next one sets its offset.
        settle();
    }
}

TEST_F(ScrollViewTest, PercentAndAnimatedMovesEndExactly) {
    struct Case {
        const char* name;
        Size inner;
        Vec2 percent;
        Vec2 expected;
    };
    // View 300 x 400.
    const Case cases[] = {
        {"top left", Size(600, 1200), Vec2(0, 0), Vec2(0, -800)},
        {"bottom right", Size(600, 1200), Vec2(100, 100), Vec2(-300, 0)},
        {"middle", Size(600, 1200), Vec2(50, 25), Vec2(-150, -600)},
        {"short content rests top left", Size(200, 100), Vec2(100, 100), Vec2(0, 300)},
    };
    view->setDirection(ScrollView::Direction::Both);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setInnerSize(c.inner);

        // A start that equals none of the expected offsets, so a call that did nothing would fail.
        view->setContentOffset(Vec2(-10, -10));
        view->jumpToPercent(c.percent);
        EXPECT_EQ(view->getContentOffset(), c.expected);

        for (bool attenuated : {true, false}) {
            view->setContentOffset(Vec2(-10, -10));
            view->scrollToPercent(c.percent, 0.5f, attenuated);
            // 0.5 s is 30 frames: after 29 the move is still under way, and the thirtieth lands on
            // the target and ends it, with or without attenuation.
            stepFrames(29);
            EXPECT_NE(view->getContentOffset(), c.expected);
            EXPECT_TRUE(view->isScrolling());
            stepFrame();
            EXPECT_EQ(view->getContentOffset(), c.expected);
            EXPECT_FALSE(view->isScrolling());
        }
    }
}

TEST_F(ScrollViewTest, VerticalHelpersKeepTheHorizontalOffset) {
    view->setDirection(ScrollView::Direction::Both);
    view->setInnerSize(Size(600, 1200));
    view->setContentOffset(Vec2(-120, -500));
    view->scrollToBottom(0.3f, true);
    advance(0.3);
    EXPECT_EQ(view->getContentOffset(), Vec2(-120, 0));
    view->scrollToTop(0.3f, false);
    advance(0.3);
    EXPECT_EQ(view->getContentOffset(), Vec2(-120, -800));
    // The other way round: x goes to its far end, 300 - 600 = -300, and y keeps its -800.
    view->scrollToPercentHorizontal(100, 0.3f, false);
    advance(0.3);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, -800));
    view->jumpToBottom();
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetTakesNineFramesAndReportsEachStep) {
    view->setContentOffset(Vec2(0, -200), true);
    // The animated call itself moves nothing; the first change comes with the next frame.
    EXPECT_EQ(offsetY(), -800.f);
    stepFrames(8);
    EXPECT_NE(offsetY(), -200.f);
    stepFrame();
    EXPECT_EQ(offsetY(), -200.f);
    // One event for each of the nine frames, and none for the call that started the move.
    EXPECT_EQ(recorder.events.size(), 9u);
}

TEST_F(ScrollViewTest, ATouchStopsAMoveInProgress) {
    view->setContentOffsetInDuration(Vec2(0, 0), 1.f);
    stepFrames(10);
    // Touching down is enough to stop the move, without any dragging. The offset stays where the
    // tenth frame left it.
    touchDown(1, Vec2(250, 300));
    const float held = offsetY();
    stepFrames(10);
    EXPECT_EQ(offsetY(), held);
    touchUp(1, Vec2(250, 300));
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* child = Node::create();
    view->addChild(child, 3, 42);
    // The view passes added children on to its container, and removeChild must look there too. The
    // view's own child count therefore stays at 1.
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_EQ(child->getTag(), 42);
    EXPECT_EQ(view->getContainer()->getChildByTag(42), child);
    view->removeChild(child);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

}  // namespace
