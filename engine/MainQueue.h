#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Functions posted from any thread, run on the main thread in phase 1 of the next frame step,
// in the order they were posted. The director's runOnMainThread posts here.
class MainQueue {
public:
    static void post(std::function<void()> fn);
    // Runs what was posted before the call; what those functions post waits for the next drain.
    static void drain();
    static std::size_t pending();
    static void clear();
};

}  // namespace engine
