/*
 * Checks when actions advance, finish and call back, by stepping frames and reading the node in
 * between. Sixty steps make one second, so durations turn into exact step counts, and several
 * tests look at the step before the end as well as the end itself. The fixture puts a counting
 * node into a running scene; call() makes instant actions that add their name to a shared list,
 * and a recording action stores the progress values it is handed.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/CompositeActions.h"
#include "engine/Easing.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A custom action as game code writes one (KWContentSizeTo style): records every t it sees.
class RecordingAction : public IntervalAction {
public:
    // Returns an autoreleased object, so the caller has to hand it to a node or another action, or
    // retain it. The vector is borrowed and must outlive the action.
    static RecordingAction* create(float d, std::vector<float>* seen) {
        auto* a = new RecordingAction();
        a->initWithDuration(d);
        a->seen_ = seen;
        a->autorelease();
        return a;
    }
    // The copy writes into the same vector as the original.
    RecordingAction* clone() const override { return create(getDuration(), seen_); }
    void update(float t) override { seen_->push_back(t); }

private:
    std::vector<float>* seen_ = nullptr;
};

// Counts opacity changes that go through the virtual setter. An action that wrote the value some
// other way would not be counted.
class CountingNode : public Node {
public:
    static CountingNode* create() {
        auto* n = new CountingNode();
        n->init();
        n->autorelease();
        return n;
    }
    void setOpacity(std::uint8_t o) override {
        // Counted first, then forwarded, so the node still fades as usual.
        ++opacityCalls;
        Node::setOpacity(o);
    }
    int opacityCalls = 0;
};

class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        node = CountingNode::create();
        scene->addChild(node);
        // The node's actions advance only while its scene is the running one, so this belongs to
        // the setup of each test.
        runScene(scene);
    }
    Scene* scene = nullptr;
    CountingNode* node = nullptr;
    std::vector<std::string> calls;
    CallFunction* call(const std::string& name) {
        // The name is captured by copy because the action runs in a later step, when the caller's
        // string may be gone.
        return CallFunction::create([this, name] { calls.push_back(name); });
    }
};

TEST_F(ActionTest, LastUpdateIsExactlyAtTheDurationWithTheExactEndValue) {
    // With values like these, start plus scaled distance can round to something beside the target,
    // so the last update has to yield the exact end value.
    node->setPosition(Vec2(0.1f, 0.3f));
    node->runAction(MoveTo::create(1.0f, Vec2(333.3f, -77.7f)));
    stepFrames(59);
    EXPECT_NE(node->getPosition(), Vec2(333.3f, -77.7f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrame();
    EXPECT_EQ(node->getPosition(), Vec2(333.3f, -77.7f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StartValuesAreCapturedAtRunAction) {
    node->setOpacity(200);
    node->runAction(FadeTo::create(0.5f, 100));
    node->setOpacity(0);  // after the call: the fade still goes from 200
    stepFrames(15);
    // 15 of 30 steps is half way from 200 to 100, so 150. The tolerance covers rounding to a whole
    // opacity.
    EXPECT_NEAR(node->getOpacity(), 150, 1);
    stepFrames(15);
    EXPECT_EQ(node->getOpacity(), 100);
}

TEST_F(ActionTest, FadeCallsTheVirtualSetterEveryStep) {
    node->opacityCalls = 0;
    node->runAction(FadeOut::create(0.5f));
    // The fade takes 30 steps; the ten after it must not add a setter call.
    stepFrames(40);
    EXPECT_EQ(node->opacityCalls, 30);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, ZeroDurationAndInstantActionsCompleteInTheFirstStep) {
    node->runAction(call("now"));
    node->runAction(ScaleTo::create(0, 3.0f));
    // Even an instant action waits for the first step and does not run inside runAction().
    EXPECT_TRUE(calls.empty());
    stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
    EXPECT_EQ(node->getScale(), 3.0f);
    stepFrames(5);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ActionTest, SequenceRunsInstantPartsOnceInOrderOnOneClock) {
    // The timed parts add up to 0.25 + 0.25 + 0.5 = 1.0 s, or 60 steps. Instant parts take no step
    // of their own: a and b share step 1, and c runs in step 30, the one that ends the second
    // move. If each part rounded up to its own steps, the later checks would slip.
    node->runAction(Sequence::create({call("a"), call("b"), MoveBy::create(0.25f, Vec2(10, 0)),
                                      MoveBy::create(0.25f, Vec2(10, 0)), call("c"), Delay::create(0.5f),
                                      call("d"), call("e")}));
    stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    stepFrames(29);
    EXPECT_EQ(node->getPosition(), Vec2(20, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    stepFrames(29);
    EXPECT_EQ(calls.size(), 3u);
    stepFrame();  // step 60: the 1.0 s chain ends exactly here
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    stepFrames(10);
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(ActionTest, RepeatOfInstantPartsRunsEachTimeOnce) {
    node->runAction(Repeat::create(Sequence::create({call("x"), call("y")}), 3));
    stepFrames(3);
    // Only the total after three steps is checked, not how the rounds spread over them.
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "y", "x", "y", "x", "y"}));
}

TEST_F(ActionTest, RemoveSelfEndsTheRestOfTheSequence) {
    // The reference keeps the node alive after it leaves its parent, so that getParent() can still
    // be asked below.
    RefPtr<Node> child(Node::create());
    scene->addChild(child.get());
    child->runAction(Sequence::create({call("before"), RemoveSelf::create(), call("after")}));
    RefPtr<Node> other(Node::create());
    scene->addChild(other.get());
    // Capturing the raw pointer keeps the action from holding a reference to the very node that
    // runs it.
    Node* raw = other.get();
    other->runAction(Sequence::create({Delay::create(0.1f), CallFunction::create([raw] { raw->removeFromParent(); }),
                                       call("after-callfunc"), MoveBy::create(1, Vec2(5, 5))}));
    // The 0.1 s delay is over after about 6 steps, so 30 leave ample time for a part behind the
    // removal to show up wrongly.
    stepFrames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(ActionTest, EasingWorksOverACustomIntervalAction) {
    std::vector<float> seen;
    node->runAction(Eased::create(RecordingAction::create(1.0f, &seen), Easing::SineOut));
    stepFrames(30);
    ASSERT_EQ(seen.size(), 30u);
    // Step 30 is t = 0.5, and the inner action must see the eased value sin(pi/4), about 0.707,
    // not 0.5.
    EXPECT_NEAR(seen.back(), std::sin(0.5 * M_PI / 2), 1e-4);
    stepFrames(30);
    ASSERT_EQ(seen.size(), 60u);
    // Exactly 1, with no rounding left over from the sine.
    EXPECT_EQ(seen.back(), 1.0f);
    struct Curve { Easing e; float at25; };
    for (Curve c : {Curve{Easing::SineIn, float(1 - std::cos(0.25 * M_PI / 2))},
                    Curve{Easing::SineInOut, float(-0.5 * (std::cos(M_PI * 0.25) - 1))}}) {
        EXPECT_NEAR(applyEasing(c.e, 0.25f), c.at25, 1e-6);
        EXPECT_EQ(applyEasing(c.e, 1.0f), 1.0f);
    }
}

TEST_F(ActionTest, BlinkShowsInTheSecondHalfOfEachSliceAndRestoresVisibility) {
    struct Case { bool visibleAtStart; };
    for (Case c : {Case{true}, Case{false}}) {
        node->setVisible(c.visibleAtStart);
        node->runAction(Blink::create(1.0f, 2));  // slices of 0.5 s
        std::vector<bool> seen;
        for (int i = 0; i < 60; ++i) {
            stepFrame();
            // i counts from 0, so these are steps 10, 20, 40 and 50. A slice is 30 steps: 10 and
            // 40 fall in the first half of their slice, where the node is hidden, and 20 and 50 in
            // the second.
            if (i == 9 || i == 19 || i == 39 || i == 49) seen.push_back(node->isVisible());
        }
        EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
        EXPECT_EQ(node->isVisible(), c.visibleAtStart);
    }
}

TEST_F(ActionTest, ActionsOfACoveredSceneStopAndGoOnFromWhereTheyWere) {
    node->setPosition(Vec2(0, 0));
    node->runAction(MoveTo::create(1.0f, Vec2(60, 0)));
    stepFrames(30);
    runScene(Scene::create());  // the push applies in this step, after the move advanced
    const float covered = node->getPosition().x;
    stepFrames(100);
    EXPECT_EQ(node->getPosition().x, covered);
    Director::getInstance()->popScene();
    stepFrame();
    // 31 steps were taken before the scene was covered, so 29 more finish the move only if it goes
    // on from there. A restart would leave it short.
    stepFrames(29);
    EXPECT_EQ(node->getPosition().x, 60.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionOnANodeOutsideAnySceneWaitsUntilItRuns) {
    Node* loose = Node::create();
    // Without a parent nothing else holds the autoreleased node during the steps; the reference is
    // given back once the scene has it.
    loose->retain();
    loose->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    stepFrames(60);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    scene->addChild(loose);
    loose->release();
    // The full 30 steps are needed, as the 60 spent outside a scene count for nothing.
    stepFrames(30);
    EXPECT_EQ(loose->getPosition(), Vec2(10, 0));
}

TEST_F(ActionTest, ParallelRepeatForeverTargetedAndValueTo) {
    Node* other = Node::create();
    scene->addChild(other);
    std::vector<float> values;
    node->runAction(Parallel::create({MoveTo::create(0.5f, Vec2(5, 5)), RotateTo::create(1.0f, 450.0f),
                                      TargetedAction::create(other, FadeTo::create(0.25f, 10)),
                                      ValueTo::create(0.75f, 0.1f, 0.7f, [&](float v) { values.push_back(v); })}));
    int loops = 0;
    node->runAction(RepeatForever::create(Sequence::create({Delay::create(0.25f), CallFunction::create([&] { ++loops; })})));
    stepFrames(59);
    // The parallel lasts as long as its longest part, the 1.0 s rotation, so both it and the
    // repeat still run at step 59.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    stepFrame();
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(node->getRotation(), 450.0f);  // no wrap
    EXPECT_EQ(other->getOpacity(), 10);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 0.7f);
    // 0.75 s is 45 steps with one callback each. A loop of 0.25 s is 15 steps, which gives the 4
    // loops below.
    EXPECT_EQ(values.size(), 45u);
    EXPECT_EQ(loops, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->removeFromParent();  // cleanup ends the repeat
    stepFrames(30);
    EXPECT_EQ(loops, 4);
}

TEST_F(ActionTest, StopActionAndReverse) {
    Action* move = node->runAction(MoveBy::create(1.0f, Vec2(30, 0)));
    stepFrames(30);
    node->stopAction(move);
    const Vec2 at = node->getPosition();
    stepFrames(30);
    EXPECT_EQ(node->getPosition(), at);
    node->setPosition(Vec2(0, 0));
    auto* seq = Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 4))});
    // The reverse plays (0, -4) and then (-10, 0). The end point would be the same in either
    // order, so this check covers the sum and not the order.
    node->runAction(seq->reverse());
    stepFrames(60);
    EXPECT_EQ(node->getPosition(), Vec2(-10, -4));
    // A move to a fixed point has no reverse, and one such part makes the whole sequence return
    // null.
    EXPECT_EQ(Sequence::create({MoveTo::create(1, Vec2(1, 1))})->reverse(), nullptr);
}

}  // namespace

// An action started from another node's action during a step counts from the next step, wherever
// its node sits in the manager's list.
TEST_F(ActionTest, ActionStartedDuringAStepOnAnotherNodeWaitsForTheNextStep) {
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(CallFunction::create([other] { other->runAction(MoveBy::create(1.0f, Vec2(60, 0))); }));
    other->runAction(Delay::create(10.f));  // the other node already has actions, listed after this one
    stepFrame();
    EXPECT_EQ(other->getPositionX(), 0.f) << "stepped in the step that started it";
    // The move is started in step 1 and counts from step 2, so it ends in step 61: 1 + 59 + 1.
    stepFrames(59);
    EXPECT_LT(other->getPositionX(), 60.f);
    stepFrame();
    EXPECT_EQ(other->getPositionX(), 60.f);
}
