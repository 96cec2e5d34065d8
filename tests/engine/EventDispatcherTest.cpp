/*
 * Checks which listeners the engine's event dispatcher calls for touches and custom events, in
 * what order, and what happens when a handler changes the nodes or listeners during a dispatch.
 * The fixture builds a small node tree and runs it as the current scene; tests then register
 * listeners, through listen() or directly, and send input with the helpers inherited from
 * EngineTest. Handlers append short strings to the shared calls vector, which join() turns into
 * one line to compare with the expected order. Since calls only grows, a test with several phases
 * clears it between them.
 */
#include <map>
#include <string>
#include <vector>

#include "engine/CustomEventListener.h"
#include "engine/EventDispatcher.h"
#include "engine/MultiTouchListener.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/Transition.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// The separator depends on whether out is still empty, so {"B", "A2"} gives "B A2" and an empty
// vector gives "", which is how the tests express that no handler ran.
std::string join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// Tree (drawing order C, A1, A, A2, B; front-most first B, A2, A, A1, C):
//   scene
//     C  (z -5)
//     A  (z 0)   children: A1 (z -1), A2 (z 0)
//     B  (z 0, added after A)
class DispatchTest : public EngineTest {
protected:
    // The scene is run last, once the whole tree is attached. A and B share z 0, so their order of
    // insertion alone puts B in front.
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        nodes["A"] = Node::create();
        nodes["B"] = Node::create();
        nodes["C"] = Node::create();
        nodes["A1"] = Node::create();
        nodes["A2"] = Node::create();
        scene->addChild(nodes["A"], 0);
        scene->addChild(nodes["B"], 0);
        scene->addChild(nodes["C"], -5);
        nodes["A"]->addChild(nodes["A2"], 0);  // arrival order differs from drawing order
        nodes["A"]->addChild(nodes["A1"], -1);
        runScene(scene);
    }

    // One row of a listener table. The claims flag becomes the return value of onTouchBegan, and
    // swallows is passed to setSwallowTouches.
    struct ListenerSetup {
        std::string name;
        std::string node;  // empty: fixed priority
        // Read only when node is empty; rows that name a node put 0 here as a filler.
        int priority;
        bool claims;
        bool swallows;
    };

    // Registers a listener that logs "phase:name" for the four touch phases and returns it so that
    // the caller can remove it later. The node name must be one created in SetUp, because the
    // map's operator[] would insert a null pointer for an unknown name.
    TouchListener* listen(const ListenerSetup& s) {
        auto* l = TouchListener::create();
        l->setSwallowTouches(s.swallows);
        // Name and claims are copied for the lambdas to capture by value. Callers pass temporaries
        // such as listen({"A", "A", 0, true, false}), so a reference to s would dangle by the time
        // a touch arrives.
        const std::string name = s.name;
        const bool claims = s.claims;
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            calls.push_back("began:" + name);
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back("moved:" + name); };
        l->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back("ended:" + name); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { calls.push_back("cancelled:" + name); };
        if (s.node.empty()) {
            dispatcher()->addListenerWithFixedPriority(l, s.priority);
        } else {
            dispatcher()->addListenerWithSceneGraphPriority(l, nodes[s.node]);
        }
        return l;
    }

    Scene* scene = nullptr;
    // Raw pointers that do not keep the nodes alive. A node that has left the tree may be gone, so
    // its entry must not be used again unless something else holds it.
    std::map<std::string, Node*> nodes;
    std::vector<std::string> calls;
};


