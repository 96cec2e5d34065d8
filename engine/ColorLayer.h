#pragma once

#include "engine/Layer.h"

namespace engine {

// A filled rectangle. Its opacity is its colour's alpha.
class ColorLayer : public Layer {
public:
    // Window size.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* kindName() const override { return "ColorLayer"; }

    Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }

protected:
    ColorLayer() = default;
    void dumpProperties(std::string& out, const DumpOptions& options) const override;
};

}  // namespace engine
