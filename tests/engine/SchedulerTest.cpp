/*
 * Drives a scheduler by hand in steps of 1/60 s and checks in which step, and in what order,
 * callbacks run. Callbacks record the fixture's step number, a label or a plain count, and the
 * tests compare that with the complete expected result, so an extra run fails as well as a missing
 * one. Times therefore turn into step counts: 0.5 s is 30 steps. A few tests call update directly
 * with a long step to make several timers or intervals fall due at once.
 */
#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Ref;
using engine::Scheduler;

namespace {

struct Target : Ref {};
// The destroyed hook below is a lambda without captures, so it reaches the scheduler under test
// through this pointer.
Scheduler* g_hookScheduler = nullptr;

class SchedulerTest : public ::testing::Test {
protected:
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the update, so a callback reads the number of the step it runs in,
            // starting at 1.
            ++steps;
            sched.update(1.0f / 60.0f);
        }
    }
    Scheduler sched;
    Target a, b;
    int steps = 0;
    std::vector<std::string> calls;
};

TEST_F(SchedulerTest, OneSecondTimerFiresOnExactlyTheSixtiethStep) {
    std::vector<int> fired;
    sched.schedule([&](float) { fired.push_back(steps); }, &a, 1.0f, Scheduler::REPEAT_FOREVER, 0, false, "tick");
    step(180);
    // 1/60 has no exact binary value, so this also checks that rounding neither costs a step (61)
    // nor drifts over later intervals.
    EXPECT_EQ(fired, (std::vector<int>{60, 120, 180}));
}

TEST_F(SchedulerTest, DelayGivesFirstRunThenInterval) {
    std::vector<int> fired;
    // The 1 s delay replaces the first interval instead of adding to it: step 60, then every 30
    // steps.
    sched.schedule([&](float) { fired.push_back(steps); }, &a, 0.5f, 2, 1.0f, false, "k");
    step(200);
    EXPECT_EQ(fired, (std::vector<int>{60, 90, 120}));  // 1 + 2 extra runs
    EXPECT_FALSE(sched.isScheduled("k", &a));
}