// Fixed listeners with negative priority come first in ascending order, then scene graph listeners
// from front to back, then positive priorities. Equal ranks keep their order of registration, as
// p-1a before p-1b and A#1 before A#2 show.
TEST_F(DispatchTest, TouchOrderAndSwallowingFollowTheTable) {
    // Listeners are registered in this (scrambled) order; the dispatch order must not depend on it.
    // c = claims without swallowing, s = claims and swallows, n = does not claim.
    struct Case {
        const char* title;
        std::vector<ListenerSetup> setups;
        // Names whose onTouchBegan must run, whether or not they claim the touch.
        const char* began;
        // Names that must get the later phases, so only claimers appear here; the moved check uses
        // this list too.
        const char* ended;
    };
    // Tracing the row with front, tile, board and late: front on B runs first and declines, tile
    // on A2 claims without swallowing, board on A claims and swallows, so late on C is not
    // reached. That gives began "front tile board" and ended "tile board".
    const std::vector<Case> cases = {
        {"every listener claims, none swallows",
         {{"C", "C", 0, true, false}, {"p+3", "", 3, true, false}, {"A#1", "A", 0, true, false},
          {"p-1a", "", -1, true, false}, {"B", "B", 0, true, false}, {"A1", "A1", 0, true, false},
          {"p+1", "", 1, true, false}, {"A#2", "A", 0, true, false}, {"p-2", "", -2, true, false},
          {"A2", "A2", 0, true, false}, {"p-1b", "", -1, true, false}},
         "p-2 p-1a p-1b B A2 A#1 A#2 A1 C p+1 p+3",
         "p-2 p-1a p-1b B A2 A#1 A#2 A1 C p+1 p+3"},
        {"a child at z >= 0 swallows before its parent",
         {{"A", "A", 0, true, true}, {"A2", "A2", 0, true, true}, {"p+1", "", 1, true, false}},
         "A2", "A2"},
        {"a child below z 0 comes after its parent",
         {{"A1", "A1", 0, true, true}, {"A", "A", 0, true, true}}, "A", "A"},
        {"a blocker at -1 stops the scene graph, a -2 button still works",
         {{"B", "B", 0, true, true}, {"blocker", "", -1, true, true}, {"button", "", -2, false, false}},
         "button blocker", "blocker"},
        {"non-claimers see began only; non-swallowing claimers let later ones in",
         {{"tile", "A2", 0, true, false}, {"board", "A", 0, true, true}, {"late", "C", 0, true, true},
          {"front", "B", 0, false, false}},
         "front tile board", "tile board"},
        {"a fixed positive listener runs only when nothing swallowed",
         {{"C", "C", 0, false, false}, {"p+1", "", 1, true, true}, {"p+2", "", 2, true, false}},
         "C p+1", "p+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The cases share one scene and one dispatcher, so each case's listeners are collected
        // here and removed at its end; one left behind would show up in the next case's order.
        std::vector<TouchListener*> made;
        for (const ListenerSetup& s : c.setups) made.push_back(listen(s));
        calls.clear();
        touchDown(1, Vec2(10, 10));
        std::vector<std::string> began;
        // The prefixes "began:", "moved:" and "ended:" are six characters long, so substr(6)
        // leaves the name. An unexpected "cancelled:A" would become "led:A" and fail the
        // comparison.
        for (auto& s : calls) began.push_back(s.substr(6));
        EXPECT_EQ(join(began), c.began);
        calls.clear();
        touchMove(1, Vec2(12, 12));
        std::vector<std::string> moved;
        for (auto& s : calls) moved.push_back(s.substr(6));
        EXPECT_EQ(join(moved), c.ended);  // moved goes to the same claimers, same order
        calls.clear();
        touchUp(1, Vec2(12, 12));
        std::vector<std::string> ended;
        for (auto& s : calls) ended.push_back(s.substr(6));
        EXPECT_EQ(join(ended), c.ended);
        for (auto* l : made) dispatcher()->removeListener(l);
    }
}

// Changes made inside a handler must act on the dispatch under way in different ways: removals
// count at once, while an added listener has to wait. B is the front-most node, so its handler
// runs before those of A2 and A.
TEST_F(DispatchTest, HandlerRemovingItsOwnNodeAndAnotherListener) {
    TouchListener* a2 = listen({"A2", "A2", 0, true, false});
    listen({"A", "A", 0, true, false});
    auto* b = TouchListener::create();
    b->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("began:B");
        nodes["B"]->removeFromParent();           // its own node, retained for this call
        dispatcher()->removeListener(a2);         // a later listener of this same dispatch
        auto* late = TouchListener::create();     // added now: takes part from the next event
        late->onTouchBegan = [&](Touch*, Event*) { calls.push_back("began:late"); return false; };
        dispatcher()->addListenerWithFixedPriority(late, -5);
        return true;
    };
    b->onTouchEnded = [&](Touch*, Event*) { calls.push_back("ended:B"); };
    dispatcher()->addListenerWithSceneGraphPriority(b, nodes["B"]);
    touchDown(1, Vec2(1, 1));
    touchUp(1, Vec2(1, 1));
    // B claimed the touch, but its listener left together with its node, so "ended:B" is missing.
    // A2 was removed before its turn and late was added too late for this touch.
    EXPECT_EQ(join(calls), "began:B began:A ended:A");
    calls.clear();
    // Late now runs first because of its priority of -5, and since it returns false it gets no
    // ended call.
    tapAt(Vec2(1, 1));
    EXPECT_EQ(join(calls), "began:late began:A ended:A");
}

