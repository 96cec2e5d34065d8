/*
 * Boots the engine for a test without a real device and takes it down again, so each test starts
 * from the same clock, random seed and empty writable folder. Time moves only by stepped frames:
 * the helpers that advance, wait or run a scene end up in stepFrame(), which runs the hooks, moves
 * the manual clock and then runs the director's main loop. A hook installed at set-up waits for
 * HTTP work before each frame, which ties network replies to frames and not to real time. The
 * search helpers share one tree walk over the running scene. The order of teardown matters, since
 * engine singletons hold callbacks into this fixture.
 */
#include "tests/support/EngineTest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/ZVServerConfig.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/SpriteFrame.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/FontRegistry.h"
#include "engine/FrameHooks.h"
#include "engine/FreeTypeMeasurer.h"
#include "engine/HttpClient.h"
#include "engine/ResourceManifest.h"
#include "engine/Scheduler.h"
#include "engine/SettingsStore.h"
#include "engine/TextMeasurer.h"
#include "engine/TextureCache.h"
#include "platform/CustomEventSink.h"
#include "platform/Services.h"
#include "support/FakePlatform.h"
#include "support/FixtureServer.h"
#include "widgets/SoundManager.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/View.h"

using namespace engine;

// The year counts from 1900 and the month from 0, so 120 and 2 mean March 2020. With tm_isdst at
// -1, mktime works out daylight saving for the local zone itself.
std::time_t EngineTest::startTime() const {
    std::tm tm{};
    tm.tm_year = 2020 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void EngineTest::SetUp() {
    logLines_.clear();
    // The sink captures this fixture, so teardown has to remove it before the fixture goes away.
    setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    // startTime() and frameSize() are virtual and are called here, not in a constructor, so a
    // subclass's override takes effect.
    clock_.set(static_cast<double>(startTime()));
    Clock::setInstance(&clock_);
    // A fixed seed gives each test the same random sequence on every run.
    Random::seed(20200301);

    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a string constant. On failure it returns null, the path stays empty and the assertion ends
    // the set-up.
    char templ[] = "/tmp/zarvel-test-XXXXXX";
    if (char* dir = mkdtemp(templ)) writablePath_ = std::string(dir) + "/";
    ASSERT_FALSE(writablePath_.empty()) << "no temporary folder";

    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(std::string(ZARVEL_SOURCE_DIR) + "/");
    files->setSearchPaths({"res/"});
    files->setWritablePath(writablePath_);
    installFreeTypeMeasurer();
    platform_ = std::make_unique<FakePlatform>(writablePath_);
    // The director is looked up at each event and not captured, so the sink holds no pointer to an
    // instance that teardown destroys.
    platform::setCustomEventSink([](const std::string& name, const std::string& text) {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, text);
    });
    // The hook tests server_ at every step, so a server that a test starts halfway is pumped from
    // the next frame on. Without one, it just waits up to five seconds for the client to go quiet.
    addBeforeStepHook([this] {
        if (server_) {
            server_->pump();
            server_->waitForClient(HttpClient::getInstance(), 5.0);
        } else {
            HttpClient::getInstance()->waitUntilQuiet(5.0);
        }
    });

    Director* director = Director::getInstance();
    director->setView(View::create("zarvel", frameSize()));
    director->setAnimationInterval(1.0 / 60.0);
    director->startAnimation();
}

// Also runs when set-up ended early, so the steps have to cope with parts that were not created.
void EngineTest::TearDown() {
    SoundManager::destroyInstance();
    HttpClient::getInstance()->shutdown();
    Director::destroyInstance();
    ReleasePool::drain();
    MainQueue::clear();
    FrameHooks::clear();
    // The client goes before the server below, so it does not outlive the server it talks to.
    HttpClient::destroyInstance();
    server_.reset();
    // server() sets both variables together, so testing one is enough.
    if (getenv("ZARVEL_API_BASE")) {
        unsetenv("ZARVEL_API_BASE");
        unsetenv("ZARVEL_SITE_ROOT");
    }
    // Dropped after the variables are unset, so the next test's configuration is created without
    // this server's addresses in the environment.
    ZVServerConfig::destroyInstance();
    SettingsStore::destroyInstance();
    Animations::clear();
    SpriteFrames::clear();
    TextureCache::destroyInstance();
    AudioEngine::reset();
    FontRegistry::reset();
    ResourceManifest::reset();
    TextMeasurer::setInstance(nullptr);
    FileUtils::destroyInstance();
    platform::setCustomEventSink(nullptr);
    platform_.reset();
    beforeStep_.clear();
    // The clock is a member of this fixture, so the engine must let go of it before the fixture is
    // destroyed.
    Clock::setInstance(nullptr);
    setLogSink(nullptr);
    input_.reset();
    // Runs after the sink is removed, so lines logged during the teardown steps above are searched
    // too.
    for (const std::string& secret : secrets_)
        for (const std::string& line : logLines_)
            EXPECT_EQ(line.find(secret), std::string::npos) << "a log line shows a secret: " << line;
    if (!writablePath_.empty()) {
        // The error code form keeps a failed deletion from throwing out of teardown.
        std::error_code ec;
        std::filesystem::remove_all(writablePath_, ec);
    }
}

// Started at the first call and then reused for the rest of the test, so tests without network use
// do not pay for it.
FixtureServer& EngineTest::server() {
    if (!server_) {
        server_ = std::make_unique<FixtureServer>();
        setenv("ZARVEL_API_BASE", (server_->baseUrl() + "api/v1/").c_str(), 1);
        setenv("ZARVEL_SITE_ROOT", server_->baseUrl().c_str(), 1);
        // A configuration created earlier in the test would keep the old addresses; dropping it
        // makes the next use build one with the variables just set.
        ZVServerConfig::destroyInstance();
    }
    return *server_;
}

