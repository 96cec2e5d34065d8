#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {

// Keyed timers and per-frame updates for any Ref target. Owned by the director.
// The scheduler does not own its targets; it retains one only while calling its callback,
// so a callback may remove its own node. A destroyed target is dropped through forget().
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFEu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // `repeat` is the number of extra runs (REPEAT_FOREVER for no end). `paused` sets the
    // target's paused state when the target has nothing scheduled yet. A pending (target, key)
    // is replaced and its time restarts from this call.
    void schedule(Callback fn, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void scheduleOnce(Callback fn, Ref* target, float delay, const std::string& key);
    void scheduleOnce(Callback fn, Ref* target, float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Per-frame updates run before keyed timers, lower priority first, ties in registration order.
    void scheduleUpdate(Ref* target, int priority, Callback fn, bool paused = false);
    void unscheduleUpdate(Ref* target);
    bool hasUpdate(const Ref* target) const;

    void update(float dt);

    // Called when a Ref dies: its timers and update go without being called again.
    void forget(Ref* target);
    void reset();

    // Seconds of stepped time since the scheduler was made or reset.
    double elapsedTime() const { return now_; }

private:
    struct TargetState {
        bool paused = false;
        int users = 0;  // live timers and updates referring to this state
    };
    struct Timer {
        Callback fn;
        Ref* target = nullptr;
        TargetState* state = nullptr;
        std::string key;
        double interval = 0;
        double threshold = 0;  // elapsed time at which the next run is due
        double elapsed = 0;
        unsigned remaining = 0;  // runs left after the next one
        bool forever = false;
        bool dead = false;
        uint64_t seq = 0;
    };
    struct UpdateEntry {
        Callback fn;
        Ref* target = nullptr;
        TargetState* state = nullptr;
        int priority = 0;
        uint64_t seq = 0;
        bool dead = false;
    };
    struct Due {
        int64_t dueMicros;
        uint64_t seq;
        Timer* timer;
    };

    TargetState* stateFor(Ref* target, bool paused);
    Timer* findTimer(const std::string& key, const Ref* target) const;
    UpdateEntry* findUpdate(const Ref* target) const;
    void killTimer(Timer* t);
    void killUpdate(UpdateEntry* u);
    void detachState(Ref* target);
    void sweep();
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Timer>> addedTimers_;  // made during a step; counted from the next one
    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<UpdateEntry>> addedUpdates_;
    std::unordered_map<const Ref*, std::unique_ptr<TargetState>> states_;
    std::vector<std::unique_ptr<TargetState>> retiredStates_;  // states of forgotten targets, freed at the sweep
    std::vector<Due> due_;
    uint64_t nextSeq_ = 1;
    double now_ = 0;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
