/*
 * Builds autoreleased frames and keeps named ones in a single process-wide map, where they stay
 * until replaced, removed or cleared.
 */
#include "engine/SpriteFrame.h"

#include <map>
#include <new>

namespace engine {

namespace {
// A function-local static is built on first use, so it is ready whenever a caller needs it.
std::map<std::string, RefPtr<SpriteFrame>>& frames() {
    static std::map<std::string, RefPtr<SpriteFrame>> all;
    return all;
}
}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& textureName, const Rect& rect) {
    auto* f = new (std::nothrow) SpriteFrame();
    if (!f) return nullptr;
    f->textureName_ = textureName;
    f->rect_ = rect;
    f->autorelease();
    return f;
}

void SpriteFrames::add(SpriteFrame* frame, const std::string& name) {
    // Reusing a name drops the map's reference to the earlier frame.
    if (frame) frames()[name] = RefPtr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrames::getSpriteFrameByName(const std::string& name) {
    auto it = frames().find(name);
    return it == frames().end() ? nullptr : it->second.get();
}

void SpriteFrames::remove(const std::string& name) { frames().erase(name); }

void SpriteFrames::clear() { frames().clear(); }

}  // namespace engine
