#pragma once

#include "engine/Node.h"

namespace engine {

// An empty window-sized node placed by its lower-left corner; base of many screens. Takes no touches.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* kindName() const override { return "Layer"; }

protected:
    Layer() = default;
};

}  // namespace engine
