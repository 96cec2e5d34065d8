#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/ZVFaq.h"

namespace engine {
class Node;
}
class ZVWaitingLayer;

// App-wide services: the busy overlay over a screen, the tutorial switch and the FAQ list.
// A singleton created on first use; main thread only.
class ZVApp {
public:
    static ZVApp* getInstance();
    static void destroyInstance();

    // Shows (fading in) or hides (fading out, then removing) the one busy overlay. `parent` owns
    // the overlay; null means the running scene. A show while it fades out fades it back in.
    void showLoadingScreen(bool show, engine::Node* parent = nullptr);

    void setTutorialEnable(bool enable);
    // The first question on a fresh installation turns tutorials on.
    bool isTutorialEnabled();

    // Downloads the FAQ list anew; `callback` (may be empty) gets true when the list was replaced.
    void reloadFaqs(std::function<void(bool)> callback);

    // Asks the top bar to re-read the balance and the score.
    void updateScoreAndBB();

    // The overlay shown or fading out, or null. Not owned: forgotten when it is destroyed.
    ZVWaitingLayer* loadingLayer = nullptr;
    std::vector<ZVFaq> faqs;

    static ZVApp* _appManager;

private:
    ZVApp();
    ~ZVApp();
    // Runs the fade-out of the remembered overlay, then removes it and forgets it.
    void fadeOutAndRemove();

    bool fadingOut_ = false;
    // Replies hold it weakly, so a reply after destroyInstance() touches nothing.
    std::shared_ptr<ZVApp*> alive_;
};
