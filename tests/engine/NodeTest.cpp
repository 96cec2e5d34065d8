/*
 * Exercises the node tree and the code that drives it: lifetime, timers and actions, the scene
 * stack with its transitions, cascading colour and opacity, child order, coordinate conversion and
 * the text dump. Most tests build a small tree, queue some work and then advance time with
 * stepFrame() or advance(), because scene changes and the release of unowned objects happen inside
 * a frame and not at the call. Counters and logs filled by small Node, Scene and action subclasses
 * show what ran and in which order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "engine/Action.h"
#include "engine/ColorLayer.h"
#include "engine/CustomEventListener.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// Counts its own destruction.
class Probe : public Node {
public:
    // The returned pointer is borrowed: unless a parent or RefPtr takes the node, it dies when the
    // frame ends. The counter must outlive the node, since the destructor writes to it.
    static Probe* create(int* deaths) {
        Probe* p = new Probe();
        p->deaths_ = deaths;
        p->init();
        p->autorelease();
        return p;
    }
    ~Probe() override {
        if (deaths_) ++*deaths_;
    }

private:
    int* deaths_ = nullptr;
};

// Counts its steps; stands for any running action.
class CountingAction : public IntervalAction {
public:
    static CountingAction* create(float d, int* steps) {
        auto* a = new CountingAction();
        a->initWithDuration(d);
        a->steps_ = steps;
        a->autorelease();
        return a;
    }
    // A copy shares the counter, so steps of the original and of its clones add up in one place.
    CountingAction* clone() const override { return create(getDuration(), steps_); }
    // Ignores the progress value; only the number of calls matters here.
    void update(float) override { ++*steps_; }

private:
    int* steps_ = nullptr;
};

// Adds a new node to parent and returns a borrowed pointer; the parent keeps the node alive. Tag
// and name are set before addChild(), so the node is complete when it joins the tree.
Node* child(Node* parent, int z = 0, int tag = Node::INVALID_TAG, const std::string& name = "") {
    Node* n = Node::create();
    n->setTag(tag);
    n->setName(name);
    parent->addChild(n, z);
    return n;
}

}  // namespace

class NodeTest : public EngineTest {
protected:
    std::vector<std::string> log;  // outlives the scenes, which go at teardown
};

// --- lifetime

TEST_F(NodeTest, UnownedObjectDiesAtTheEndOfTheFrameAndOwnedOnesLive) {
    Scene* scene = Scene::create();
    runScene(scene);
    int deaths = 0;
    Probe::create(&deaths);                      // nobody keeps it
    scene->addChild(Probe::create(&deaths));     // the scene keeps it
    EXPECT_EQ(deaths, 0) << "nothing dies before the drain";
    // The end of the frame drops the creation reference of both nodes. That was the only one for
    // the first node, while the second still has the scene's.
    stepFrame();
    EXPECT_EQ(deaths, 1);
    // No frame is stepped after this, so the death count proves that the release happens during
    // the call.
    scene->removeAllChildren();
    EXPECT_EQ(deaths, 2) << "removal releases the last reference";
}

TEST_F(NodeTest, TimerCallbackMayRemoveItsOwnNode) {
    Scene* scene = Scene::create();
    runScene(scene);
    int deaths = 0;
    Probe* probe = Probe::create(&deaths);
    scene->addChild(probe);
    int calls = 0;
    probe->schedule([&, probe](float) {
        ++calls;
        probe->removeFromParent();
        EXPECT_EQ(deaths, 0) << "the scheduler holds the node during its callback";
    }, 0.f, "self");
    // An interval of 0 fires on each frame, so without the removal three frames would give three
    // calls.
    stepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(NodeTest, CustomEventHandlerMayRemoveItsOwnNode) {
    Scene* scene = Scene::create();
    runScene(scene);
    int deaths = 0;
    Probe* probe = Probe::create(&deaths);
    scene->addChild(probe);
    int calls = 0;
    Director::getInstance()->getEventDispatcher()->addCustomListener(
        "close", [&, probe](CustomEvent*) {
            ++calls;
            probe->removeFromParent();
        },
        probe);
    // The first dispatch removes the node and with it the listener, so the second, still in the
    // same frame, finds nobody to call.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("close");
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("close");
    stepFrame();
    EXPECT_EQ(calls, 1) << "cleanup removed the listener";
    EXPECT_EQ(deaths, 1);
}

// --- pausing of covered scenes

TEST_F(NodeTest, CoveredSceneIsPausedAndResumesOnPop) {
    Director* d = Director::getInstance();
    Scene* below = Scene::create();
    runScene(below);
    Node* page = child(below);
    int ticks = 0, steps = 0, events = 0;
    page->schedule([&](float) { ++ticks; }, 0.f, "tick");
    // Long enough that the action is still running after the scene has been covered and uncovered.
    page->runAction(CountingAction::create(10.f, &steps));
    d->getEventDispatcher()->addCustomListener("reload", [&](CustomEvent*) { ++events; }, page);
    stepFrame();
    ASSERT_EQ(ticks, 1);
    ASSERT_EQ(steps, 1);

    d->pushScene(Scene::create());
    stepFrame();  // the push applies in phase 3: this step still ticks
    // Taken after the push has applied, because the step that applies it still counts one tick and
    // one action step.
    int ticksAtCover = ticks, stepsAtCover = steps;
    stepFrames(30);
    d->getEventDispatcher()->dispatchCustomEvent("reload");
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(ticks, ticksAtCover);
    EXPECT_EQ(steps, stepsAtCover);
    EXPECT_EQ(events, 0) << "events sent to a covered scene are dropped";

    d->popScene();
    // The pop also applies in phase 3, after the timers of this step have had their turn. So page
    // is running again now, but its first tick comes with the next step: two steps, one tick. The
    // 30 covered frames are not made up for.
    stepFrame();
    EXPECT_TRUE(page->isRunning());
    stepFrame();
    EXPECT_EQ(ticks, ticksAtCover + 1);
    EXPECT_EQ(steps, stepsAtCover + 1);
    d->getEventDispatcher()->dispatchCustomEvent("reload");
    EXPECT_EQ(events, 1) << "the dropped event was not queued";
}

TEST_F(NodeTest, NodeOutsideAnySceneWaitsAndCleanupCancelsEverything) {
    Scene* scene = Scene::create();
    runScene(scene);
    // The RefPtr keeps the node alive while it has no parent, both before it is added and after it
    // is removed.
    RefPtr<Node> loose(Node::create());
    int ticks = 0, steps = 0;
    loose->scheduleOnce([&](float) { ++ticks; }, 0.f, "once");
    loose->runAction(CountingAction::create(1.f, &steps));
    stepFrames(5);
    EXPECT_EQ(ticks + steps, 0) << "not running: paused";
    scene->addChild(loose.get());
    // Entering a running scene starts the waiting timer and action; neither was lost during the
    // five paused frames.
    stepFrame();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(steps, 1);

    loose->schedule([&](float) { ++ticks; }, 0.f, "again");
    loose->runAction(CountingAction::create(1.f, &steps));
    // No frame passes between scheduling and removal, so the new timer and action never get a
    // turn.
    loose->removeFromParent();  // cleanup
    EXPECT_FALSE(loose->isScheduled("again"));
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0u);
    // Coming back does not revive what cleanup cancelled: ticks stays at 1 from the earlier
    // one-shot timer.
    scene->addChild(loose.get());
    stepFrames(3);
    EXPECT_EQ(ticks, 1);
}

// --- scene stack

namespace {
// Writes one log entry per life-cycle hook, after the base class has done its part. The destructor
// logs too, which shows when a scene that left the stack is really freed. The log is not owned and
// must outlive the scene.
class LoggingScene : public Scene {
public:
    static LoggingScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* s = new LoggingScene();
        s->name_ = name;
        s->log_ = log;
        s->init();
        s->autorelease();
        return s;
    }
    ~LoggingScene() override { log_->push_back(name_ + ".dtor"); }
    void onEnter() override { Scene::onEnter(); log_->push_back(name_ + ".enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); log_->push_back(name_ + ".enterDone"); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); log_->push_back(name_ + ".exitStart"); }
    void onExit() override { Scene::onExit(); log_->push_back(name_ + ".exit"); }
    void cleanup() override { Scene::cleanup(); log_->push_back(name_ + ".cleanup"); }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

// Joins the entries with single blanks, so an expected order can be written as one string. An
// empty log gives "", which the table uses for "no hooks ran".
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}
}  // namespace

struct StackCase {
    const char* label;
    // Runs the change on a stack [A, B] (B running); C is a fresh scene.
    void (*change)(Director*, Scene* a, Scene* c);
    Transition t;
    const char* atStart;  // hooks in the step of the call
    const char* atEnd;    // hooks when the transition has ended (0.3 s later)
    int count;            // scenes on the stack afterwards
};

class SceneOrderTest : public EngineTest, public ::testing::WithParamInterface<StackCase> {
protected:
    std::vector<std::string> log;
};

// Builds the stack [A, B], lets the case change it, and compares the log twice: after one step and
// after 0.3 s more. Building the stack logs hooks as well, so the log is cleared before the change
// is made.
TEST_P(SceneOrderTest, HooksRunInOrder) {
    const StackCase& c = GetParam();
    Director* d = Director::getInstance();
    Scene* a = LoggingScene::create("A", &log);
    runScene(a);
    runScene(LoggingScene::create("B", &log));
    Scene* sc = LoggingScene::create("C", &log);
    RefPtr<Scene> keepC(sc);  // an unused C must not show up as dying
    log.clear();
    c.change(d, a, sc);
    EXPECT_TRUE(log.empty()) << "nothing happens at the call";
    stepFrame();
    EXPECT_EQ(joined(log), c.atStart);
    log.clear();
    // Matches the 0.3 s of the transitions in the table. Cases without a transition must add
    // nothing to the log in this time.
    advance(0.3);
    EXPECT_EQ(joined(log), c.atEnd);
    EXPECT_EQ(d->sceneCount(), c.count);
    EXPECT_FALSE(d->isInTransition());
    // A slide moves the scenes, so the incoming one has to end exactly at the origin.
    EXPECT_EQ(d->getRunningScene()->getPosition(), Vec2::ZERO);
}

// Without a transition the whole change falls into one step and atEnd is empty. With one, the old
// scene's exit and the new scene's enterDone wait for the end. B gets cleanup and dtor only when
// it leaves the stack; after a push it stays below C and gets neither. popToMissing names a scene
// that is not on the stack, so nothing happens and two scenes remain.
INSTANTIATE_TEST_SUITE_P(
    Stack, SceneOrderTest,
    ::testing::Values(
        StackCase{"push", [](Director* d, Scene*, Scene* c) { d->pushScene(c); }, Transition::none(),
                  "B.exitStart B.exit C.enter C.enterDone", "", 3},
        StackCase{"pushSlide", [](Director* d, Scene*, Scene* c) { d->pushScene(c, Transition::slideInFromRight(0.3f)); },
                  Transition::slideInFromRight(0.3f), "B.exitStart C.enter", "B.exit C.enterDone", 3},
        StackCase{"pop", [](Director* d, Scene*, Scene*) { d->popScene(); }, Transition::none(),
                  "B.exitStart B.exit B.cleanup A.enter A.enterDone B.dtor", "", 1},
        StackCase{"popSlide", [](Director* d, Scene*, Scene*) { d->popScene(Transition::slideInFromLeft(0.3f)); },
                  Transition::slideInFromLeft(0.3f), "B.exitStart A.enter", "B.exit B.cleanup A.enterDone B.dtor", 1},
        StackCase{"replace", [](Director* d, Scene*, Scene* c) { d->replaceScene(c); }, Transition::none(),
                  "B.exitStart B.exit B.cleanup C.enter C.enterDone B.dtor", "", 2},
        StackCase{"replaceFlip", [](Director* d, Scene*, Scene* c) { d->replaceScene(c, Transition::flipHorizontal(0.3f)); },
                  Transition::flipHorizontal(0.3f), "B.exitStart C.enter", "B.exit B.cleanup C.enterDone B.dtor", 2},
        StackCase{"popToMissing", [](Director* d, Scene*, Scene* c) { d->popToScene(c); }, Transition::none(), "", "", 2},
        StackCase{"twoInOneStep",
                  [](Director* d, Scene*, Scene* c) {
                      d->popScene(Transition::slideInFromLeft(0.3f));  // not last: applies without transition
                      // The pop turns [A, B] into [A] and the push turns that into [A, C]. A
                      // therefore enters completely and starts to leave again within one step, and
                      // only its exit and C's enterDone wait for the slide.
                      d->pushScene(c, Transition::slideInFromRight(0.3f));
                  },
                  Transition::slideInFromRight(0.3f),
                  "B.exitStart B.exit B.cleanup A.enter A.enterDone A.exitStart C.enter B.dtor",
                  "A.exit C.enterDone", 2}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.label); });

TEST_F(NodeTest, SceneChangesApplyInPhaseThreeInCallOrder) {
    Director* d = Director::getInstance();
    Scene* root = LoggingScene::create("R", &log);
    runScene(root);
    Scene* x = LoggingScene::create("X", &log);
    Scene* y = LoggingScene::create("Y", &log);
    Scene* seenInTimer = nullptr;
    root->scheduleOnce([&](float) {
        d->pushScene(x);
        d->pushScene(y);
        // Read inside the callback, right after both pushes, to show that neither has applied yet.
        seenInTimer = d->getRunningScene();
        EXPECT_TRUE(d->hasPendingSceneChange());
    }, 0.f, "go");
    log.clear();
    stepFrame();
    EXPECT_EQ(seenInTimer, root) << "the running scene changes in phase 3, not at the call";
    // X enters and is covered within the same step. It gets no cleanup, because it stays on the
    // stack under Y.
    EXPECT_EQ(joined(log), "R.exitStart R.exit X.enter X.enterDone X.exitStart X.exit Y.enter Y.enterDone");
    ASSERT_EQ(sceneStack().size(), 3u);
    EXPECT_EQ(sceneStack()[1], x);
    EXPECT_EQ(d->getRunningScene(), y);
    EXPECT_EQ(d->previousScene(), x);
}

TEST_F(NodeTest, ChangeDuringTransitionWaitsForItsEnd) {
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    runScene(a);
    Scene* b = Scene::create();
    d->pushScene(b, Transition::slideInFromRight(0.3f));
    stepFrame();
    EXPECT_TRUE(d->isInTransition());
    EXPECT_EQ(d->getRunningScene(), b);
    // The slide starts one scene width (750) to the right, so after a single step b has barely
    // moved.
    EXPECT_GT(b->getPositionX(), 700.f);
    // Asked for while b is still sliding in; it has to wait and must not cut the slide short.
    d->popScene();
    stepFrames(5);
    EXPECT_GT(b->getPositionX(), 0.f);
    EXPECT_EQ(d->sceneCount(), 2) << "the pop waits";
    EXPECT_FALSE(d->isEnded());
    // Covers the rest of the slide and the waiting pop, which has no transition of its own and so
    // completes at once.
    advance(0.3);
    EXPECT_EQ(d->sceneCount(), 1);
    EXPECT_EQ(d->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
}

TEST_F(NodeTest, ChildAddedDuringEnteringTransitionFinishesWithTheScene) {
    struct Hooks : Node {
        int enters = 0, finished = 0;
        void onEnter() override { Node::onEnter(); ++enters; }
        void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); ++finished; }
    };
    Director* d = Director::getInstance();
    runScene(Scene::create());
    Scene* b = Scene::create();
    d->pushScene(b, Transition::slideInFromRight(0.3f));
    stepFrame();
    RefPtr<Hooks> early(new Hooks());
    // A new object starts with one reference and the RefPtr adds its own. Giving up the first
    // leaves the RefPtr, and later the parent, as owners. Without this call the node would never
    // be freed.
    early->release();
    b->addChild(early.get());
    // b is already running, so the child enters during addChild(), but its finish hook waits until
    // the slide is over.
    EXPECT_EQ(early->enters, 1);
    EXPECT_EQ(early->finished, 0);
    advance(0.3);
    EXPECT_EQ(early->finished, 1);
    RefPtr<Hooks> late(new Hooks());
    late->release();
    // The slide has ended by now, so both hooks run within addChild().
    b->addChild(late.get());
    EXPECT_EQ(late->enters, 1);
    EXPECT_EQ(late->finished, 1);
}

// A node that builds children in its own onEnter: each child must get each hook once, however
// the node enters (a scene run without a transition, a child added to a running parent).
TEST_F(NodeTest, ChildrenBuiltInOnEnterFinishTheirEntryOnce) {
    struct Hooks : Node {
        int enters = 0, finished = 0;
        void onEnter() override { Node::onEnter(); ++enters; }
        void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); ++finished; }
    };
    struct Builder : Scene {
        RefPtr<Hooks> built;
        void onEnter() override {
            Scene::onEnter();
            // A scene enters again when it is uncovered; the check keeps it from building a second
            // child then.
            if (built) return;
            built = RefPtr<Hooks>(new Hooks());
            built->release();
            addChild(built.get());
        }
    };
    struct NodeBuilder : Node {
        RefPtr<Hooks> built;
        void onEnter() override {
            // The base call comes first so that this node is already running when the child is
            // added, which makes addChild() enter the child at once.
            Node::onEnter();
            built = RefPtr<Hooks>(new Hooks());
            built->release();
            addChild(built.get());
        }
    };
    auto* scene = new Builder();
    scene->init();
    scene->autorelease();
    runScene(scene);
    ASSERT_TRUE(scene->built);
    EXPECT_EQ(scene->built->enters, 1);
    // The finish hook could reach the child from addChild() or from the scene's own finish.
    // Exactly one of them may deliver it: 2 would mean both did, 0 that neither did.
    EXPECT_EQ(scene->built->finished, 1) << "scene run without a transition";

    RefPtr<NodeBuilder> parent(new NodeBuilder());
    parent->release();
    // The same check for the other way in: the parent enters and finishes within this one call,
    // and it builds its child halfway through.
    scene->addChild(parent.get());
    ASSERT_TRUE(parent->built);
    EXPECT_EQ(parent->built->enters, 1);
    EXPECT_EQ(parent->built->finished, 1) << "node added to a running scene";

    Director* d = Director::getInstance();
    auto* pushed = new Builder();
    pushed->init();
    pushed->autorelease();
    d->pushScene(pushed, Transition::slideInFromRight(0.3f));
    stepFrame();
    ASSERT_TRUE(pushed->built);
    EXPECT_EQ(pushed->built->finished, 0) << "waits for the end of the transition";
    // A little more than the 0.3 s slide, so the transition is surely over.
    advance(0.4);
    EXPECT_EQ(pushed->built->finished, 1);
}

TEST_F(NodeTest, PoppingTheLastSceneEndsTheDirector) {
    Director* d = Director::getInstance();
    runScene(Scene::create());
    d->popScene();
    // The pop empties the stack, but like other scene changes it applies only within a step.
    stepFrame();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->getRunningScene(), nullptr);
}

TEST_F(NodeTest, StoppedAnimationRunsNothing) {
    Director* d = Director::getInstance();
    Scene* s = Scene::create();
    runScene(s);
    int ticks = 0, posted = 0;
    s->schedule([&](float) { ++ticks; }, 0.f, "t");
    // Stops timers, posted functions and scene changes alike. The work is kept, not dropped, as
    // the step after startAnimation() shows.
    d->stopAnimation();
    Director::runOnMainThread([&] { ++posted; });
    d->pushScene(Scene::create());
    stepFrames(3);
    EXPECT_EQ(ticks + posted, 0);
    EXPECT_EQ(d->getRunningScene(), s);
    d->startAnimation();
    // One step catches up on the waiting work: the posted function runs, the timer ticks once and
    // the push applies. The three stopped frames add no extra ticks.
    stepFrame();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(d->sceneCount(), 2);
}

// --- opacity and colour

TEST_F(NodeTest, CascadingOpacityAndColour) {
    Scene* scene = Scene::create();
    runScene(scene);
    Layer* overlay = Layer::create();
    scene->addChild(overlay);
    // The alpha of the colour becomes the layer's own opacity, here 100.
    ColorLayer* bg = ColorLayer::create(Color4B(0, 0, 0, 100));
    overlay->addChild(bg);
    Node* grandchild = child(bg);
    overlay->setOpacity(200);
    EXPECT_EQ(bg->getDisplayedOpacity(), 100) << "cascade is off by default";
    // Takes effect at once on nodes already in the tree; no frame is needed.
    overlay->setCascadeOpacityEnabled(true);
    EXPECT_EQ(bg->getDisplayedOpacity(), 78);  // 100 * 200 / 255
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "bg does not cascade";
    // The grandchild's own 255 is scaled by what bg displays, not by bg's own 100: 255 * 78 / 255
    // = 78.
    bg->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 78);
    overlay->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);

    overlay->setColor(Color3B(128, 255, 0));
    bg->setColor(Color3B(255, 100, 200));
    EXPECT_EQ(bg->getDisplayedColor(), Color3B(255, 100, 200));
    overlay->setCascadeColorEnabled(true);
    // Each channel is multiplied and divided by 255: 128 * 255 gives 128, 255 * 100 gives 100, and
    // 0 * 200 gives 0.
    EXPECT_EQ(bg->getDisplayedColor(), Color3B(128, 100, 0));
}

// --- tree

TEST_F(NodeTest, ChildrenSortByZWithTiesInArrivalOrder) {
    RefPtr<Node> parent(Node::create());
    Node* a = child(parent.get(), 1);
    Node* b = child(parent.get(), -1);
    Node* c = child(parent.get(), 1);
    Node* d = child(parent.get(), 0);
    // Sorted by z as -1, 0, 1, 1. The tie between a and c goes to a, which was added first.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));
    c->setLocalZOrder(0);
    // Arrival numbers are a1, b2, c3, d4. A changed z does not renumber a node, so c goes before d
    // although its z was changed last.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, d, a})) << "c arrived before d";
    a->setLocalZOrder(0);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c, d})) << "a keeps its arrival number";
}

TEST_F(NodeTest, RemoveByTagTakesTheFirstMatchOnly) {
    RefPtr<Node> parent(Node::create());
    Node* untagged = child(parent.get());
    Node* first = child(parent.get(), 0, 12345);
    Node* second = child(parent.get(), 0, 12345);
    EXPECT_EQ(parent->getChildByTag(0), nullptr) << "untagged children are not tag 0";
    EXPECT_EQ(untagged->getTag(), Node::INVALID_TAG);
    parent->removeChildByTag(12345);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{untagged, second}));
    (void)first;
    int loops = 0;
    // Callers may remove by tag until none is found. One match is left at this point, so the loop
    // must end after a single pass.
    while (parent->getChildByTag(12345)) {
        parent->removeChildByTag(12345);
        ++loops;
    }
    EXPECT_EQ(loops, 1);
    parent->removeChildByTag(12345);  // absent: no effect
    parent->removeChildByName("nope");
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, TutorialSearchIsPreOrderAndStopsAtTheFirstMatch) {
    RefPtr<Node> root(Node::create());
    Node* first = child(root.get());
    Node* deep = child(child(first));
    deep->setTutorialName("Barra_tuto");
    deep->setVisible(false);
    Node* shallow = child(root.get());
    shallow->setTutorialName("Barra_tuto");
    // Added after shallow but sits under first, so pre-order meets it before shallow and after
    // deep. A search by age or by depth would pick a different node than the one expected.
    Node* afterDeep = child(first);
    afterDeep->setTutorialName("Barra_tuto");

    EXPECT_EQ(root->findByTutorialName("//Barra_tuto"), deep) << "hidden nodes match; depth first";
    EXPECT_EQ(root->findByTutorialName("Barra_tuto"), shallow) << "without // only direct children";
    EXPECT_EQ(root->findByTutorialName("//timer_tuto"), nullptr);
    EXPECT_EQ(root->findByTutorialName("//"), nullptr);
    EXPECT_EQ(root->getChildByName("Barra_tuto"), nullptr) << "the tutorial name is not the name";
}

// --- geometry

TEST_F(NodeTest, BoundingBoxFollowsScaleAndRotation) {
    RefPtr<Node> n(Node::create());
    n->setContentSize(Size(100, 40));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    Rect box = n->getBoundingBox();
    // The anchor is the middle of the box, so the corner lies half the size away from the
    // position: 200 - 50 = 150 and 300 - 20 = 280.
    EXPECT_FLOAT_EQ(box.getMinX(), 150);
    EXPECT_FLOAT_EQ(box.getMinY(), 280);
    n->setRotation(90);
    box = n->getBoundingBox();
    // A quarter turn swaps width and height, and the centre stays because the node turns about it.
    // The tolerance absorbs the rounding of sine and cosine.
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    EXPECT_NEAR(box.getMidX(), 200, 1e-3);
    EXPECT_NEAR(box.getMidY(), 300, 1e-3);
    // Clockwise: the local right edge points down.
    Vec2 right = n->convertToWorldSpace(Vec2(100, 20));
    // The point (100, 20) is 50 to the right of the centre. Turned clockwise by 90 degrees it is
    // 50 below it: (200, 300 - 50).
    EXPECT_NEAR(right.x, 200, 1e-3);
    EXPECT_NEAR(right.y, 250, 1e-3);
    n->setRotation(0);
    n->setScale(2);
    box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 200);
    // Twice the width is 200, and half of that to the left of x = 200 gives 100.
    EXPECT_FLOAT_EQ(box.getMinX(), 100);
    n->setPositionZ(500);
    n->setRotation3D(Vec3(40, 30, 0));
    EXPECT_EQ(n->getBoundingBox(), box) << "z and x/y rotations do not move boxes";
}

TEST_F(NodeTest, IgnoredAnchorPlacesByCornerAndScalesAboutTheCentre) {
    Scene* scene = Scene::create();
    runScene(scene);
    Layer* popup = Layer::create();  // 750 x 1334 at the origin
    scene->addChild(popup);
    // Placed by its bottom left corner, not by its anchor, so the layer fills the scene from
    // position (0, 0).
    EXPECT_EQ(worldBox(popup), Rect(0, 0, 750, 1334));
    popup->setScale(0.5f);
    Rect box = worldBox(popup);
    // Scaling keeps the middle in place: 375 wide around x = 375, so the left edge moves from 0 to
    // 187.5.
    EXPECT_FLOAT_EQ(box.getMidX(), 375);
    EXPECT_FLOAT_EQ(box.getMidY(), 667);
    EXPECT_FLOAT_EQ(box.size.width, 375);
}

TEST_F(NodeTest, ConvertToNodeSpaceRoundTrips) {
    struct Case {
        Vec2 pos, anchor;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 1, 1, 0, false},     {{10, -20}, {0.5f, 0.5f}, 2, 3, 0, false},
        {{100, 50}, {1.5f, 2.5f}, 1, 1, 33, false}, {{5, 5}, {0.5f, 0.5f}, 0.5f, 2, -120, true},
    };
    for (const Case& c : cases) {
        RefPtr<Node> outer(Node::create());
        // Gives the parent a transform of its own, so the conversions must combine two levels and
        // undo them in the reverse order.
        outer->setPosition(30, 40);
        outer->setRotation(15);
        outer->setScale(1.25f);
        Node* n = child(outer.get());
        n->setContentSize(Size(80, 60));
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        // Two opposite corners and a point outside the box: the conversion is not limited to the
        // content.
        for (Vec2 p : {Vec2(0, 0), Vec2(80, 60), Vec2(-13, 7.5f)}) {
            Vec2 back = n->convertToNodeSpace(n->convertToWorldSpace(p));
            EXPECT_NEAR(back.x, p.x, 1e-3) << "rotation " << c.rotation;
            EXPECT_NEAR(back.y, p.y, 1e-3) << "rotation " << c.rotation;
            // The AR pair measures from the anchor instead of the corner. It has to round-trip as
            // well, also with the anchor outside the box at (1.5, 2.5).
            Vec2 ar = n->convertToNodeSpaceAR(n->convertToWorldSpaceAR(p));
            EXPECT_NEAR(ar.x, p.x, 1e-3);
            EXPECT_NEAR(ar.y, p.y, 1e-3);
        }
        // With the anchor ignored the position places the corner, so this rule does not apply to
        // that case.
        if (!c.ignoreAnchor) {
            // The anchor sits at the position, in the parent's space.
            Vec2 anchorInParent = n->getNodeToParentTransform().apply(n->getAnchorPointInPoints());
            EXPECT_NEAR(anchorInParent.x, c.pos.x, 1e-3);
            EXPECT_NEAR(anchorInParent.y, c.pos.y, 1e-3);
        }
    }
}

// --- dump

TEST_F(NodeTest, DumpFormat) {
    Scene* scene = Scene::create();
    runScene(scene);
    Node* n = child(scene, 2, 7, "row");
    n->setTutorialName("row_tuto");
    // Numbers are rounded to at most two decimals without trailing zeros: 1/3 prints as 0.33 and
    // -2.5 stays as it is.
    n->setPosition(1.0f / 3.0f, -2.5f);
    n->setContentSize(Size(10.005f, 100));
    n->setOpacity(128);
    n->setVisible(false);
    ColorLayer* bg = ColorLayer::create(Color4B(1, 2, 3, 255), 20, 30);
    n->addChild(bg);
    // Attributes left at their defaults are omitted, as the short ColorLayer line shows, and each
    // level of the tree indents by two more blanks.
    EXPECT_EQ(scene->dump(),
              "Scene pos=(0,0) size=(750,1334)\n"
              "  Node name=\"row\" tag=7 tuto=\"row_tuto\" pos=(0.33,-2.5) size=(10.01,100) z=2 hidden opacity=128/128\n"
              "    ColorLayer pos=(0,0) size=(20,30) color=(1,2,3,255)\n");
    // Rounds to zero and must print without a minus sign.
    EXPECT_EQ(dumpNumber(-0.001f), "0");
    EXPECT_EQ(dumpNumber(12.0f), "12");
    EXPECT_EQ(dumpNumber(0.1f), "0.1");
}

// A child's onEnter that adds a sibling to its parent, or removes a later one, while the parent is
// still entering: the new sibling enters with the rest, the removed one never enters.
TEST_F(NodeTest, SiblingsChangedByAChildsOnEnterAreEnteredOrSkipped) {
    struct Adder : Node {
        RefPtr<Node> added;
        Node* doomed = nullptr;
        void onEnter() override {
            Node::onEnter();
            // Runs while the scene is still entering its children, so the child list shrinks and
            // then grows during that walk.
            if (doomed) getParent()->removeChild(doomed);
            if (!added) {
                added = Node::create();
                getParent()->addChild(added.get());
            }
        }
    };
    Scene* scene = Scene::create();
    RefPtr<Adder> adder(new Adder());
    adder->release();
    // Keeps the removed node alive, so that its state can still be read at the end of the test.
    RefPtr<Node> doomed(Node::create());
    adder->doomed = doomed.get();
    // The order matters: with equal z the adder enters first, and so can remove doomed before its
    // turn comes.
    scene->addChild(adder.get());
    scene->addChild(doomed.get());
    runScene(scene);
    ASSERT_TRUE(adder->added);
    EXPECT_TRUE(adder->added->isRunning());
    EXPECT_EQ(adder->added->getParent(), scene);
    EXPECT_FALSE(doomed->isRunning());
    EXPECT_EQ(doomed->getParent(), nullptr);
}
