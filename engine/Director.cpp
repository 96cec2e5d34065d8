/*
 * Drives the program one frame at a time and keeps the scene stack, through a single instance made
 * on first use. Stack operations only append to a pending list; mainLoop has it applied, which
 * computes the new stack, calls the exit and enter hooks, and may start a transition that later
 * frames advance and finish. While a transition runs, pending changes wait. The stack holds one
 * reference to each of its scenes, given up through the release pool that mainLoop drains last. A
 * hook on Ref destruction makes the managers forget dying objects.
 */
#include "engine/Director.h"

#include <algorithm>
#include <cassert>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/FrameHooks.h"
#include "engine/MainQueue.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/View.h"

namespace engine {

namespace {
Director* g_director = nullptr;

// A dying Ref must not be called again by any manager.
void forgetDestroyed(Ref* ref) {
    if (!g_director) return;
    // Each manager is tested because ~Director empties them one by one, and objects dying
    // meanwhile still come through here.
    if (auto* s = g_director->getScheduler()) s->forget(ref);
    if (auto* a = g_director->getActionManager()) a->forget(ref);
    if (auto* e = g_director->getEventDispatcher()) e->forget(ref);
}
}  // namespace

Director* Director::getInstance() {
    if (!g_director) {
        g_director = new Director();
        setRefDestroyedHook(forgetDestroyed);
    }
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) return;
    // Scenes end here, while the managers their exit hooks may call still exist.
    g_director->reset();
    Director* d = g_director;
    delete d;  // the managers go while g_director is still set, so late deaths are forgotten safely
    g_director = nullptr;
    setRefDestroyedHook(nullptr);
}

Director::Director()
    : scheduler_(new Scheduler()), actionManager_(new ActionManager()), eventDispatcher_(new EventDispatcher()) {}

Director::~Director() {
    if (view_) view_->release();
    view_ = nullptr;
    // unique_ptr::reset nulls the pointer before deleting the object, so forgetDestroyed skips the
    // manager being torn down and still reaches those that remain.
    eventDispatcher_.reset();
    actionManager_.reset();
    scheduler_.reset();
}

void Director::setView(View* view) {
    // Retaining first keeps the view alive when the same one is set again.
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const { return view_ ? view_->getFrameSize() : Size::ZERO; }

float Director::transitionProgress() const {
    if (!transition_.active) return 0.f;
    // A zero duration counts as complete, which also avoids the division. Otherwise 0.5 s elapsed
    // out of 2 s gives 0.25, capped at 1.
    if (transition_.t.duration <= 0.f) return 1.f;
    return static_cast<float>(std::min(1.0, transition_.elapsed / transition_.t.duration));
}

void Director::runOnMainThread(std::function<void()> fn) { MainQueue::post(std::move(fn)); }

void Director::mainLoop(float dt) {
    if (!animating_) return;
    // 1. main-thread queue
    MainQueue::drain();
    // 2. time
    FrameHooks::run(dt);
    scheduler_->update(dt);
    actionManager_->update(dt);
    bool transitionEnds = false;
    if (transition_.active) {
        transition_.elapsed += dt;
        stepTransition(dt);
        // The tolerance keeps rounding in the summed steps from costing an extra frame: 0.2999995
        // s already completes a 0.3 s transition.
        transitionEnds = transition_.elapsed + 1e-6 >= transition_.t.duration;
    }
    // 3. scene changes
    if (transitionEnds) finishTransition();
    // A transition that finished just above lets pending changes apply in this same step.
    if (!transition_.active) applyPending();
    // 4. release pool
    ReleasePool::drain();
}

// --- scene stack

Scene* Director::getRunningScene() const { return stack_.empty() ? nullptr : stack_.back(); }

Scene* Director::previousScene() const { return stack_.size() < 2 ? nullptr : stack_[stack_.size() - 2]; }

Scene* Director::sceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(stack_.size())) return nullptr;
    return stack_[static_cast<std::size_t>(index)];
}

void Director::queue(Op op, Scene* scene, int index, Transition t) {
    Change c;
    c.op = op;
    // Change holds the scene in a RefPtr, so it survives until applied even if the caller lets go
    // of it.
    c.scene = scene;
    c.index = index;
    c.t = t;
    pending_.push_back(std::move(c));
}

void Director::runWithScene(Scene* scene) {
    assert(scene);
    if (scene) queue(Op::Run, scene, 0, Transition::none());
}
void Director::pushScene(Scene* scene, Transition t) {
    assert(scene);
    if (scene) queue(Op::Push, scene, 0, t);
}
void Director::replaceScene(Scene* scene, Transition t) {
    assert(scene);
    if (scene) queue(Op::Replace, scene, 0, t);
}
void Director::popScene(Transition t) { queue(Op::Pop, nullptr, 0, t); }
void Director::popToScene(Scene* target, Transition t) { queue(Op::PopTo, target, 0, t); }
void Director::popToSceneAt(int index, Transition t) { queue(Op::PopToIndex, nullptr, index, t); }
// Index 0 is the bottom scene, so going to the root shares the PopToIndex path.
void Director::popToRootScene(Transition t) { queue(Op::PopToIndex, nullptr, 0, t); }

void Director::applyPending() {
    // Changes queued by the hooks below wait for the next step.
    if (pending_.empty() || ended_) return;
    std::vector<Change> changes;
    changes.swap(pending_);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (ended_) break;
        // Only the last change may animate, so a batch starts at most one transition. Pushing A
        // and then B in one frame enters A at once, then animates from A to B.
        apply(changes[i], i + 1 == changes.size());
    }
}

void Director::dropScene(Scene* scene) {
    // Removed scenes die in this step's release drain unless someone else keeps them.
    scene->cleanup();
    // Hands over the reference taken in apply, so a scene must come here only once for each stay
    // on the stack.
    scene->autorelease();
}

