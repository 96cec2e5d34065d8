#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transition.h"
#include "engine/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class View;

// Runs the frame step and the scene stack. Owns the scheduler, the action manager and the event
// dispatcher; retains the view and every scene on the stack.
class Director {
public:
    static Director* getInstance();
    // For tests and orderly exit: ends every scene and drops the singleton.
    static void destroyInstance();

    bool hasView() const { return view_ != nullptr; }
    View* getView() const { return view_; }
    void setView(View* view);
    // No design resolution: window size = visible size = frame size, origin (0, 0).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // While stopped, mainLoop does nothing at all.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame step: main-thread queue, time, scene changes, release pool.
    void mainLoop(float dt);

    // Every stack operation is queued and applied in phase 3, in call order.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene, Transition t = Transition::none());
    void replaceScene(Scene* scene, Transition t = Transition::none());
    void popScene(Transition t = Transition::none());
    // No effect when the target is not on the stack.
    void popToScene(Scene* target, Transition t = Transition::none());
    void popToSceneAt(int index, Transition t = Transition::none());  // 0 = bottom
    void popToRootScene(Transition t = Transition::none());

    // The top of the stack as applied.
    Scene* getRunningScene() const;
    Scene* previousScene() const;
    Scene* sceneAt(int index) const;
    int sceneCount() const { return static_cast<int>(stack_.size()); }
    bool isInTransition() const { return transition_.active; }
    bool hasPendingSceneChange() const { return !pending_.empty(); }
    // Popping the last scene ends the director.
    bool isEnded() const { return ended_; }

    // For a renderer: the running transition and its progress (0..1).
    Transition::Kind transitionKind() const { return transition_.active ? transition_.t.kind : Transition::Kind::None; }
    float transitionProgress() const;

    // Thread-safe: the function runs in phase 1 of the next frame step.
    static void runOnMainThread(std::function<void()> fn);

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // For tests: ends every scene, drops queued work and resets the managers.
    void reset();

    ~Director();

private:
    Director();
    enum class Op { Run, Push, Replace, Pop, PopTo, PopToIndex, PopToRoot };
    struct Change {
        Op op;
        RefPtr<Scene> scene;
        int index = 0;
        Transition t;
    };
    struct TransitionState {
        bool active = false;
        Transition t;
        double elapsed = 0;
        RefPtr<Scene> outgoing;
        RefPtr<Scene> incoming;
        bool outgoingRemoved = false;
    };

    void queue(Op op, Scene* scene, int index, Transition t);
    void applyPending();
    void apply(const Change& change, bool animated);
    void stepTransition(float dt);
    void finishTransition();
    void dropScene(Scene* scene);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    View* view_ = nullptr;
    std::vector<Scene*> stack_;
    std::vector<Change> pending_;
    TransitionState transition_;
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
};

}  // namespace engine