void EngineTest::settleHttp(double maxSeconds) {
    HttpClient* client = HttpClient::getInstance();
    // Held replies count as progress here: wait for the client to finish or time out every transfer.
    client->waitUntilQuiet(maxSeconds);
    // One frame after the wait gives the main loop a chance to handle what the finished transfers
    // left for it.
    stepFrame();
}

SettingsStore& EngineTest::settings() { return *SettingsStore::getInstance(); }

int EngineTest::flushCount() { return static_cast<int>(settings().flushCount()); }

void EngineTest::restartStore() {
    SettingsStore::destroyInstance();
    SettingsStore::getInstance();
}

namespace {
// Stands in for the game's delegate in tests that have none.
struct HarnessApplication : Application {
    bool applicationDidFinishLaunching() override { return true; }
};
}  // namespace

void EngineTest::enterBackground() {
    if (Application* app = Application::getInstance()) {
        app->enterBackground();
        return;
    }
    HarnessApplication app;
    app.enterBackground();
}

void EngineTest::enterForeground() {
    if (Application* app = Application::getInstance()) {
        app->enterForeground();
        return;
    }
    HarnessApplication app;
    app.enterForeground();
}

bool EngineTest::isScheduled(const Ref* target, const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, target);
}

void EngineTest::registerSecret(const std::string& text) {
    // An empty text is found in every string, so keeping it would make each log line count as a
    // leak.
    if (!text.empty()) secrets_.push_back(text);
}

void EngineTest::addBeforeStepHook(std::function<void()> hook) { beforeStep_.push_back(std::move(hook)); }

// The clock moves before the main loop, so code run in the frame already sees the new time. Hooks
// run before both, in the order they were added.
void EngineTest::stepFrame() {
    for (auto& hook : beforeStep_) hook();
    clock_.advance(kFrame);
    Director::getInstance()->mainLoop(kFrame);
}

void EngineTest::stepFrames(int n) {
    for (int i = 0; i < n; ++i) stepFrame();
}

void EngineTest::advance(double seconds) { stepFrames(static_cast<int>(std::lround(seconds * 60.0))); }

// A predicate that already holds costs no frame. The last call after the loop covers a change made
// by the final step, so the default five seconds allow 300 steps and 301 checks.
bool EngineTest::runUntil(const std::function<bool()>& pred, double maxSeconds) {
    int frames = static_cast<int>(std::lround(maxSeconds * 60.0));
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        stepFrame();
    }
    return pred();
}

// Pushing keeps the scene that already runs on the stack beneath the new one. The step lets the
// director run a frame with the change before the test looks at it.
void EngineTest::runScene(Scene* scene) {
    Director* d = Director::getInstance();
    if (d->getRunningScene()) d->pushScene(scene);
    else d->runWithScene(scene);
    stepFrame();
}

Scene* EngineTest::runningScene() const { return Director::getInstance()->getRunningScene(); }

std::vector<Scene*> EngineTest::sceneStack() const {
    std::vector<Scene*> out;
    Director* d = Director::getInstance();
    for (int i = 0; i < d->sceneCount(); ++i) out.push_back(d->sceneAt(i));
    return out;
}

// Uses its own stack in place of recursion. A false from visit ends the whole walk and not just
// that branch. The children are read after the visit, so visit must not destroy the node it is
// given.
void EngineTest::walk(Node* node, const std::function<bool(Node*)>& visit) {
    if (!node) return;
    // Pre-order in child order; visit returns false to stop.
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!visit(n)) return;
        const auto& kids = n->getChildren();
        // Pushed in reverse so the first child is popped first: with children A and B, and C under
        // A, the order is A, C, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
}

// Searches all depths and returns the first match in walk order. The parent itself is left out
// even when it has the tag, and a null parent gives null.
Node* EngineTest::findByTag(Node* parent, int tag) const {
    Node* found = nullptr;
    walk(parent, [&](Node* n) {
        if (n != parent && n->getTag() == tag) found = n;
        return found == nullptr;
    });
    return found;
}

// Follows direct children only, one tag for each level: {1, 7} is the child tagged 7 of the
// scene's child tagged 1. A broken step gives null, and an empty list gives the scene itself.
Node* EngineTest::findByTagPath(std::initializer_list<int> tags) const {
    Node* n = runningScene();
    for (int tag : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(tag);
    }
    return n;
}

Node* EngineTest::findTutorial(const std::string& path) const {
    Scene* s = runningScene();
    return s ? s->findByTutorialName(path) : nullptr;
}

// Turns the node's own rectangle, from its origin to its content size, into world coordinates. The
// node must not be null.
Rect EngineTest::worldBox(const Node* node) const {
    const Size& s = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
}

std::string EngineTest::dump() const {
    Scene* s = runningScene();
    DumpOptions options;
    options.labelSizes = false;
    return s ? s->dump(options) : std::string();
}

void EngineTest::expectDumpMatches(const std::string& goldenFile) const {
    std::string path = std::string(ZARVEL_SOURCE_DIR) + "/tests/golden/" + goldenFile;
    std::string actual = dump();
    const char* update = std::getenv("ZARVEL_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites the file. The function then returns without comparing, so an
    // update run accepts the current dump as it is.
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    // Binary mode on both sides keeps line endings unchanged, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << path << " (run with ZARVEL_UPDATE_GOLDEN=1)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), actual) << "dump differs from " << goldenFile;
}