void Director::apply(const Change& change, bool animated) {
    // The work is done on a copy, so an operation that cannot apply, such as popping an empty
    // stack or an unknown target, returns with stack_ untouched.
    std::vector<Scene*> next = stack_;
    switch (change.op) {
        case Op::Run:
            if (next.empty()) next.push_back(change.scene.get());
            else next.back() = change.scene.get();
            break;
        case Op::Push:
            next.push_back(change.scene.get());
            break;
        case Op::Replace:
            if (next.empty()) next.push_back(change.scene.get());
            else next.back() = change.scene.get();
            break;
        case Op::Pop:
            if (next.empty()) return;
            next.pop_back();
            break;
        case Op::PopTo: {
            auto it = std::find(next.begin(), next.end(), change.scene.get());
            if (it == next.end()) return;
            next.erase(it + 1, next.end());
            break;
        }
        case Op::PopToIndex:
            if (change.index < 0 || change.index >= static_cast<int>(next.size())) return;
            // Index 1 on [A, B, C, D] keeps [A, B]. C is then dropped without exit hooks, while D
            // gets them as the outgoing scene.
            next.resize(static_cast<std::size_t>(change.index) + 1);
            break;
        case Op::PopToRoot:
            break;
    }

    Scene* outgoing = stack_.empty() ? nullptr : stack_.back();
    Scene* incoming = next.empty() ? nullptr : next.back();
    if (outgoing == incoming) return;
    bool outgoingStays = std::find(next.begin(), next.end(), outgoing) != next.end();

    // Retain what enters the stack before anything leaves it.
    for (Scene* s : next)
        if (std::find(stack_.begin(), stack_.end(), s) == stack_.end()) s->retain();
    std::vector<Scene*> removed;
    // The outgoing scene is left out because its exit hooks must run before dropScene, either
    // below or when the transition finishes.
    for (Scene* s : stack_)
        if (std::find(next.begin(), next.end(), s) == next.end() && s != outgoing) removed.push_back(s);
    stack_ = next;
    // Scenes popped from under the top are not running; they only go.
    for (Scene* s : removed) dropScene(s);

    // A transition needs two scenes, so entering the first scene and popping the last one happen
    // at once.
    bool withTransition = animated && !change.t.isNone() && outgoing && incoming;
    if (!withTransition) {
        if (outgoing) {
            RefPtr<Scene> keep(outgoing);
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
            if (!outgoingStays) dropScene(outgoing);
        }
        if (incoming) {
            RefPtr<Scene> keep(incoming);
            incoming->setPosition(Vec2::ZERO);
            incoming->onEnter();
            incoming->onEnterTransitionDidFinish();
        } else {
            // With the stack empty, applyPending applies nothing more until reset clears this
            // flag.
            ended_ = true;
        }
        return;
    }

    eventDispatcher_->cancelAllClaimedTouches();
    transition_.active = true;
    transition_.t = change.t;
    transition_.elapsed = 0;
    transition_.outgoing = outgoing;
    transition_.incoming = incoming;
    transition_.outgoingRemoved = !outgoingStays;
    // Puts the incoming scene at its starting position before its enter hook runs.
    stepTransition(0.f);
    outgoing->onExitTransitionDidStart();
    incoming->setInEnterTransition(true);
    incoming->onEnter();
}

// Derives the position from total progress rather than adding up steps, so errors do not build up.
// At width 800 and progress 0.25, a slide from the right puts the scene at x = 600 and one from
// the left at x = -600.
void Director::stepTransition(float) {
    Scene* in = transition_.incoming.get();
    if (!in) return;
    float w = getWinSize().width;
    float remaining = 1.f - transitionProgress();
    switch (transition_.t.kind) {
        case Transition::Kind::SlideInFromRight: in->setPosition(Vec2(w * remaining, 0.f)); break;
        case Transition::Kind::SlideInFromLeft: in->setPosition(Vec2(-w * remaining, 0.f)); break;
        default: break;
    }
}

void Director::finishTransition() {
    // Moving the state into a local keeps both scenes alive through the hooks below, while the
    // hooks already see no active transition.
    TransitionState ended = std::move(transition_);
    transition_ = TransitionState();
    Scene* outgoing = ended.outgoing.get();
    Scene* incoming = ended.incoming.get();
    outgoing->setPosition(Vec2::ZERO);
    incoming->setPosition(Vec2::ZERO);
    outgoing->onExit();
    if (ended.outgoingRemoved) dropScene(outgoing);
    incoming->setInEnterTransition(false);
    incoming->onEnterTransitionDidFinish();
}

void Director::reset() {
    pending_.clear();
    if (transition_.active) {
        transition_.incoming->setInEnterTransition(false);
        // An outgoing scene that stays on the stack, as under a push, is met again by the loop
        // below, which sends exit hooks only to scenes still running.
        if (transition_.outgoing->isRunning()) transition_.outgoing->onExit();
        if (transition_.outgoingRemoved) dropScene(transition_.outgoing.get());
        transition_ = TransitionState();
    }
    while (!stack_.empty()) {
        Scene* s = stack_.back();
        stack_.pop_back();
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
        dropScene(s);
    }
    // Dropped scenes that nobody else keeps die here, before the managers are reset. The second
    // drain covers objects that reach the pool during the resets.
    ReleasePool::drain();
    MainQueue::clear();
    scheduler_->reset();
    actionManager_->reset();
    eventDispatcher_->reset();
    ReleasePool::drain();
    setView(nullptr);
    animating_ = true;
    ended_ = false;
    animationInterval_ = 1.0 / 60.0;
    displayStats_ = false;
}

}  // namespace engine
