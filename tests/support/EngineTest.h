#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Types.h"
#include "support/FakePlatform.h"
#include "support/FixtureServer.h"

namespace engine {
class InputMethodDelegate;
class SettingsStore;
}

// Each test gets a booted headless director (frame 750 x 1334 unless a subclass says otherwise), the
// manual clock at 2020-03-01 12:00:00 local, a seeded Random, captured log lines and a fresh
// writable folder. Teardown resets every engine singleton and fails on a logged secret.
class EngineTest : public ::testing::Test {
public:
    static constexpr float kFrame = 1.f / 60.f;

    struct DispatchedEvent {
        std::string name;
        std::string text;
    };

protected:
    void SetUp() override;
    void TearDown() override;
    virtual engine::Size frameSize() const { return engine::Size(750, 1334); }
    // Local time of the clock's start; the default is 2020-03-01 12:00:00.
    virtual std::time_t startTime() const;

    // --- time
    void stepFrame();
    void stepFrames(int n);
    void advance(double seconds);  // round(seconds * 60) frames
    // Steps until pred holds (checked before each step) or maxSeconds of frames pass.
    bool runUntil(const std::function<bool()>& pred, double maxSeconds = 5.0);
    // Runs before every stepped frame (services that need to catch up plug in here).
    void addBeforeStepHook(std::function<void()> hook);
    engine::ManualClock& clock() { return clock_; }

    // --- scenes
    // Runs it (push when a scene already runs) and steps once.
    void runScene(engine::Scene* scene);
    engine::Scene* runningScene() const;
    std::vector<engine::Scene*> sceneStack() const;

    // --- finding nodes (in the running scene)
    template <typename T = engine::Node>
    T* find(const std::string& name) const {
        T* found = nullptr;
        walk(runningScene(), [&](engine::Node* n) {
            if (!found && n->getName() == name) found = dynamic_cast<T*>(n);
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> findAll() const {
        std::vector<T*> all;
        walk(runningScene(), [&](engine::Node* n) {
            if (T* t = dynamic_cast<T*>(n)) all.push_back(t);
            return true;
        });
        return all;
    }
    engine::Node* findByTag(engine::Node* parent, int tag) const;
    engine::Node* findByTagPath(std::initializer_list<int> tags) const;
    engine::Node* findTutorial(const std::string& path) const;
    engine::Rect worldBox(const engine::Node* node) const;
    // The running scene's dump, measured label sizes left out.
    std::string dump() const;
    // Compares dump() with tests/golden/<file>; ZARVEL_UPDATE_GOLDEN=1 rewrites the file.
    void expectDumpMatches(const std::string& goldenFile) const;

    // --- input (through the real dispatcher)
    void tap(engine::Node* node);
    void tapAt(const engine::Vec2& point);
    void drag(const engine::Vec2& from, const engine::Vec2& to, int frames);
    void longPress(engine::Node* node, double seconds);
    void touchDown(int id, const engine::Vec2& point);
    void touchMove(int id, const engine::Vec2& point);
    void touchUp(int id, const engine::Vec2& point);
    void touchCancel(int id, const engine::Vec2& point);
    void typeText(const std::string& text);
    void deleteBackward(int n = 1);
    void pressReturn();
    engine::InputMethodDelegate* attachedField() const;
    bool isKeyboardShown() const;
    std::vector<DispatchedEvent> dispatchedEvents() const;

    // --- services
    // The fake platform services, installed for every test.
    FakePlatform& platform() { return *platform_; }
    // The loopback server, started on first use; the game's API base URL and site root point at it.
    FixtureServer& server();
    // Before each step the harness waits (bounded) until no HTTP transfer can progress without the
    // test; this also waits for held transfers until the client's own time-out ends them.
    void settleHttp(double maxSeconds = 35.0);
    // The settings store of the test's writable folder.
    engine::SettingsStore& settings();
    int flushCount();
    // Drops the store without flushing and reopens it from its file, as after a crash.
    void restartStore();
    // As the platform reports it, through the game's Application when the test made one (else a
    // stand-in), so the engine's own flush runs before the game's hook.
    void enterBackground();
    void enterForeground();

    // --- inspection
    const std::string& writablePath() const { return writablePath_; }
    const std::vector<std::string>& logLines() const { return logLines_; }
    // Whether `target` has a pending timer under `key`.
    bool isScheduled(const engine::Ref* target, const std::string& key) const;
    // A text that no log line may contain (checked at teardown).
    void registerSecret(const std::string& text);

    // State of the input helpers, owned by their implementation.
    struct InputState;
    std::shared_ptr<InputState> input_;

private:
    static void walk(engine::Node* node, const std::function<bool(engine::Node*)>& visit);

    engine::ManualClock clock_;
    std::vector<std::function<void()>> beforeStep_;
    std::vector<std::string> logLines_;
    std::vector<std::string> secrets_;
    std::string writablePath_;
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<FixtureServer> server_;
};

// The same fixture for each frame size given to INSTANTIATE_TEST_SUITE_P.
class EngineTestWithFrame : public EngineTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    engine::Size frameSize() const override { return GetParam(); }
};
