#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

// Every "now" of the system goes through here, so tests can set and step time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // seconds since the epoch
    std::time_t nowTime() const { return static_cast<std::time_t>(now()); }
    std::int64_t nowMicros() const { return static_cast<std::int64_t>(now() * 1e6); }

    // The installed clock; a SystemClock until one is set. Not owned.
    static Clock* instance();
    static void setInstance(Clock* clock);
};

class SystemClock : public Clock {
public:
    double now() const override;
};

// Moves only when told to: the harness advances it by every stepped frame.
class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0.0) : now_(start) {}
    double now() const override { return now_; }
    void set(double epochSeconds) { now_ = epochSeconds; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

}  // namespace engine
