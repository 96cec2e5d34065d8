#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

// A picture by texture name, optionally a rect of it (pixels, origin top-left; zero = whole).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& textureName, const Rect& rect = Rect::ZERO);
    const std::string& getTextureName() const { return textureName_; }
    const Rect& getRect() const { return rect_; }

private:
    SpriteFrame() = default;
    std::string textureName_;
    Rect rect_;
};

// Named frames, filled by code only (no atlas files). Retains what it holds.
class SpriteFrames {
public:
    static void add(SpriteFrame* frame, const std::string& name);
    static SpriteFrame* getSpriteFrameByName(const std::string& name);
    static void remove(const std::string& name);
    static void clear();
};

}  // namespace engine
