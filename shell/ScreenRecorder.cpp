/*
 * Turns each newly settled running scene into one numbered picture, leaving the drawing and file
 * writing to writeScreenshot.
 */
#include "shell/ScreenRecorder.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "shell/Screenshot.h"

namespace zarvel {

void ScreenRecorder::afterStep() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene || scene == lastScene_ || director->isInTransition()) return;
    lastScene_ = scene;
    char name[32];
    std::snprintf(name, sizeof name, "%02d-", written_ + 1);
    const std::string path = folder_ + "/" + name + scene->kindName() + ".png";
    // The number advances only on success, so a failed write leaves "01-" for the next screen; the
    // failed scene is not retried while it stays current.
    if (writeScreenshot(path)) ++written_;
}

}  // namespace zarvel
