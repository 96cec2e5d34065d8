/*
 * Runs the desktop main loop: it launches the game, then hands the director the measured time once
 * per pass and sleeps for what is left of the interval. The background flush is shared by the
 * whole process and runs on entering the background and again when the loop ends.
 */
#include "engine/Application.h"

#include <chrono>
#include <thread>

#include "engine/Clock.h"
#include "engine/Director.h"

namespace engine {

namespace {
Application* g_app = nullptr;
std::function<void()>& backgroundFlush() {
    static std::function<void()> flush;
    return flush;
}
}  // namespace

Application::Application() { g_app = this; }

Application::~Application() {
    // A newer instance may have taken the pointer over, and destroying an older one must not clear
    // it.
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

void Application::initSurfaceAttributes() { surface_ = SurfaceAttributes(); }

void Application::setBackgroundFlush(std::function<void()> flush) { backgroundFlush() = std::move(flush); }

void Application::enterBackground() {
    if (backgroundFlush()) backgroundFlush()();
    applicationDidEnterBackground();
}

void Application::enterForeground() { applicationWillEnterForeground(); }

int Application::run() {
    initSurfaceAttributes();
    if (!applicationDidFinishLaunching()) return 1;
    Director* director = Director::getInstance();
    SystemClock clock;
    double last = clock.now();
    while (!director->isEnded()) {
        double interval = director->getAnimationInterval();
        double now = clock.now();
        float dt = static_cast<float>(now - last);
        last = now;
        director->mainLoop(dt);
        // With an interval of 16 ms and 5 ms of work the thread sleeps 11 ms, and that sleep
        // becomes part of the next dt. A pass that overruns does not sleep.
        double spent = clock.now() - now;
        if (spent < interval) std::this_thread::sleep_for(std::chrono::duration<double>(interval - spent));
    }
    if (backgroundFlush()) backgroundFlush()();  // orderly exit saves like going to the background
    return 0;
}

}  // namespace engine
