/*
 * Combines actions into larger ones that retain their children and forward start, progress and
 * stop to them. Sequence, Parallel and Repeat turn their own progress into seconds and then into
 * each running child's 0..1, while RepeatForever passes on frame time and TargetedAction passes
 * progress unchanged. A child's update may remove the node, so those that go on to further work
 * ask shouldHalt first. A time within kActionTolerance of a boundary counts as having reached it.
 */
#include "engine/CompositeActions.h"

#include <new>

#include "engine/Node.h"

namespace engine {

namespace {
template <typename T>
T* autoreleased(T* a) {
    if (a) a->autorelease();
    return a;
}
}  // namespace

// --- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> parts) {
    return create(std::vector<FiniteTimeAction*>(parts));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts) {
    auto* s = new (std::nothrow) Sequence();
    if (!s) return nullptr;
    double start = 0;
    for (FiniteTimeAction* a : parts) {
        if (!a) continue;
        a->retain();
        s->adopt(a);
        // Each start is the sum of the durations before it: parts of 1, 0.5 and 2 s start at 0, 1
        // and 1.5, for a total of 3.5.
        s->parts_.push_back(Part{a, start, false, false});
        start += a->getDuration();
    }
    s->initWithDuration(static_cast<float>(start));
    return autoreleased(s);
}

Sequence::~Sequence() {
    for (auto& p : parts_) p.action->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& p : parts_) copies.push_back(p.action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        // One part that gives no reverse makes the whole sequence irreversible.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Clearing the flags lets the same sequence be started again from its first part.
    for (auto& p : parts_) p.started = p.finished = false;
    // The first part captures its start values now, as a lone action would.
    if (!parts_.empty()) {
        parts_[0].action->startWithTarget(target);
        parts_[0].started = true;
    }
}

void Sequence::update(float t) {
    const double total = getDuration();
    const double now = t >= 1.0f ? total : double(t) * total;
    // One large frame may cross several parts. With parts of 1 s and 3 s, t = 0.5 means 2 s: the
    // first gets update(1) and stop, then the second starts and gets (2 - 1) / 3, about 0.33.
    for (auto& p : parts_) {
        if (p.finished) continue;
        if (!p.started) {
            if (t < 1.0f && now + kActionTolerance < p.start) break;
            p.action->startWithTarget(target_);
            p.started = true;
        }
        const double d = p.action->getDuration();
        // A part of zero length finishes here as soon as it is reached, so the division below does
        // not meet d = 0.
        if (t >= 1.0f || now + kActionTolerance >= p.start + d) {
            p.finished = true;
            p.action->update(1.0f);
            // A part that removed the node ends the rest of the chain.
            if (shouldHalt()) return;
            p.action->stop();
            continue;
        }
        p.action->update(static_cast<float>((now - p.start) / d));
        if (shouldHalt()) return;
        break;
    }
}

void Sequence::stop() {
    for (auto& p : parts_) {
        // A part still waiting for its turn was not started in this run and has nothing to stop.
        if (p.started) p.action->stop();
    }
    IntervalAction::stop();
}

// --- Parallel

Parallel* Parallel::create(std::initializer_list<FiniteTimeAction*> parts) {
    return create(std::vector<FiniteTimeAction*>(parts));
}

Parallel* Parallel::create(const std::vector<FiniteTimeAction*>& parts) {
    auto* s = new (std::nothrow) Parallel();
    if (!s) return nullptr;
    float longest = 0;
    for (FiniteTimeAction* a : parts) {
        if (!a) continue;
        a->retain();
        s->adopt(a);
        s->parts_.push_back(Part{a, false});
        // The longest child sets the duration; shorter ones finish early and are then skipped by
        // their finished flag.
        if (a->getDuration() > longest) longest = a->getDuration();
    }
    s->initWithDuration(longest);
    return autoreleased(s);
}

Parallel::~Parallel() {
    for (auto& p : parts_) p.action->release();
}

Parallel* Parallel::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& p : parts_) copies.push_back(p.action->clone());
    return create(copies);
}

