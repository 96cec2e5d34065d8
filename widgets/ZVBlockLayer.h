#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/TouchListener.h"

// An empty layer that swallows every touch at fixed priority -1 while a dialog or request runs;
// only listeners below -1 (buttons after setWithPriority, at -2) still get touches first.
// Owned by the tree. The listener is owned by the layer: it blocks only while the layer is in the
// running scene and goes with the layer's cleanup.
class ZVBlockLayer : public engine::Layer {
public:
    static ZVBlockLayer* create();
    bool init() override;
    const char* kindName() const override { return "ZVBlockLayer"; }

protected:
    ZVBlockLayer() = default;

private:
    engine::RefPtr<engine::TouchListener> listener_;
};
