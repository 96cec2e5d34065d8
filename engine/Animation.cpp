/*
 * Animate maps the progress of an interval to a frame index and shows that frame on a Sprite.
 * Animation supplies the frames and their common delay, and Animations finds shared ones by name.
 * Animate takes its duration from the Animation at creation but reads the frames on each update,
 * so a frame added in between squeezes the others into the old duration.
 */
#include "engine/Animation.h"

#include <cmath>
#include <map>
#include <new>

#include "engine/Sprite.h"

namespace engine {

Animation* Animation::create(float delayPerFrame) {
    auto* a = new (std::nothrow) Animation();
    if (!a) return nullptr;
    a->delay_ = delayPerFrame;
    a->autorelease();
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& textureName) {
    addSpriteFrame(SpriteFrame::create(textureName));
}

namespace {
// A static inside the function is built on first use, so code running during static initialization
// can already register animations.
std::map<std::string, RefPtr<Animation>>& animations() {
    static std::map<std::string, RefPtr<Animation>> all;
    return all;
}
}  // namespace

void Animations::add(Animation* animation, const std::string& name) {
    if (animation) animations()[name] = RefPtr<Animation>(animation);
}

Animation* Animations::get(const std::string& name) {
    auto it = animations().find(name);
    return it == animations().end() ? nullptr : it->second.get();
}

void Animations::remove(const std::string& name) { animations().erase(name); }

void Animations::clear() { animations().clear(); }

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new (std::nothrow) Animate();
    if (!a) return nullptr;
    animation->retain();
    a->animation_ = animation;
    a->initWithDuration(animation->getDuration());
    a->autorelease();
    return a;
}

Animate::~Animate() { animation_->release(); }

Animate* Animate::clone() const { return create(animation_); }

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // No index equals -1, so the first update sets a texture even for frame 0.
    shown_ = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        originalTexture_ = sprite->getTextureName();
        originalRect_ = sprite->getTextureRect();
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const int n = static_cast<int>(frames.size());
    // The small addend absorbs float rounding: with 10 frames, t = 0.7f gives about 6.9999999,
    // which would floor to 6 but now gives 7.
    int index = static_cast<int>(std::floor(double(t) * n + 1e-6));
    // At t = 1 the product equals n, one past the last frame.
    if (index >= n) index = n - 1;
    if (index < 0) index = 0;
    if (index == shown_) return;
    shown_ = index;
    SpriteFrame* frame = frames[static_cast<std::size_t>(index)];
    // The frame's rect is applied only after its texture was accepted, and a rect of zero size
    // leaves the sprite's rect as setTexture left it.
    if (sprite->setTexture(frame->getTextureName()) && frame->getRect().size != Size::ZERO) {
        sprite->setTextureRect(frame->getRect());
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_->getRestoreOriginalFrame() && !originalTexture_.empty()) {
        sprite->setTexture(originalTexture_);
        sprite->setTextureRect(originalRect_);
    }
    IntervalAction::stop();
}

}  // namespace engine
