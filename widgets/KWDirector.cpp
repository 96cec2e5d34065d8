/*
 * Passes scene stack requests to the engine's director and ignores a null scene.
 */
#include "widgets/KWDirector.h"

#include "engine/Director.h"

engine::Scene* KWDirector::previousScene() { return engine::Director::getInstance()->previousScene(); }

void KWDirector::popScene(engine::Scene* scene) {
    if (scene) engine::Director::getInstance()->popToScene(scene);
}
