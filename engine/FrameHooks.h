#pragma once

#include <functional>

namespace engine {

// Services outside the scene graph that move with stepped time (audio, the desktop notification
// queue) register here; the director runs the hooks in phase 2, before per-frame updates.
class FrameHooks {
public:
    using Hook = std::function<void(float dt)>;
    // Returns an id for remove(). Hooks run in registration order.
    static int add(Hook hook);
    static void remove(int id);
    static void run(float dt);
    static void clear();
};

}  // namespace engine
