#pragma once

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace engine {

// Frames shown one after another, each for the same delay.
class Animation : public Ref {
public:
    static Animation* create(float delayPerFrame = 0.1f);
    ~Animation() override;
    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& textureName);
    void setDelayPerUnit(float seconds) { delay_ = seconds; }
    float getDelayPerUnit() const { return delay_; }
    // Puts the sprite's picture from before the animation back at its end.
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    Animation() = default;
    std::vector<SpriteFrame*> frames_;  // retained
    float delay_ = 0.1f;
    bool restore_ = false;
};

// Named animations, filled by code. Retains what it holds.
class Animations {
public:
    static void add(Animation* animation, const std::string& name);
    static Animation* get(const std::string& name);
    static void remove(const std::string& name);
    static void clear();
};

// Plays an animation once on a Sprite (other nodes are left alone).
class Animate : public IntervalAction {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_; }

private:
    Animation* animation_ = nullptr;  // retained
    int shown_ = -1;
    std::string originalTexture_;
    Rect originalRect_;
};

}  // namespace engine