void Parallel::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    for (auto& p : parts_) {
        p.finished = false;
        p.action->startWithTarget(target);
    }
}

void Parallel::update(float t) {
    const double now = t >= 1.0f ? getDuration() : double(t) * getDuration();
    for (auto& p : parts_) {
        if (p.finished) continue;
        const double d = p.action->getDuration();
        // With children of 1 s and 4 s, t = 0.5 means 2 s: the first finishes and the second gets
        // 0.5. Zero-length children finish on the first update, before any division by d.
        if (t >= 1.0f || now + kActionTolerance >= d) {
            p.finished = true;
            p.action->update(1.0f);
            if (shouldHalt()) return;
            p.action->stop();
        } else {
            p.action->update(static_cast<float>(now / d));
            if (shouldHalt()) return;
        }
    }
}

void Parallel::stop() {
    for (auto& p : parts_) p.action->stop();
    IntervalAction::stop();
}

// --- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = new (std::nothrow) Repeat();
    if (!r) return nullptr;
    action->retain();
    r->adopt(action);
    r->inner_ = action;
    r->times_ = times;
    r->initWithDuration(action->getDuration() * static_cast<float>(times));
    return autoreleased(r);
}

Repeat::~Repeat() { inner_->release(); }

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    // With zero times the inner action is not started, so stop() must not stop it either.
    innerRunning_ = times_ > 0;
    if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    const double d = inner_->getDuration();
    const double now = t >= 1.0f ? getDuration() : double(t) * getDuration();
    // Catches up on repeats passed in one frame. For a 2 s action run 3 times, t = 0.75 means 4.5
    // s: the boundaries at 2 and 4 complete two runs, and the third starts and gets (4.5 - 4) / 2
    // = 0.25. A zero-length action completes all its runs in one call, bounded by times_.
    while (completed_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        const double boundary = (completed_ + 1) * d;
        if (t >= 1.0f || now + kActionTolerance >= boundary) {
            inner_->update(1.0f);
            if (shouldHalt()) return;
            inner_->stop();
            // Records that the inner action is already stopped, so that Repeat::stop does not stop
            // it a second time.
            innerRunning_ = false;
            ++completed_;
            continue;
        }
        inner_->update(static_cast<float>((now - completed_ * d) / d));
        return;
    }
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    IntervalAction::stop();
}

// --- RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* r = new (std::nothrow) RepeatForever();
    if (!r) return nullptr;
    action->retain();
    r->adopt(action);
    r->inner_ = action;
    return autoreleased(r);
}

RepeatForever::~RepeatForever() { inner_->release(); }

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (shouldHalt() || !inner_->isDone()) return;
    // The overshoot is read before the restart begins a new run. If a 1 s part stands at 1.25 s,
    // the new run is stepped by 0.25 s, so the loop does not drift behind the clock.
    const double over = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    // One restart per step at most: a zero-length part would otherwise loop for ever.
    if (over > kActionTolerance && inner_->getDuration() > 0) inner_->step(static_cast<float>(over));
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// --- TargetedAction

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!target || !action) return nullptr;
    auto* a = new (std::nothrow) TargetedAction();
    if (!a) return nullptr;
    // The node is kept alive as long as this action exists, even when it is not the node the
    // action runs on.
    target->retain();
    action->retain();
    a->adopt(action);
    a->forced_ = target;
    a->inner_ = action;
    a->initWithDuration(action->getDuration());
    return autoreleased(a);
}

TargetedAction::~TargetedAction() {
    inner_->release();
    forced_->release();
}

// The copy shares the forced target but gets its own inner action, since a running action carries
// state.
TargetedAction* TargetedAction::clone() const { return create(forced_, inner_->clone()); }

void TargetedAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // The base class sees the node this action was run on, while the inner action works on the
    // forced one.
    inner_->startWithTarget(forced_);
}

// Both have the same duration, so the progress needs no conversion.
void TargetedAction::update(float t) { inner_->update(t); }

void TargetedAction::stop() {
    inner_->stop();
    IntervalAction::stop();
}

}  // namespace engine
