#pragma once

#include <functional>

namespace engine {

// Surface attributes kept for a future renderer.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24;
    int stencil = 8;
};

// Base of the game's delegate. One instance at a time; not owned by the engine.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initSurfaceAttributes();
    const SurfaceAttributes& getSurfaceAttributes() const { return surface_; }

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Called by the platform: the engine's own work (the settings flush) runs before the game's hook.
    void enterBackground();
    void enterForeground();
    // Services that must save before the app may be killed (the settings store) register here.
    static void setBackgroundFlush(std::function<void()> flush);

    // Desktop: launches, then steps the director with the system clock at the animation interval until
    // the director ends. Returns the process exit code.
    int run();

protected:
    SurfaceAttributes surface_;
};

}  // namespace engine
