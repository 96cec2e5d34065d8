/*
 * Reads the system time as fractional seconds and holds the replaceable global clock.
 */
#include "engine/Clock.h"

#include <chrono>

namespace engine {

namespace {
SystemClock g_system;
Clock* g_clock = &g_system;
}  // namespace

Clock* Clock::instance() { return g_clock; }
// Null brings the built-in clock back, so instance() does not return null.
void Clock::setInstance(Clock* clock) { g_clock = clock ? clock : &g_system; }

double SystemClock::now() const {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
