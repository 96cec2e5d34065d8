/*
 * Drives callbacks for many targets from one update(dt): per-frame updates first, then the keyed
 * timers that came due, in order of due time. Entries of one target share a TargetState, which
 * holds the pause flag and counts the live entries. While a step runs, a killed entry is only
 * marked dead and a new one waits in an added list; the end of the step merges and sweeps them.
 * Targets are held as bare pointers, so forget() has to run before a target's memory is reused.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Accumulated float steps land a hair short of round targets (60 x 1/60 != 1.0).
constexpr double kTolerance = 1e-6;
}  // namespace

// Room for 64 due timers up front; clearing due_ after a step keeps the buffer for the next one.
Scheduler::Scheduler() { due_.reserve(64); }

Scheduler::~Scheduler() = default;

// Counts one user per call, so it is called once for each entry made and balanced by one kill.
// `paused` matters only when the state is created here.
Scheduler::TargetState* Scheduler::stateFor(Ref* target, bool paused) {
    auto it = states_.find(target);
    if (it == states_.end()) {
        auto state = std::make_unique<TargetState>();
        state->paused = paused;
        it = states_.emplace(target, std::move(state)).first;
    }
    it->second->users++;
    return it->second.get();
}

void Scheduler::detachState(Ref* target) {
    auto it = states_.find(target);
    if (it == states_.end()) return;
    // Dead entries may still point at the state until the sweep.
    retiredStates_.push_back(std::move(it->second));
    // With the map entry gone, scheduling this target again before the sweep makes a fresh state
    // with its own pause flag.
    states_.erase(it);
}

// Only marks the timer; its callback may be the one now running, so destroying it is left to
// sweep(). The dead check keeps a second kill from lowering the user count twice.
void Scheduler::killTimer(Timer* t) {
    if (t->dead) return;
    t->dead = true;
    needsSweep_ = true;
    if (--t->state->users == 0) detachState(t->target);
}

void Scheduler::killUpdate(UpdateEntry* u) {
    if (u->dead) return;
    u->dead = true;
    needsSweep_ = true;
    if (--u->state->users == 0) detachState(u->target);
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Ref* target) const {
    // The added list is searched too, so a timer made earlier in the same step can be found,
    // replaced or unscheduled.
    for (auto* list : {&timers_, &addedTimers_}) {
        for (const auto& t : *list) {
            if (!t->dead && t->target == target && t->key == key) return t.get();
        }
    }
    return nullptr;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const {
    for (auto* list : {&updates_, &addedUpdates_}) {
        for (const auto& u : *list) {
            if (!u->dead && u->target == target) return u.get();
        }
    }
    return nullptr;
}

void Scheduler::schedule(Callback fn, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    if (!target || !fn) return;
    // Killing the old timer first can drop the target's last user. Its state is then detached, and
    // the `paused` argument decides the state of the replacement.
    if (Timer* old = findTimer(key, target)) killTimer(old);
    auto t = std::make_unique<Timer>();
    t->fn = std::move(fn);
    t->target = target;
    t->key = key;
    t->interval = std::max(0.0f, interval);
    // A positive delay stands in for the first interval: interval 1 with delay 0.5 runs at 0.5,
    // 1.5, 2.5. Without a delay the first run comes after one full interval.
    t->threshold = delay > 0 ? double(delay) : t->interval;
    t->forever = repeat == REPEAT_FOREVER;
    t->remaining = t->forever ? 0 : repeat;
    t->seq = nextSeq_++;
    t->state = stateFor(target, paused);
    if (updating_) {
        addedTimers_.push_back(std::move(t));
    } else {
        timers_.push_back(std::move(t));
    }
}

void Scheduler::scheduleOnce(Callback fn, Ref* target, float delay, const std::string& key) {
    scheduleOnce(std::move(fn), target, delay, false, key);
}

void Scheduler::scheduleOnce(Callback fn, Ref* target, float delay, bool paused, const std::string& key) {
    // Repeat 0 means a single run. With delay 0 the threshold is 0, so the timer is due in the
    // next step that counts it.
    schedule(std::move(fn), target, std::max(0.0f, delay), 0, std::max(0.0f, delay), paused, key);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (Timer* t = findTimer(key, target)) killTimer(t);
    if (!updating_) sweep();
}

void Scheduler::unscheduleAllForTarget(Ref* target) { forget(target); }

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(key, target) != nullptr;
}

// Has no effect on a target with nothing scheduled: there is no state to hold the flag, and the
// pause is not remembered.
void Scheduler::pauseTarget(Ref* target) {
    auto it = states_.find(target);
    if (it != states_.end()) it->second->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = states_.find(target);
    if (it != states_.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = states_.find(target);
    return it != states_.end() && it->second->paused;
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    // updates_ stays sorted by priority, then seq. With priorities 0, 0, 5 in the list, a newer
    // entry of priority 0 goes third.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), entry,
                                [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                                    if (a->priority != b->priority) return a->priority < b->priority;
                                    return a->seq < b->seq;
                                });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::scheduleUpdate(Ref* target, int priority, Callback fn, bool paused) {
    if (!target || !fn) return;
    if (UpdateEntry* old = findUpdate(target)) killUpdate(old);
    auto u = std::make_unique<UpdateEntry>();
    u->fn = std::move(fn);
    u->target = target;
    u->priority = priority;
    u->seq = nextSeq_++;
    u->state = stateFor(target, paused);
    if (updating_) {
        addedUpdates_.push_back(std::move(u));
    } else {
        sweep();
        insertUpdate(std::move(u));
    }
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (UpdateEntry* u = findUpdate(target)) killUpdate(u);
    if (!updating_) sweep();
}

bool Scheduler::hasUpdate(const Ref* target) const { return findUpdate(target) != nullptr; }

void Scheduler::update(float dt) {
    if (updating_) return;  // a nested step would double-count time
    updating_ = true;
    const double step = dt;
    const double stepStart = now_;
    // Advanced before the callbacks, so elapsedTime() read inside one already includes this step.
    now_ += step;

    // Entries are never erased while updating (only marked), so indices stay valid.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry* u = updates_[i].get();
        if (u->dead || u->state->paused) continue;
        Ref* target = u->target;
        // The callback may drop the last outside reference to the target; this one keeps it alive
        // until the call returns.
        target->retain();
        u->fn(dt);
        target->release();
    }

    due_.clear();
    for (auto& tp : timers_) {
        Timer* t = tp.get();
        if (t->dead || t->state->paused) continue;
        const double before = t->elapsed;
        // Time is added to all running timers before the first timer callback, so what a callback
        // does can't change which timers this step found due.
        t->elapsed += step;
        if (t->elapsed + kTolerance >= t->threshold) {
            // The moment inside the step when the timer fell due. With the step starting at 10.0,
            // threshold 1 and 0.95 elapsed before it, that is 10.05, ahead of a timer due at
            // 10.08. Rounding to whole microseconds lets equal times tie despite float noise, and
            // seq then decides.
            const double dueAt = stepStart + std::max(0.0, t->threshold - before);
            due_.push_back(Due{static_cast<int64_t>(std::llround(dueAt * 1e6)), t->seq, t});
        }
    }
    std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
        if (a.dueMicros != b.dueMicros) return a.dueMicros < b.dueMicros;
        return a.seq < b.seq;
    });

    // The raw Timer pointers stay valid through this loop because sweep() does nothing while
    // updating_ is set. A due timer that gets paused here keeps its elapsed time and is due again
    // in the first step after it resumes.
    for (const Due& d : due_) {
        Timer* t = d.timer;
        // An earlier callback may have unscheduled or paused this one.
        if (t->dead || t->state->paused) continue;
        // Taken before the subtraction below, so the callback receives the full time counted,
        // including any remainder carried from the run before.
        const float sinceLast = static_cast<float>(t->elapsed);
        if (!t->forever && t->remaining == 0) {
            // Gone before its callback runs, so the callback may schedule the same key again.
            killTimer(t);
        } else {
            // Repeat 2 runs with remaining at 2, 1 and 0, three runs in all; the last takes the
            // branch above.
            if (!t->forever) t->remaining--;
            t->elapsed -= t->threshold;
            t->threshold = t->interval;
            if (t->interval <= 0) {
                t->elapsed = 0;
            } else if (t->elapsed >= t->interval) {
                // Interval 0.1 with a step of 0.25: one run, 0.15 left after the subtraction, and
                // 0.05 carried into the next interval.
                t->elapsed = std::fmod(t->elapsed, t->interval);  // no burst of catch-up runs
            }
        }
        Ref* target = t->target;
        target->retain();
        t->fn(sinceLast);
        target->release();
    }
    due_.clear();

    updating_ = false;
    // Entries made during the step join the main lists now; one that was also killed during it is
    // left out.
    for (auto& u : addedUpdates_) {
        if (!u->dead) insertUpdate(std::move(u));
    }
    addedUpdates_.clear();
    for (auto& t : addedTimers_) {
        if (!t->dead) timers_.push_back(std::move(t));
    }
    addedTimers_.clear();
    if (needsSweep_) sweep();
}

void Scheduler::sweep() {
    if (updating_) return;
    // Destroying a callback can release the last reference of some Ref and re-enter forget(),
    // so the lists are made consistent before anything dead is destroyed.
    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    // Moves the dead out and closes the gaps without reordering, so updates_ stays sorted: A, dead
    // B, C becomes A, C.
    auto split = [](auto& list, auto& dead) {
        size_t keep = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->dead) {
                dead.push_back(std::move(list[i]));
            } else {
                if (keep != i) list[keep] = std::move(list[i]);
                ++keep;
            }
        }
        list.resize(keep);
    };
    split(timers_, deadTimers);
    split(updates_, deadUpdates);
    // Kept in a local until the function returns, so the states outlive the dead entries that
    // point at them.
    auto retired = std::move(retiredStates_);
    retiredStates_.clear();
    needsSweep_ = false;
    deadTimers.clear();
    deadUpdates.clear();
}

// Compares the pointer and never reads through it, so it works on a target that is already being
// destroyed.
void Scheduler::forget(Ref* target) {
    for (auto* list : {&timers_, &addedTimers_}) {
        for (auto& t : *list) {
            if (!t->dead && t->target == target) killTimer(t.get());
        }
    }
    for (auto* list : {&updates_, &addedUpdates_}) {
        for (auto& u : *list) {
            if (!u->dead && u->target == target) killUpdate(u.get());
        }
    }
    if (!updating_) sweep();
}

void Scheduler::reset() {
    // Callbacks may capture RefPtrs whose release reaches forget(); move everything out first.
    auto timers = std::move(timers_);
    auto added = std::move(addedTimers_);
    auto updates = std::move(updates_);
    auto addedUpdates = std::move(addedUpdates_);
    timers_.clear();
    addedTimers_.clear();
    updates_.clear();
    addedUpdates_.clear();
    states_.clear();
    retiredStates_.clear();
    due_.clear();
    nextSeq_ = 1;
    now_ = 0;
    updating_ = false;
    needsSweep_ = false;
    // The members are empty by now, so a forget() set off by a dying callback finds nothing to
    // touch.
    timers.clear();
    added.clear();
    updates.clear();
    addedUpdates.clear();
}

}  // namespace engine
