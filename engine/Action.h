#pragma once

#include <cstdint>

#include "engine/Ref.h"

namespace engine {

class Node;

// Base of every action. Actions are Refs made by `create` (autoreleased); the action manager
// retains the ones it runs and composites retain their parts. An action never owns its target.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // An autoreleased copy that can run on another node.
    virtual Action* clone() const = 0;
    // An autoreleased reversed copy, or null when the kind has none.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by dt seconds of stepped time.
    virtual void step(float dt) {}
    // t runs from 0 to 1; 1 sets the end value exactly.
    virtual void update(float t) {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // True once this action, or the action it is part of, was removed from the manager
    // (its node cleaned up or stopped): composites then run nothing more.
    bool isCancelled() const;
    // A composite stops running parts once this holds: cancelled, or the node it runs on left the scene.
    bool shouldHalt() const;

protected:
    Action() = default;
    // Composites call this on their parts so cancellation reaches them.
    void adopt(Action* part) { if (part) part->parent_ = this; }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    friend class ActionManager;
    Action* parent_ = nullptr;
    bool cancelled_ = false;
    int tag_ = INVALID_TAG;
    std::uint64_t addedInStep_ = 0;  // the manager's step during which it was run, if any
};

// An action with a duration, driven by one clock of double seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }
    double getElapsed() const { return elapsed_; }

    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    // The step where the elapsed time reaches the duration calls update(1).
    void step(float dt) override;

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    FiniteTimeAction() = default;

private:
    float duration_ = 0;
    double elapsed_ = 0;
    bool done_ = false;
};

// Base of actions that run over time. Custom actions subclass it: call initWithDuration, override
// update(t) (and startWithTarget, calling the base first), clone() and, optionally, reverse().
class IntervalAction : public FiniteTimeAction {
public:
    bool initWithDuration(float duration) {
        setDuration(duration);
        return true;
    }
    IntervalAction* clone() const override = 0;

protected:
    IntervalAction() = default;
};

// Zero-duration actions: they act once, in the first step after they start.
class InstantAction : public FiniteTimeAction {
public:
    InstantAction* clone() const override = 0;

protected:
    InstantAction() = default;
};

// The shared tolerance of every due check on stepped time.
constexpr double kActionTolerance = 1e-6;

}  // namespace engine
