#pragma once

#include <initializer_list>
#include <vector>

#include "engine/Action.h"

namespace engine {

class Node;

// Parts run one after another on one clock, so their durations add up exactly. Instant parts at
// the same moment run in order within one step, each exactly once. Retains its parts.
class Sequence : public IntervalAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> parts);
    static Sequence* create(const std::vector<FiniteTimeAction*>& parts);
    ~Sequence() override;
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    struct Part {
        FiniteTimeAction* action;
        double start;
        bool started;
        bool finished;
    };
    std::vector<Part> parts_;
};

// Parts run together; the duration is the longest part's.
class Parallel : public IntervalAction {
public:
    static Parallel* create(std::initializer_list<FiniteTimeAction*> parts);
    static Parallel* create(const std::vector<FiniteTimeAction*>& parts);
    ~Parallel() override;
    Parallel* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    struct Part {
        FiniteTimeAction* action;
        bool finished;
    };
    std::vector<Part> parts_;
};

// Runs the part n times in a row.
class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 0;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Never done; restarts its part each time it ends, carrying the rest of the step over.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    FiniteTimeAction* inner_ = nullptr;
};

// Runs its part on another node (retained) as part of an action of this one.
class TargetedAction : public IntervalAction {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;
    TargetedAction* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Node* forced_ = nullptr;
    FiniteTimeAction* inner_ = nullptr;
};

}  // namespace engine