TEST_F(SchedulerTest, OneShotOfDelayZeroFiresInTheNextStep) {
    int fired = 0;
    sched.scheduleOnce([&](float) { ++fired; }, &a, 0, "now");
    // Scheduling never calls back on the spot, even with no delay; the run belongs to the next
    // update.
    EXPECT_EQ(fired, 0);
    step();
    EXPECT_EQ(fired, 1);
    step(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, LongStepGivesOneRunNotABurst) {
    std::vector<double> at;
    sched.schedule([&](float) { at.push_back(sched.elapsedTime()); }, &a, 1.0f, Scheduler::REPEAT_FOREVER, 0, false,
                   "k");
    // Three whole intervals fit into 3.5 s, yet only one run is made for them.
    sched.update(3.5f);
    ASSERT_EQ(at.size(), 1u);
    // The rest (0.5 s) is kept modulo the interval: next run after another 0.5 s.
    sched.update(0.4f);
    EXPECT_EQ(at.size(), 1u);
    sched.update(0.1f);
    EXPECT_EQ(at.size(), 2u);
}

TEST_F(SchedulerTest, IntervalZeroRunsEveryStep) {
    int fired = 0;
    sched.schedule([&](float) { ++fired; }, &a, 0, Scheduler::REPEAT_FOREVER, 0, false, "k");
    step(5);
    EXPECT_EQ(fired, 5);
}

TEST_F(SchedulerTest, ReschedulingAPendingKeyReplacesItAndRestartsItsTime) {
    sched.scheduleOnce([&](float) { calls.push_back("first@" + std::to_string(steps)); }, &a, 1.0f, "press");
    step(30);
    // At step 30 the first timer is halfway. Its replacement starts from zero and runs at 30 + 60
    // = 90; had the first survived, it would have shown up at step 60.
    sched.scheduleOnce([&](float) { calls.push_back("second@" + std::to_string(steps)); }, &a, 1.0f, "press");
    step(120);
    EXPECT_EQ(calls, (std::vector<std::string>{"second@90"}));
}

TEST_F(SchedulerTest, KeysArePerTargetAndOneShotsShareTheSpaceWithRepeats) {
    sched.schedule([&](float) { calls.push_back("a-repeat"); }, &a, 0.1f, Scheduler::REPEAT_FOREVER, 0, false, "k");
    sched.scheduleOnce([&](float) { calls.push_back("b-once"); }, &b, 0.1f, "k");
    sched.scheduleOnce([&](float) { calls.push_back("a-once"); }, &a, 0.1f, "k");  // replaces the repeat
    step(60);
    // Both one-shots are due after 0.1 s, and b's was scheduled earlier, so it comes first.
    EXPECT_EQ(calls, (std::vector<std::string>{"b-once", "a-once"}));
}

TEST_F(SchedulerTest, OneShotCallbackCanScheduleItsOwnKeyAgain) {
    int runs = 0;
    // The lambda refers to this variable by reference to schedule itself again, so the variable
    // has to outlive the steps below.
    std::function<void(float)> again = [&](float) {
        ++runs;
        // The key is already free while its one-shot runs; otherwise the timer scheduled here
        // could be taken for the finished one and removed with it.
        EXPECT_FALSE(sched.isScheduled("k", &a));
        if (runs < 3) sched.scheduleOnce(again, &a, 0.5f, "k");
    };
    sched.scheduleOnce(again, &a, 0.5f, "k");
    step(30);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(sched.isScheduled("k", &a));
    // Runs fall on steps 30, 60 and 90; the third schedules nothing more, which leaves the key
    // free.
    step(60);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(sched.isScheduled("k", &a));
}

TEST_F(SchedulerTest, RepeatingCallbackCanRescheduleItselfAndStaysLive) {
    int runs = 0;
    std::function<void(float)> refresh = [&](float) {
        ++runs;
        // Removes the very timer whose callback is running. The new one under the same key must
        // survive the end of this call and count a full second from here, giving runs at steps 60
        // and 120.
        sched.unschedule("cells", &a);
        sched.schedule(refresh, &a, 1.0f, Scheduler::REPEAT_FOREVER, 0, false, "cells");
    };
    sched.schedule(refresh, &a, 1.0f, Scheduler::REPEAT_FOREVER, 0, false, "cells");
    step(60);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(sched.isScheduled("cells", &a));
    step(60);
    EXPECT_EQ(runs, 2);
}

TEST_F(SchedulerTest, DueTimersFireInDueOrderWithTiesInSchedulingOrder) {
    sched.scheduleOnce([&](float) { calls.push_back("late"); }, &a, 0.9f, "late");
    sched.scheduleOnce([&](float) { calls.push_back("starttimer"); }, &b, 0.5f, "starttimer");
    sched.scheduleOnce([&](float) { calls.push_back("observer"); }, &a, 0.5f, "observer");
    sched.scheduleOnce([&](float) { calls.push_back("early"); }, &b, 0.2f, "early");
    // Due times 0.2, 0.5, 0.5 and 0.9 differ from the scheduling order and alternate between
    // targets, so neither insertion order nor grouping by target would pass.
    sched.update(1.0f);  // all four due in the same step
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "starttimer", "observer", "late"}));
}

TEST_F(SchedulerTest, TimerMadeDuringAStepCountsFromTheNextStep) {
    std::vector<int> fired;
    sched.scheduleOnce(
        [&](float) {
            // Has no delay, but must not join the step in progress: outer runs in step 1 and inner
            // in step 2. Otherwise a callback that kept scheduling itself with no delay could hold
            // up a step forever.
            sched.scheduleOnce([&](float) { fired.push_back(steps); }, &b, 0, "inner");
        },
        &a, 0, "outer");
    step();
    EXPECT_TRUE(fired.empty());
    step();
    EXPECT_EQ(fired, (std::vector<int>{2}));
}

