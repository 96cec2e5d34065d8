// The fixture's own helpers that other tests lean on.
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class HarnessTest : public EngineTest {};

TEST_F(HarnessTest, BackgroundFlushesBeforeTheGameHookAndForegroundCallsItsHook) {
    // Records whether the settings were still unsaved at the moment the hook ran, which reveals
    // the order of flush and hook.
    struct App : Application {
        std::vector<std::string>* log = nullptr;
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {
            log->push_back(SettingsStore::getInstance()->isDirty() ? "background unflushed" : "background flushed");
        }
        void applicationWillEnterForeground() override { log->push_back("foreground"); }
    };
    std::vector<std::string> log;
    {
        // The inner block ends the delegate's life before the second half of the test, which needs
        // to run without it. The log is declared outside so that it outlives the app.
        App app;
        app.log = &log;
        settings().setBool("paid", true);
        enterBackground();
        enterForeground();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"background flushed", "foreground"}));

    // Without a delegate of the test's own, the engine's flush still runs.
    settings().setBool("picked", true);
    enterBackground();
    enterForeground();
    // Throws away the values held in memory, so "picked" can be true afterwards only if it had
    // been written out.
    restartStore();
    EXPECT_TRUE(settings().getBool("picked", false));
}

TEST_F(HarnessTest, RestartStoreLosesWhatWasNotFlushed) {
    settings().setInt("flushed", 1);
    settings().flush();
    // Set after the flush and therefore lost on restart, while the value flushed before it
    // survives.
    settings().setInt("unflushed", 2);
    restartStore();
    EXPECT_EQ(settings().getInt("flushed", 0), 1);
    EXPECT_FALSE(settings().hasKey("unflushed"));
}

TEST_F(HarnessTest, IsScheduledSeesPendingKeysOfAnyTarget) {
    Scene* scene = Scene::create();
    runScene(scene);
    scene->scheduleOnce([](float) {}, 0.5f, "press");
    EXPECT_TRUE(isScheduled(scene, "press"));
    EXPECT_FALSE(isScheduled(scene, "other"));
    // Advancing by exactly the delay is enough for the one-shot to fire, and its key is gone
    // afterwards.
    advance(0.5);
    EXPECT_FALSE(isScheduled(scene, "press"));
}

}  // namespace