// A popup blocker that closes its popup on touch-down still swallows that touch: the button
// beneath must not see it.
TEST_F(DispatchTest, SwallowingClaimerThatRemovesItsOwnNodeStillSwallows) {
    // A lies behind B and would log "began:A" if the swallow were lost when B leaves the tree.
    listen({"A", "A", 0, true, false});
    auto* b = TouchListener::create();
    b->setSwallowTouches(true);
    b->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("began:B");
        nodes["B"]->removeFromParent();
        return true;
    };
    dispatcher()->addListenerWithSceneGraphPriority(b, nodes["B"]);
    touchDown(1, Vec2(1, 1));
    touchUp(1, Vec2(1, 1));
    EXPECT_EQ(join(calls), "began:B");
}

TEST_F(DispatchTest, ListenersOfACoveredSceneGetNothingAndOwnedFixedOnesFollowTheirOwner) {
    listen({"A", "A", 0, true, false});
    // The test keeps its own reference, so the pointer handed to hasListener() at the end is still
    // valid after the dispatcher has dropped the listener.
    RefPtr<TouchListener> owned(TouchListener::create());
    owned->onTouchBegan = [&](Touch*, Event*) { calls.push_back("owned"); return false; };
    // The third argument names an owner node. The listener keeps its fixed priority but is silent
    // while the owner's scene is covered, unlike the one below, which has no owner and runs in
    // whichever scene is on top.
    dispatcher()->addListenerWithFixedPriority(owned.get(), -1, nodes["B"]);
    auto* global = TouchListener::create();
    global->onTouchBegan = [&](Touch*, Event*) { calls.push_back("global"); return false; };
    dispatcher()->addListenerWithFixedPriority(global, -1);
    int custom = 0;
    dispatcher()->addCustomListener("POPUP_ENTER_OTHER_BBS_OK", [&](CustomEvent*) { ++custom; }, nodes["A"]);

    runScene(Scene::create());  // covers the first scene
    tapAt(Vec2(1, 1));
    dispatcher()->dispatchCustomEvent("POPUP_ENTER_OTHER_BBS_OK");
    EXPECT_EQ(join(calls), "global");
    Director::getInstance()->popScene();
    // This frame gives a wrongly queued event the chance to arrive before the counter is checked.
    stepFrame();
    EXPECT_EQ(custom, 0);  // dropped, not queued
    calls.clear();
    tapAt(Vec2(1, 1));
    // Both fixed listeners have priority -1, so the one registered first leads. They return false,
    // which lets the touch go on to A.
    EXPECT_EQ(join(calls), "owned global began:A ended:A");
    dispatcher()->dispatchCustomEvent("POPUP_ENTER_OTHER_BBS_OK");
    EXPECT_EQ(custom, 1);

    // The owner's cleanup removes its fixed listener.
    nodes["B"]->removeFromParent();
    EXPECT_FALSE(dispatcher()->hasListener(owned.get()));
}

// The single-touch listener claims and swallows touch 1 only. It still sees touch 2, but by
// declining it lets that touch through to the multi-touch listener.
TEST_F(DispatchTest, MultiTouchListenersComeLastAndGetOnlyUnswallowedTouches) {
    auto* swallow = TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [&](Touch* t, Event*) {
        calls.push_back("single" + std::to_string(t->getId()));
        return t->getId() == 1;
    };
    dispatcher()->addListenerWithSceneGraphPriority(swallow, nodes["A"]);
    auto* multi = MultiTouchListener::create();
    multi->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts) calls.push_back("multi" + std::to_string(t->getId()));
    };
    multi->onTouchesEnded = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts) calls.push_back("multiEnd" + std::to_string(t->getId()));
    };
    dispatcher()->addListenerWithSceneGraphPriority(multi, nodes["B"]);  // in front, still after singles
    touchDown(1, Vec2(1, 1));
    touchDown(2, Vec2(5, 5));
    touchUp(1, Vec2(1, 1));
    touchUp(2, Vec2(5, 5));
    // Touch 1 adds only "single1", and neither "multi1" nor "multiEnd1" may appear. Touch 2 adds
    // "single2", then "multi2", and on release "multiEnd2".
    EXPECT_EQ(join(calls), "single1 single2 multi2 multiEnd2");
}

