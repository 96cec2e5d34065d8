// The host program. By default it boots the engine headless, runs a first scene for a few seconds of
// stepped frames and prints the scene dump. With --sign-in it signs in to the game server
// (ZARVEL_API_BASE), loads the catalogue and prints what it loaded. --screenshot writes the running
// scene at the end as a PNG; --screens writes a picture of each screen reached.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "data/ZVAppDataManager.h"
#include "data/ZVServerConfig.h"
#include "data/ZVSessionManager.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FreeTypeMeasurer.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "platform/ProcessZone.h"
#include "platform/Services.h"
#include "shell/ScreenRecorder.h"
#include "shell/Screenshot.h"

namespace zarvel {
const char* versionText();
}

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
// Each server exchange of the sign-in road must end within this much real time.
constexpr double kSignInLimitSeconds = 30.0;

struct Options {
    double seconds = 3.0;
    bool signIn = false;
    std::string username = "sample";
    std::string screenshot;  // the running scene at the end, when set
    std::string screens;     // a picture of each screen reached, when set
};

// Pictures of the screens the run reaches, when asked for.
std::unique_ptr<zarvel::ScreenRecorder> g_recorder;

// Resources come from "res/" beside the executable when it has one (an installed app), else from the
// source tree the program was built from.
void setUpResources() {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isDirectoryExist(files->getResourceRoot() + "res")) files->setResourceRoot(ZARVEL_SOURCE_DIR);
    files->setSearchPaths({"res/"});
    installFreeTypeMeasurer();
}

void bootDirector(const Options& options) {
    setUpResources();
    Director* director = Director::getInstance();
    director->setView(View::create("Zarvel", Size(750, 1334)));
    director->setAnimationInterval(1.0 / 60.0);
    if (!options.screens.empty()) g_recorder = std::make_unique<zarvel::ScreenRecorder>(options.screens);
}

void step() {
    Director::getInstance()->mainLoop(kFrame);
    if (g_recorder) g_recorder->afterStep();
}

void runTitleScene() {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Size win = director->getWinSize();
    scene->addChild(ColorLayer::create(Color4B(20, 40, 80, 255)), -1, "background");
    Label* title = Label::createWithTTF(std::string("Zarvel ") + zarvel::versionText(), "fonts/ITCAvantGardeStd-Bold.otf", 48);
    title->setPosition(win.width / 2, win.height / 2);
    scene->addChild(title, 0, "title");
    director->runWithScene(scene);
}

// Writes the screenshot when one was asked for and shuts the director down.
int finish(const Options& options, int rc) {
    if (!options.screenshot.empty() && !zarvel::writeScreenshot(options.screenshot)) rc = 1;
    g_recorder.reset();
    Director::destroyInstance();
    return rc;
}

int dumpScene(const Options& options) {
    bootDirector(options);
    runTitleScene();
    Director* director = Director::getInstance();
    long frames = static_cast<long>(options.seconds * 60.0 + 0.5);
    for (long i = 0; i < frames || i == 0; ++i) step();

    std::fputs(director->getRunningScene()->dump().c_str(), stdout);
    return finish(options, 0);
}

// Steps the director in real time until `done` holds or the time is up.
bool stepUntil(const std::function<bool()>& done, double maxSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        step();
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
    }
    return true;
}

