#pragma once

#include <string>

#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Ref.h"

// Ready-made animations: the gentle float ("fly") of any node and frame animations from
// numbered pictures or sprite frames.
class AnimationHelper : public engine::Ref {
public:
    static AnimationHelper* sharedAnimationHelper();

    // Up 20 points and back, rocking -5, +10, -5 degrees, forever; each half lasts n x 0.5 + 1 s.
    static engine::Action* getFlyAnimation(int n);
    // The same float with a smaller sway (-2, +4, -2 degrees), run on the node.
    static void applyFlyAnimation(engine::Node* node, int n);

    // Frames name + "0.png" ... name + (count - 1) + ".png", `delay` s each, played once; cached
    // under `name` when asked. Null when a picture cannot be loaded.
    static engine::Animation* animationWithFile(const std::string& name, int count, float delay, bool cache);
    // The same from named sprite frames; null when one of them is missing.
    static engine::Animation* animationWithFrame(const std::string& name, int count, float delay, bool cache);

private:
    AnimationHelper() = default;
};
