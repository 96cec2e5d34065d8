#pragma once

#include <vector>

#include "engine/ColorLayer.h"
#include "engine/MultiTouchListener.h"
#include "engine/Touch.h"

namespace engine {
class Event;
}

// A transparent layer dragged with one finger (gliding a little after release) and pinch-zoomed
// with two, within a scale range and a rectangle that bounds its position.
class PanZoomLayer : public engine::ColorLayer {
public:
    static PanZoomLayer* create();
    ~PanZoomLayer() override;
    bool init() override;

    using engine::ColorLayer::setPosition;
    // Clamped to the pan bounds.
    void setPosition(const engine::Vec2& position) override;
    virtual engine::Rect gettouchRect() const { return touchRect_; }
    virtual void settouchRect(const engine::Rect& rect) { touchRect_ = rect; }
    virtual float getMaxScale() const { return maxScale_; }
    virtual void setMaxScale(float s) { maxScale_ = s; }
    virtual float getMinScale() const { return minScale_; }
    virtual void setMinScale(float s) { minScale_ = s; }
    virtual float getProductFactor() const { return productFactor_; }
    virtual void setProductFactor(float f) { productFactor_ = f; }

    // Clamped to [minimum, maximum] (the maximum wins when they cross); the bounds then apply again.
    void setScale(float scale) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // A cancelled finger is let go like a lifted one, so it cannot pin the layer in zoom mode.
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

    // The zero rectangle means unbounded.
    void SetPanBoundsRect(const engine::Rect& rect) { panBounds_ = rect; }
    void Holding() { holding_ = true; }
    void UnHolding() { holding_ = false; }

    std::size_t heldTouchCount() const { return touches_.size(); }
    double getGlideSpeed() const { return accelerationFactor_; }

protected:
    PanZoomLayer() = default;

private:
    void releaseTouches();
    bool inTouchRect(const engine::Vec2& p) const { return touchRect_.containsPoint(p); }

    std::vector<engine::RefPtr<engine::Touch>> touches_;
    engine::Vec2 glideDirection_;
    engine::Vec2 lastMove_;
    double accelerationFactor_ = 0;
    engine::Rect panBounds_;
    bool holding_ = false;
    engine::Rect touchRect_;
    float maxScale_ = 8.0f;
    float minScale_ = 0.1f;
    float productFactor_ = 55.0f;
    engine::RefPtr<engine::MultiTouchListener> listener_;
};
