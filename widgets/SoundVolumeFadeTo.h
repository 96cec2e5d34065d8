#pragma once

#include "engine/Action.h"

// Moves one sound's volume to a target over time; runs on any node, which it leaves untouched.
class SoundVolumeFadeTo : public engine::IntervalAction {
public:
    // Autoreleased.
    static SoundVolumeFadeTo* create(int audioId, float duration, float volume);
    bool initWithDuration(int audioId, float duration, float volume);

    SoundVolumeFadeTo* clone() const override;
    // No reverse: the volume the sound had before is not known until the fade starts.
    SoundVolumeFadeTo* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    SoundVolumeFadeTo() = default;

    int audioId_ = -1;
    float targetVolume_ = 0.f;
    float startVolume_ = 0.f;
};