TEST_F(SchedulerTest, PausedTargetsDoNotAccumulateTime) {
    std::vector<int> fired;
    sched.schedule([&](float) { fired.push_back(steps); }, &a, 1.0f, Scheduler::REPEAT_FOREVER, 0, false, "k");
    step(30);
    sched.pauseTarget(&a);
    EXPECT_TRUE(sched.isTargetPaused(&a));
    step(100);
    sched.resumeTarget(&a);
    step(30);
    // 30 steps before the pause and 30 after it make up the second; the 100 between them don't
    // count, hence 160.
    EXPECT_EQ(fired, (std::vector<int>{160}));
}

TEST_F(SchedulerTest, ScheduledPausedWaitsForResume) {
    int fired = 0;
    sched.scheduleOnce([&](float) { ++fired; }, &a, 0.1f, true, "k");
    step(60);
    EXPECT_EQ(fired, 0);
    sched.resumeTarget(&a);
    // The whole 0.1 s is still to come after the resume, which takes 6 steps.
    step(6);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersByPriorityThenRegistration) {
    sched.scheduleOnce([&](float) { calls.push_back("timer"); }, &a, 0, "t");
    sched.scheduleUpdate(&a, 5, [&](float) { calls.push_back("a5"); });
    // The lower priority value runs first. a and c share 5 and keep their registration order, and
    // the timer comes last although it was scheduled before them all.
    sched.scheduleUpdate(&b, -1, [&](float) { calls.push_back("b-1"); });
    Target c;
    sched.scheduleUpdate(&c, 5, [&](float) { calls.push_back("c5"); });
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"b-1", "a5", "c5", "timer"}));
    // c is a local and dies before the fixture's scheduler, so its entry has to go first.
    sched.forget(&c);
}

TEST_F(SchedulerTest, CallbackThatDestroysItsTargetEndsItsTimers) {
    auto* victim = new Target;  // reference count 1, held by the test
    int a1 = 0, a2 = 0;
    sched.schedule(
        [&](float) {
            ++a1;
            victim->release();  // the scheduler still holds its own retain for this call
        },
        victim, 0.1f, Scheduler::REPEAT_FOREVER, 0, false, "die");
    sched.schedule([&](float) { ++a2; }, victim, 0.1f, Scheduler::REPEAT_FOREVER, 0, false, "other");
    // The director's destroyed hook would call forget; install one by hand here.
    g_hookScheduler = &sched;
    engine::setRefDestroyedHook([](Ref* r) { g_hookScheduler->forget(r); });
    // Both timers fall due in step 6. The first callback drops the test's reference, the object
    // dies once the scheduler lets go of its own, and the hook's forget then removes the second
    // timer before its turn.
    step(60);
    // The hook is global; left in place, it would be called for objects destroyed after this test,
    // when the scheduler is gone.
    engine::setRefDestroyedHook(nullptr);
    EXPECT_EQ(a1, 1);
    EXPECT_EQ(a2, 0);  // due in the same step, but its target died first
    // The object no longer exists here; its old address serves only as a lookup key.
    EXPECT_FALSE(sched.isScheduled("other", victim));
}

TEST_F(SchedulerTest, UnscheduleAllForTargetLeavesOthers) {
    sched.schedule([&](float) { calls.push_back("a"); }, &a, 0.1f, Scheduler::REPEAT_FOREVER, 0, false, "x");
    sched.scheduleUpdate(&a, 0, [&](float) { calls.push_back("a-update"); });
    // A repeat count of 0 means a single run, due in step 6.
    sched.schedule([&](float) { calls.push_back("b"); }, &b, 0.1f, 0, 0, false, "x");
    sched.unscheduleAllForTarget(&a);
    step(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(sched.hasUpdate(&a));
}

}  // namespace
