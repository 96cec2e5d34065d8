// The host program: boots the engine headless, runs a first scene for a few seconds of stepped frames
// and prints the scene dump.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "shell/ScreenRecorder.h"
#include "shell/Screenshot.h"

namespace zarvel {
const char* versionText();
}

using namespace engine;

int main(int argc, char** argv) {
    double seconds = 3.0;
    const char* screenshot = nullptr;
    const char* screens = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::strtod(argv[++i], nullptr);
            if (!(seconds >= 0 && seconds <= 3600)) {
                std::fprintf(stderr, "zarvel: --seconds wants 0..3600\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--screens") == 0 && i + 1 < argc) {
            screens = argv[++i];
        } else {
            std::fprintf(stderr, "usage: zarvel [--seconds N] [--screenshot FILE] [--screens DIR]\n");
            return 2;
        }
    }

    Director* director = Director::getInstance();
    director->setView(View::create("Zarvel", Size(750, 1334)));
    director->setAnimationInterval(1.0 / 60.0);

    Scene* scene = Scene::create();
    Size win = director->getWinSize();
    scene->addChild(ColorLayer::create(Color4B(20, 40, 80, 255)), -1, "background");
    Label* title = Label::createWithTTF(std::string("Zarvel ") + zarvel::versionText(), "fonts/ITCAvantGardeStd-Bold.otf", 48);
    title->setPosition(win.width / 2, win.height / 2);
    scene->addChild(title, 0, "title");
    director->runWithScene(scene);

    const float dt = 1.f / 60.f;
    long frames = static_cast<long>(seconds * 60.0 + 0.5);
    zarvel::ScreenRecorder recorder(screens ? screens : "");
    for (long i = 0; i < frames || i == 0; ++i) {
        director->mainLoop(dt);
        if (screens) recorder.afterStep();
    }

    std::fputs(director->getRunningScene()->dump().c_str(), stdout);
    if (screenshot && !zarvel::writeScreenshot(screenshot)) {
        Director::destroyInstance();
        return 1;
    }
    Director::destroyInstance();
    return 0;
}
