#pragma once

namespace engine {
class Scene;
}

// The director operations of the toolkit, over the engine's one director.
class KWDirector {
public:
    // The scene below the running one, or null when the stack holds one scene or none.
    static engine::Scene* previousScene();
    // Pops back to `scene`, ending every scene above it; a scene not on the stack changes nothing
    // (it could not be shown without being owned by the stack).
    static void popScene(engine::Scene* scene);
};