// A claimer must be told that its touch is over when a transition begins, because the real
// touch-up will not reach it.
TEST_F(DispatchTest, NoDispatchDuringATransitionAndClaimsAreCancelledAtItsStart) {
    listen({"A", "A", 0, true, true});
    touchDown(1, Vec2(1, 1));
    Director::getInstance()->pushScene(Scene::create(), Transition::slideInFromRight(0.3f));
    stepFrame();
    EXPECT_EQ(join(calls), "began:A cancelled:A");
    calls.clear();
    // The finger of the cancelled touch lifts now; this must not produce an ended call after the
    // cancelled one. The tap that follows checks that new touches are ignored as well.
    touchUp(1, Vec2(1, 1));
    tapAt(Vec2(1, 1));
    EXPECT_TRUE(calls.empty());
}

TEST_F(DispatchTest, CustomEventsGoInTouchOrderWithTextAndAreRecorded) {
    // With a node the listener takes its place in the scene graph and priority is ignored; with a
    // null node it gets the fixed priority. Its entry in calls joins the name and the event's text
    // with "=".
    auto add = [&](const std::string& name, Node* node, int priority) {
        auto fn = [this, name](CustomEvent* e) { calls.push_back(name + "=" + e->getUserDataText()); };
        if (node) {
            dispatcher()->addCustomListener("ImagePicked", fn, node);
        } else {
            auto* l = CustomEventListener::create("ImagePicked", fn);
            dispatcher()->addListenerWithFixedPriority(l, priority);
        }
    };
    add("A1", nodes["A1"], 0);
    add("global", nullptr, 1);
    add("B", nodes["B"], 0);
    add("first", nullptr, -1);
    // Listens for a different event name, so any entry from it would show that names are not kept
    // apart.
    dispatcher()->addCustomListener("other", [&](CustomEvent*) { calls.push_back("other"); });
    dispatcher()->dispatchCustomEvent("ImagePicked", std::string("{\"file\":\"x\"}"));
    // Registered as A1, global, B, first, yet called as first (-1), B in front of A1, then global
    // (+1), the same order as for touches.
    EXPECT_EQ(join(calls), "first={\"file\":\"x\"} B={\"file\":\"x\"} A1={\"file\":\"x\"} global={\"file\":\"x\"}");
    // Must stop the test here, as back() on an empty list is undefined.
    ASSERT_FALSE(dispatchedEvents().empty());
    EXPECT_EQ(dispatchedEvents().back().name, "ImagePicked");
    EXPECT_EQ(dispatchedEvents().back().text, "{\"file\":\"x\"}");

    dispatcher()->removeCustomListeners("ImagePicked");
    calls.clear();
    dispatcher()->dispatchCustomEvent("ImagePicked");
    EXPECT_TRUE(calls.empty());
}

TEST_F(DispatchTest, CustomHandlerMayRemoveALaterListenerWhichIsThenSkipped) {
    // Captured by reference because it is assigned only after the first handler has been created.
    // It has to be set before the dispatch, when that handler reads it.
    CustomEventListener* later = nullptr;
    dispatcher()->addCustomListener("update_msgs", [&](CustomEvent*) {
        calls.push_back("first");
        dispatcher()->removeListener(later);
    });
    // Registered second with the same standing, so it would run after the first handler, which has
    // removed it by then.
    later = dispatcher()->addCustomListener("update_msgs", [&](CustomEvent*) { calls.push_back("later"); });
    dispatcher()->dispatchCustomEvent("update_msgs");
    EXPECT_EQ(join(calls), "first");
}

}  // namespace
