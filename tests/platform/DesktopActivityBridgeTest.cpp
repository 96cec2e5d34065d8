/*
 * Checks how the desktop bridge stands in for system notifications: it queues them, delivers them
 * to the inbound handler once their delay has passed, and holds them back while the app is in the
 * background. Time comes from a manual clock and delivery happens in the frame hooks, so nothing
 * arrives until a test steps frames. The last tests cover the destruction of a bridge and the zone
 * offset it reports.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/FrameHooks.h"
#include "engine/MainQueue.h"
#include "platform/DesktopActivityBridge.h"

namespace {

// Keeps active deliveries in the order they arrive and only counts touches, which the desktop
// bridge is not expected to produce. onActive runs in the middle of a delivery, so a test can call
// back into the bridge from there.
struct Recorder : platform::ActivityInboundHandler {
    std::vector<std::pair<int, std::string>> active;
    int touched = 0;
    std::function<void(int)> onActive;
    void onLocalNotificationWithAppActive(int tag, const std::string& payload) override {
        active.emplace_back(tag, payload);
        if (onActive) onActive(tag);
    }
    void onTouchInLocalNotificationWithAppClosed(int, const std::string&) override { ++touched; }
    void onTouchInLocalNotificationWithAppInactive(int, const std::string&) override { ++touched; }
};

// Steps frames the way the director does: the clock moves, then the frame hooks run.
class DesktopActivityBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameHooks::clear();
        engine::Clock::setInstance(&clock);
        // The argument is the machine's offset from UTC in seconds. The hooks are cleared and the
        // clock replaced beforehand, so the bridge starts with both in place.
        owned = std::make_unique<platform::DesktopActivityBridge>(-18000);
        owned->setInboundHandler(&recorder);
    }
    void TearDown() override {
        // The bridge goes first, while the manual clock and the recorder it was given still exist.
        owned.reset();
        engine::Clock::setInstance(nullptr);
        engine::FrameHooks::clear();
    }
    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock has to move before the hooks run; otherwise each delivery would come one
            // frame late.
            clock.advance(1.0 / 60);
            engine::FrameHooks::run(1.0f / 60);
        }
    }
    std::vector<int> deliveredTags() const {
        std::vector<int> tags;
        for (const auto& a : recorder.active) tags.push_back(a.first);
        return tags;
    }

    engine::ManualClock clock{1583082000.0};
    Recorder recorder;
    std::unique_ptr<platform::DesktopActivityBridge> owned;
    platform::DesktopActivityBridge& bridge() { return *owned; }
};

TEST_F(DesktopActivityBridgeTest, DeliversInDueOrderAtTheFirstStepAfterDue) {
    // The longest delay is queued first, so delivery in queue order would fail. Tags 10 and 11 are
    // due together and keep the order in which they were queued.
    bridge().showLocalNotification("late", 3, 30, "{\"_id\":\"30\"}");
    bridge().showLocalNotification("early", 1, 10, "p10");
    bridge().showLocalNotification("same time as early", 1, 11, "p11");
    bridge().showLocalNotification("", 2, 20, "");

    stepFrames(59);  // 59/60 s: nothing is due yet
    EXPECT_TRUE(recorder.active.empty());
    stepFrames(1);
    EXPECT_EQ(deliveredTags(), (std::vector<int>{10, 11}));
    // Sixty steps make one second, so each such block reaches the next delay.
    stepFrames(60);
    EXPECT_EQ(deliveredTags(), (std::vector<int>{10, 11, 20}));
    stepFrames(60);
    EXPECT_EQ(deliveredTags(), (std::vector<int>{10, 11, 20, 30}));
    EXPECT_EQ(recorder.active.back().second, "{\"_id\":\"30\"}");
    EXPECT_EQ(recorder.active[2].second, "");
    EXPECT_TRUE(bridge().pending().empty());
    EXPECT_EQ(recorder.touched, 0);
    stepFrames(600);
    EXPECT_EQ(recorder.active.size(), 4u);  // each one once
}

TEST_F(DesktopActivityBridgeTest, ShowingAQueuedTagReplacesItAndCancelRemovesIt) {
    bridge().showLocalNotification("first", 1, 7, "old");
    bridge().showLocalNotification("other", 2, 8, "eight");
    // Replacing takes over both the new delay and the new payload: tag 7 moves from 1 s to 3 s and
    // now comes after tag 8 at 2 s.
    bridge().showLocalNotification("second", 3, 7, "new");
    bridge().showLocalNotification("gone", 1, 9, "nine");
    bridge().cancelLocalNotification(9);
    bridge().cancelLocalNotification(12345);  // unknown tag: nothing happens

    ASSERT_EQ(bridge().pending().size(), 2u);
    // Four seconds go past the old due time as well, so a leftover "old" entry would show up as a
    // third delivery.
    stepFrames(60 * 4);
    ASSERT_EQ(recorder.active.size(), 2u);
    EXPECT_EQ(recorder.active[0], std::make_pair(8, std::string("eight")));
    EXPECT_EQ(recorder.active[1], std::make_pair(7, std::string("new")));
}

TEST_F(DesktopActivityBridgeTest, InTheBackgroundDueNotificationsWaitForTheNextForeground) {
    bridge().showLocalNotification("a", 1, 1, "a");
    bridge().showLocalNotification("b", 100, 2, "b");
    bridge().setInFront(false);
    clock.advance(50);  // time spent in the background
    // The jump of 50 s and these 2 s make 52 s in the background. That is past the delay of tag 1
    // but short of the 100 s of tag 2.
    stepFrames(120);
    EXPECT_TRUE(recorder.active.empty());

    bridge().setInFront(true);
    EXPECT_TRUE(recorder.active.empty());  // not inside the foreground call
    // The first step after the return delivers what fell due meanwhile; tag 2 goes on waiting.
    stepFrames(1);
    EXPECT_EQ(deliveredTags(), (std::vector<int>{1}));
}

TEST_F(DesktopActivityBridgeTest, HandlerThatReschedulesDoesNotGetItInTheSameStep) {
    // The handler queues the same tag again with no delay while a delivery is under way. If the
    // bridge picked up new entries in the same step, this would never end.
    recorder.onActive = [this](int tag) { bridge().showLocalNotification("again", 0, tag, "again"); };
    bridge().showLocalNotification("once", 0, 5, "once");
    stepFrames(1);
    EXPECT_EQ(recorder.active.size(), 1u);
    stepFrames(1);
    EXPECT_EQ(recorder.active.size(), 2u);
    recorder.onActive = nullptr;
}

TEST_F(DesktopActivityBridgeTest, DestroyedBridgeLeavesNoHookBehind) {
    {
        // A second bridge beside the fixture's. Its notification is due at once, so a hook left
        // behind would have something to deliver.
        platform::DesktopActivityBridge temporary(-18000);
        temporary.showLocalNotification("x", 0, 1, "x");
    }
    stepFrames(2);  // would touch the destroyed bridge under ASan
    SUCCEED();
}

TEST(DesktopActivityBridgeOffset, IsTheMachineOffsetMinusTheAppZone) {
    EXPECT_DOUBLE_EQ(platform::DesktopActivityBridge(-18000).getDeltaTimeToAppLocalZone(), 0.0);
    // The app zone is UTC-5, or -18000 s: 3600 - (-18000) = 21600. A machine at -28800 gives
    // -10800.
    EXPECT_DOUBLE_EQ(platform::DesktopActivityBridge(3600).getDeltaTimeToAppLocalZone(), 21600.0);
    EXPECT_DOUBLE_EQ(platform::DesktopActivityBridge(-28800).getDeltaTimeToAppLocalZone(), -10800.0);
    // Read from the process zone when not given: the tests run in EST5.
    EXPECT_DOUBLE_EQ(platform::DesktopActivityBridge().getDeltaTimeToAppLocalZone(), 0.0);
}

}  // namespace
