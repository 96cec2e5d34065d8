#pragma once

#include <functional>

#include "engine/Layer.h"

namespace engine {
class TouchListener;
}

// The busy overlay: a translucent black layer with a turning progress picture that swallows every
// touch while it exists. Only ZVApp::showLoadingScreen makes one (new + init), adds it to a parent
// (which then owns it) and fades it in and out.
class ZVWaitingLayer : public engine::Layer {
public:
    ZVWaitingLayer() = default;
    ~ZVWaitingLayer() override;

    // Builds the overlay; false only when the layer itself cannot be initialised.
    bool init() override;
    const char* kindName() const override { return "ZVWaitingLayer"; }
    void onExitTransitionDidStart() override;
    void onExit() override;

    // Called from the destructor, so whoever remembers the overlay can forget it.
    std::function<void()> onDestroyed;
    // Called when the overlay starts to leave the running scene (its scene is covered, replaced or
    // it is removed): its actions stop there, so whoever remembers it should let it go.
    std::function<void()> onLeaving;

protected:
    void _addEvents();

private:
    engine::TouchListener* touchListener_ = nullptr;  // held by the dispatcher
};