// A private writable folder for this run: the session's stored sign-in goes there, not into the
// user's home, and goes away with the run.
struct RunFolder {
    std::string path;
    RunFolder() {
        char templ[] = "/tmp/zarvel-run-XXXXXX";
        if (char* dir = mkdtemp(templ)) path = std::string(dir) + "/";
    }
    ~RunFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

int signInAndLoad(const Options& options, double maxSeconds) {
    const char* password = std::getenv("ZARVEL_PASSWORD");
    if (password == nullptr || *password == '\0') {
        std::fprintf(stderr, "zarvel: --sign-in reads the password from ZARVEL_PASSWORD\n");
        return 2;
    }
    RunFolder folder;
    if (folder.path.empty()) {
        std::fprintf(stderr, "zarvel: no temporary folder\n");
        return 1;
    }
    platform::ProcessZone::setUp();
    // The server address may be set in the user's own writable folder; the run itself keeps its
    // state in the private folder.
    ZVServerConfig::getInstance()->load(FileUtils::getInstance()->getWritablePath());
    FileUtils::getInstance()->setWritablePath(folder.path);
    platform::Services::installDesktopDefaults(folder.path);
    bootDirector(options);
    runTitleScene();
    step();

    int rc = 1;
    {
        ZVSessionManager* session = ZVSessionManager::getInstance();
        session->username = options.username;
        session->password = password;
        bool answered = false, signedIn = false;
        session->login([&](bool ok, ZVSessionManager::LoginStatus) {
            answered = true;
            signedIn = ok;
        });
        if (!stepUntil([&] { return answered; }, maxSeconds)) {
            std::fprintf(stderr, "zarvel: no answer to the sign-in\n");
        } else if (!signedIn) {
            std::fprintf(stderr, "zarvel: sign-in refused or failed\n");
        } else {
            std::printf("signed in as %s (user %s, BB$ %d)\n", session->username.c_str(), session->user_id.c_str(),
                        session->bb);
            ZVAppDataManager* catalogue = ZVAppDataManager::getInstance();
            bool loaded = false, ok = false;
            catalogue->updateFromServer([&](bool r) {
                loaded = true;
                ok = r;
            });
            if (!stepUntil([&] { return loaded; }, maxSeconds)) {
                std::fprintf(stderr, "zarvel: the catalogue did not load in time\n");
            } else if (!ok) {
                std::fprintf(stderr, "zarvel: the catalogue failed to load\n");
            } else {
                std::printf("categories: %zu\n", catalogue->categories.size());
                for (const ZVCategory& c : catalogue->categories)
                    std::printf("  %s %s\n", c.id.c_str(), c.description.c_str());
                std::printf("topics: %zu\n", catalogue->topics.size());
                std::map<std::string, int> kinds;
                for (const ZVGame& g : catalogue->games) {
                    const std::string kind = g.byob_type.empty() ? g.type + " " + g.game_style : "byob " + g.byob_type;
                    ++kinds[kind];
                }
                std::printf("games: %zu\n", catalogue->games.size());
                for (const auto& k : kinds) std::printf("  %s: %d\n", k.first.c_str(), k.second);
                rc = 0;
            }
        }
    }
    // Let the last transfers end before the singletons go.
    stepUntil([] { return HttpClient::getInstance()->undeliveredCount() == 0; }, 5.0);
    ZVAppDataManager::destroyInstance();
    ZVSessionManager::destroyInstance();
    HttpClient::getInstance()->shutdown();
    rc = finish(options, rc);
    HttpClient::destroyInstance();
    SettingsStore::destroyInstance();
    platform::Services::reset();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            options.seconds = std::strtod(argv[++i], nullptr);
            if (!(options.seconds >= 0 && options.seconds <= 3600)) {
                std::fprintf(stderr, "zarvel: --seconds wants 0..3600\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--sign-in") == 0) {
            options.signIn = true;
        } else if (std::strcmp(argv[i], "--user") == 0 && i + 1 < argc) {
            options.username = argv[++i];
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--screens") == 0 && i + 1 < argc) {
            options.screens = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: zarvel [--seconds N] [--screenshot FILE] [--screens DIR]\n"
                         "       zarvel --sign-in [--user NAME] [--screenshot FILE] [--screens DIR]\n"
                         "              (password in ZARVEL_PASSWORD)\n");
            return 2;
        }
    }
    if (options.signIn) return signInAndLoad(options, kSignInLimitSeconds);
    return dumpScene(options);
}
