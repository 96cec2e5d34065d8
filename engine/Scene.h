#pragma once

#include "engine/Node.h"

namespace engine {

// The root of a screen. Window-sized, placed by its lower-left corner. Scenes on the stack are
// retained by the director.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* kindName() const override { return "Scene"; }

    // True from the start of the transition that brings this scene in until its end; children
    // added meanwhile get onEnterTransitionDidFinish with the rest of the scene.
    bool isInEnterTransition() const { return inEnterTransition_; }
    void setInEnterTransition(bool on) { inEnterTransition_ = on; }

protected:
    Scene() = default;

private:
    bool inEnterTransition_ = false;
};

}  // namespace engine
