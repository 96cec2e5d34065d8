/*
 * Builds the floating action and frame animations. Both fly methods share one builder and differ
 * in sway; both frame loaders share one naming scheme and return null at the first missing frame,
 * before anything reaches the Animations cache.
 */
#include "widgets/AnimationHelper.h"

#include "engine/CompositeActions.h"
#include "engine/Easing.h"
#include "engine/IntervalActions.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

// With n = 2, t is 2 s: the moves take 2 + 2 s and the turns 1 + 2 + 1 s, so both sequences end
// together after 4 s. Each sums to zero, so repeating does not drift.
Action* fly(int n, float sway) {
    const float t = n * 0.5f + 1.f;
    auto* move = Sequence::create({Eased::create(MoveBy::create(t, Vec2(0, 20)), Easing::SineInOut),
                                   Eased::create(MoveBy::create(t, Vec2(0, -20)), Easing::SineInOut)});
    // The outer quarter swings are fastest at the upright position and the easing slows at both
    // extremes, so the loop restarts without a jerk.
    auto* rock = Sequence::create({Eased::create(RotateBy::create(t / 2, -sway), Easing::SineOut),
                                   Eased::create(RotateBy::create(t, 2 * sway), Easing::SineInOut),
                                   Eased::create(RotateBy::create(t / 2, -sway), Easing::SineIn)});
    return RepeatForever::create(Parallel::create({move, rock}));
}

std::string frameName(const std::string& name, int i) { return name + std::to_string(i) + ".png"; }

}  // namespace

AnimationHelper* AnimationHelper::sharedAnimationHelper() {
    static AnimationHelper* shared = new AnimationHelper();
    return shared;
}

Action* AnimationHelper::getFlyAnimation(int n) { return fly(n, 5.f); }

void AnimationHelper::applyFlyAnimation(Node* node, int n) {
    if (node) node->runAction(fly(n, 2.f));
}

Animation* AnimationHelper::animationWithFile(const std::string& name, int count, float delay, bool cache) {
    Animation* animation = Animation::create(delay);
    for (int i = 0; i < count; ++i) {
        const std::string file = frameName(name, i);
        // Loading the picture first reveals a failure before the frame is added.
        if (!TextureCache::getInstance()->addImage(file)) return nullptr;
        animation->addSpriteFrameWithFile(file);
    }
    if (cache) Animations::add(animation, name);
    return animation;
}

Animation* AnimationHelper::animationWithFrame(const std::string& name, int count, float delay, bool cache) {
    Animation* animation = Animation::create(delay);
    for (int i = 0; i < count; ++i) {
        SpriteFrame* frame = SpriteFrames::getSpriteFrameByName(frameName(name, i));
        if (!frame) return nullptr;
        animation->addSpriteFrame(frame);
    }
    if (cache) Animations::add(animation, name);
    return animation;
}
