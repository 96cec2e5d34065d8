/*
 * Turns a pair of mode names and a value into a node's position inside its parent: the constructor
 * settles one mode per axis, and applyToNode runs each coordinate through place with the parent's
 * size on that axis.
 */
#include "widgets/KWRelativePosition.h"

#include <algorithm>

#include "engine/Node.h"

KWRelativePosition::KWRelativePosition(const std::string& text) {
    // Only spaces are dropped; without a bar one name serves both axes.
    std::string compact = text;
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
    const std::size_t bar = compact.find('|');
    if (bar == std::string::npos) {
        xMode_ = yMode_ = modeFromName(compact);
    } else {
        xMode_ = modeFromName(compact.substr(0, bar));
        yMode_ = modeFromName(compact.substr(bar + 1));
    }
}

int KWRelativePosition::modeFromName(const std::string& name) {
    if (name == "absolutePositionFromParentBottomLeft") return absolutePositionFromParentBottomLeft;
    if (name == "absolutePositionFromParentTopRight") return absolutePositionFromParentTopRight;
    if (name == "absolutePositionFromParentCentre") return absolutePositionFromParentCentre;
    if (name == "proportionalPositionOfParentSize") return proportionalPositionOfParentSize;
    return unknownPosition;
}

// In a parent 200 wide, value 10 gives 190 from the top right, 110 from the centre and 20 as a
// percentage; bottom-left and unknown names give 10.
float KWRelativePosition::place(int mode, float size, float value) {
    switch (mode) {
        case absolutePositionFromParentTopRight: return size - value;
        case absolutePositionFromParentCentre: return size * 0.5f + value;
        case proportionalPositionOfParentSize: return size * value / 100.f;
        default: return value;
    }
}

engine::Node* KWRelativePosition::applyToNode(engine::Node* node, const engine::Vec2& value) const {
    if (!node || !node->getParent()) return node;
    const engine::Size& size = node->getParent()->getContentSize();
    node->setPosition(place(xMode_, size.width, value.x), place(yMode_, size.height, value.y));
    return node;
}
