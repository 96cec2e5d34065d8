/*
 * Holds two colours and a direction on top of a plain colour layer that init sizes to the window.
 * The setters change only these three values, not the base layer's colour, and dumpProperties()
 * writes them out as text.
 */
#include "engine/GradientLayer.h"

#include <new>

#include "engine/Director.h"

namespace engine {

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0.f, -1.f));
}

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    return finishCreate(new (std::nothrow) GradientLayer(), [&](GradientLayer* l) { return l->initWithColors(start, end, direction); });
}

bool GradientLayer::initWithColors(const Color4B& start, const Color4B& end, const Vec2& direction) {
    Size win = Director::getInstance()->getWinSize();
    // The base layer gets the start colour at full opacity; the real alphas stay in start_ and
    // end_.
    if (!ColorLayer::initWithColor(Color4B(start.r, start.g, start.b, 255), win.width, win.height)) return false;
    start_ = start;
    end_ = end;
    direction_ = direction;
    return true;
}

namespace {
std::string rgba(const Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}
}  // namespace

void GradientLayer::dumpProperties(std::string& out, const DumpOptions&) const {
    out += " start=" + rgba(start_) + " end=" + rgba(end_) + " vector=(" + dumpNumber(direction_.x) + "," +
           dumpNumber(direction_.y) + ")";
}

}  // namespace engine
