// The host program. By default it boots the engine headless, runs a first scene for a few seconds of
// stepped frames and prints the scene dump. With --sign-in it signs in to the game server
// (ZARVEL_API_BASE), loads the catalogue and prints what it loaded.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "data/ZVAppDataManager.h"
#include "data/ZVSessionManager.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "platform/ProcessZone.h"
#include "platform/Services.h"

namespace zarvel {
const char* versionText();
}

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
// Each server exchange of the sign-in road must end within this much real time.
constexpr double kSignInLimitSeconds = 30.0;

void bootDirector() {
    Director* director = Director::getInstance();
    director->setView(View::create("Zarvel", Size(750, 1334)));
    director->setAnimationInterval(1.0 / 60.0);
}

int dumpScene(double seconds) {
    bootDirector();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Size win = director->getWinSize();
    scene->addChild(ColorLayer::create(Color4B(20, 40, 80, 255)), -1, "background");
    Label* title = Label::createWithTTF(std::string("Zarvel ") + zarvel::versionText(), "fonts/ITCAvantGardeStd-Bold.otf", 48);
    title->setPosition(win.width / 2, win.height / 2);
    scene->addChild(title, 0, "title");
    director->runWithScene(scene);

    long frames = static_cast<long>(seconds * 60.0 + 0.5);
    for (long i = 0; i < frames || i == 0; ++i) director->mainLoop(kFrame);

    std::fputs(director->getRunningScene()->dump().c_str(), stdout);
    Director::destroyInstance();
    return 0;
}

// Steps the director in real time until `done` holds or the time is up.
bool stepUntil(const std::function<bool()>& done, double maxSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    Director* director = Director::getInstance();
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        director->mainLoop(kFrame);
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

int signInAndLoad(const std::string& username, double maxSeconds) {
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
    FileUtils::getInstance()->setWritablePath(folder.path);
    platform::Services::installDesktopDefaults(folder.path);
    bootDirector();

    int rc = 1;
    {
        ZVSessionManager* session = ZVSessionManager::getInstance();
        session->username = username;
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
    Director::destroyInstance();
    HttpClient::destroyInstance();
    SettingsStore::destroyInstance();
    platform::Services::reset();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3.0;
    bool signIn = false;
    std::string username = "sample";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::strtod(argv[++i], nullptr);
            if (!(seconds >= 0 && seconds <= 3600)) {
                std::fprintf(stderr, "zarvel: --seconds wants 0..3600\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--sign-in") == 0) {
            signIn = true;
        } else if (std::strcmp(argv[i], "--user") == 0 && i + 1 < argc) {
            username = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: zarvel [--seconds N]\n"
                         "       zarvel --sign-in [--user NAME]   (password in ZARVEL_PASSWORD)\n");
            return 2;
        }
    }
    if (signIn) return signInAndLoad(username, kSignInLimitSeconds);
    return dumpScene(seconds);
}
