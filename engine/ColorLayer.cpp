/*
 * Builds a layer of a given size, or of the window's size at creation, and stores its colour in
 * the node's own colour and opacity, where dumps read it back.
 */
#include "engine/ColorLayer.h"

#include <new>

#include "engine/Director.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return finishCreate(new (std::nothrow) ColorLayer(), [&](ColorLayer* l) { return l->initWithColor(color, width, height); });
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    // Color3B has no alpha, so the opacity carries it: (10,20,30,128) becomes colour (10,20,30)
    // with opacity 128.
    setColor(Color3B(color));
    setOpacity(color.a);
    return true;
}

void ColorLayer::dumpProperties(std::string& out, const DumpOptions&) const {
    const Color3B& c = getColor();
    out += " color=(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(getOpacity()) + ")";
}

}  // namespace engine
