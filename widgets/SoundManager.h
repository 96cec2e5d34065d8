#pragma once

#include <string>

#include "engine/Ref.h"

namespace engine {
class Node;
}

// How replaceBackgroundSoundWithEffect switches music: 0 at once, any other value with a fade.
enum SoundManagerEffect : int {
    SoundManagerEffectNone = 0,
    SoundManagerEffectFade = 1,
};

// Plays the game's sound effects at the stored effect volume and keeps one looping background
// music alive. The singleton lives for the process (destroyInstance is for tests).
class SoundManager : public engine::Ref {
public:
    static constexpr const char* kBackgroundVolumeKey = "SoundManagerBackgroundVolume";
    static constexpr const char* kEffectVolumeKey = "SoundManagerEffectVolume";
    static constexpr float kDefaultBackgroundVolume = 0.1f;
    static constexpr float kDefaultEffectVolume = 0.7f;
    static constexpr float kWatchdogInterval = 0.5f;
    static constexpr float kFadeDuration = 0.7f;

    // Made on first use; starts the 0.5 s music watchdog on the director's scheduler.
    static SoundManager* getInstance();
    static void destroyInstance();

    // The audio id, or -1 when the sound could not start.
    int playEffect(const std::string& file, bool loop = false);
    // Does not stop music already playing.
    void playBackgroundSound(const std::string& file);
    // The file stays remembered; the watchdog leaves stopped music alone.
    void stopBackgroundSound();
    // `node` runs the fade and must be given for a fade; it is not retained beyond its actions.
    void replaceBackgroundSoundWithEffect(const std::string& file, SoundManagerEffect effect, engine::Node* node);
    void setBgVolume(float volume);
    void setEffectVolume(float volume);
    float getDuration(int audioId) const;
    // The watchdog step: music that should play but does not is restarted from its beginning.
    void checkSoundBg(float dt);

    int getMusicId() const { return musicId_; }
    const std::string& getMusicFile() const { return musicFile_; }

    ~SoundManager() override;

private:
    SoundManager() = default;
    void schedule();
    static float backgroundVolume();
    static float effectVolume();

    int musicId_ = -1;
    std::string musicFile_;
};
