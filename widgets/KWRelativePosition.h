#pragma once

#include <string>

#include "engine/Types.h"

namespace engine {
class Node;
}

// A layout rule read from two mode names, horizontal then vertical, joined by "|"; places a node's
// anchor point relative to its parent's content size. Built on the stack and used at once.
class KWRelativePosition {
public:
    enum Mode : int {
        absolutePositionFromParentBottomLeft = 1,
        absolutePositionFromParentTopRight = 2,
        absolutePositionFromParentCentre = 4,
        proportionalPositionOfParentSize = 8,
        unknownPosition = 9,  // read as bottom-left
    };

    explicit KWRelativePosition(const std::string& text);

    // A node without a parent keeps its position. Returns the node.
    engine::Node* applyToNode(engine::Node* node, const engine::Vec2& value) const;

    int getXMode() const { return xMode_; }
    int getYMode() const { return yMode_; }

private:
    static int modeFromName(const std::string& name);
    static float place(int mode, float parentSize, float value);

    int xMode_ = unknownPosition;
    int yMode_ = unknownPosition;
};
