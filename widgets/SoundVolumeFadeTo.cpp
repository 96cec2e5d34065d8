/*
 * Interpolates a sound's volume in a straight line from the level it has when the action starts to
 * the target level.
 */
#include "widgets/SoundVolumeFadeTo.h"

#include <new>

#include "engine/AudioEngine.h"

SoundVolumeFadeTo* SoundVolumeFadeTo::create(int audioId, float duration, float volume) {
    return engine::finishCreate(new (std::nothrow) SoundVolumeFadeTo(), [&](SoundVolumeFadeTo* a) {
        return a->initWithDuration(audioId, duration, volume);
    });
}

bool SoundVolumeFadeTo::initWithDuration(int audioId, float duration, float volume) {
    IntervalAction::initWithDuration(duration);
    audioId_ = audioId;
    targetVolume_ = volume;
    return true;
}

SoundVolumeFadeTo* SoundVolumeFadeTo::clone() const { return create(audioId_, getDuration(), targetVolume_); }

void SoundVolumeFadeTo::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    // Read here and not at creation, so a fade queued behind others starts from the level they
    // left.
    startVolume_ = engine::AudioEngine::getVolume(audioId_);
}

void SoundVolumeFadeTo::update(float t) {
    // From 0.7 to 0.1, t = 0.5 gives 0.7 - 0.6 * 0.5 = 0.4.
    engine::AudioEngine::setVolume(audioId_, startVolume_ + (targetVolume_ - startVolume_) * t);
}
