#pragma once

#include "engine/ColorLayer.h"

namespace engine {

// A window-sized (or given size) gradient from the start colour to the end colour along a direction;
// the default direction (0, -1) runs from the top down.
class GradientLayer : public ColorLayer {
public:
    static GradientLayer* create(const Color4B& start, const Color4B& end);
    static GradientLayer* create(const Color4B& start, const Color4B& end, const Vec2& direction);
    bool initWithColors(const Color4B& start, const Color4B& end, const Vec2& direction);
    const char* kindName() const override { return "GradientLayer"; }

    void setStartColor(const Color3B& c) { start_.r = c.r; start_.g = c.g; start_.b = c.b; }
    void setEndColor(const Color3B& c) { end_.r = c.r; end_.g = c.g; end_.b = c.b; }
    void setStartOpacity(std::uint8_t o) { start_.a = o; }
    void setEndOpacity(std::uint8_t o) { end_.a = o; }
    Color3B getStartColor() const { return Color3B(start_); }
    Color3B getEndColor() const { return Color3B(end_); }
    std::uint8_t getStartOpacity() const { return start_.a; }
    std::uint8_t getEndOpacity() const { return end_.a; }
    void setVector(const Vec2& direction) { direction_ = direction; }
    const Vec2& getVector() const { return direction_; }

protected:
    GradientLayer() = default;
    void dumpProperties(std::string& out, const DumpOptions& options) const override;

private:
    Color4B start_;
    Color4B end_;
    Vec2 direction_{0.f, -1.f};
};

}  // namespace engine
