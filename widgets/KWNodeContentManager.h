#pragma once

#include <algorithm>

#include "engine/Node.h"
#include "engine/Ref.h"

// Scales a node into a target box by a content mode. Callers build one per use (new, then
// autorelease); the target is kept in whole points.
class KWNodeContentManager : public engine::Ref {
public:
    enum ContentMode : int {
        ContentModeStretch = 0,
        ContentModeFill = 1,
        ContentModeFit = 2,
        ContentModeFitHeight = 3,
        ContentModeFitWidth = 4,
    };

    KWNodeContentManager(ContentMode mode, int width, int height) : mode_(mode), width_(width), height_(height) {}
    ~KWNodeContentManager() override = default;

    virtual ContentMode getContentMode() const { return mode_; }
    virtual void setContentMode(ContentMode mode) { mode_ = mode; }
    int getTargetWidth() const { return width_; }
    int getTargetHeight() const { return height_; }

    // Null gives null. A node with a zero side (a picture not loaded yet) is left unscaled: there
    // is no ratio to take.
    template <typename T>
    T* applyToNode(T* node) const {
        if (!node) return nullptr;
        const engine::Size& size = node->getContentSize();
        if (size.width <= 0.f || size.height <= 0.f) return node;
        const float sx = static_cast<float>(width_) / size.width;
        const float sy = static_cast<float>(height_) / size.height;
        switch (mode_) {
            case ContentModeStretch:
                node->setScaleX(sx);
                node->setScaleY(sy);
                break;
            case ContentModeFill: node->setScale(std::max(sx, sy)); break;
            case ContentModeFit: node->setScale(std::min(sx, sy)); break;
            case ContentModeFitHeight: node->setScale(sy); break;
            case ContentModeFitWidth: node->setScale(sx); break;
            default: break;
        }
        return node;
    }

private:
    ContentMode mode_;
    int width_;
    int height_;
};
