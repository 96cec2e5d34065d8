/*
 * Starts and stops sounds through AudioEngine, reading the stored volume each time one starts.
 * musicId_ and musicFile_ describe the current background music, and the watchdog step reads both:
 * an id of -1 means there is nothing to keep alive. A switch with a fade leaves the old pair in
 * place until its last action, so the watchdog goes on watching the old music meanwhile.
 */
#include "widgets/SoundManager.h"

#include <new>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/SettingsStore.h"
#include "widgets/SoundVolumeFadeTo.h"

using engine::AudioEngine;

namespace {

SoundManager* instance = nullptr;
const char* const kWatchdogKey = "checkSoundBg";

}  // namespace

SoundManager* SoundManager::getInstance() {
    if (!instance) {
        instance = new (std::nothrow) SoundManager();
        if (!instance) return nullptr;
        instance->schedule();
    }
    return instance;
}

void SoundManager::destroyInstance() {
    if (!instance) return;
    SoundManager* dying = instance;
    // Cleared before the release, so a getInstance call during destruction makes a new manager
    // instead of returning the dying one.
    instance = nullptr;
    dying->release();
}

void SoundManager::schedule() {
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { checkSoundBg(dt); }, this, kWatchdogInterval, engine::Scheduler::REPEAT_FOREVER, 0.f,
        false, kWatchdogKey);
}

// The scheduler forgets a dying target through the engine's destroyed-Ref hook, which ends the
// watchdog without reaching for a director that may already be gone.
SoundManager::~SoundManager() = default;

float SoundManager::backgroundVolume() {
    return engine::SettingsStore::getInstance()->getFloat(kBackgroundVolumeKey, kDefaultBackgroundVolume);
}

float SoundManager::effectVolume() {
    return engine::SettingsStore::getInstance()->getFloat(kEffectVolumeKey, kDefaultEffectVolume);
}

int SoundManager::playEffect(const std::string& file, bool loop) {
    return AudioEngine::play2d(file, loop, effectVolume());
}

void SoundManager::playBackgroundSound(const std::string& file) {
    musicId_ = AudioEngine::play2d(file, true, backgroundVolume());
    musicFile_ = file;
}

void SoundManager::stopBackgroundSound() {
    if (musicId_ != -1) AudioEngine::stop(musicId_);
    musicId_ = -1;
}

void SoundManager::replaceBackgroundSoundWithEffect(const std::string& file, SoundManagerEffect effect,
                                                    engine::Node* node) {
    // The request is dropped only while that very file is playing. A file that has stopped is
    // started again, which the watchdog relies on.
    if (file == musicFile_ && musicId_ != -1 && AudioEngine::getState(musicId_) == AudioEngine::AudioState::Playing)
        return;
    const float volume = backgroundVolume();
    if (effect == SoundManagerEffectNone) {
        if (musicId_ != -1) AudioEngine::stop(musicId_);
        musicId_ = AudioEngine::play2d(file, true, volume);
        musicFile_ = file;
        return;
    }
    if (!node) return;

    std::vector<engine::FiniteTimeAction*> steps;
    if (musicId_ != -1) steps.push_back(SoundVolumeFadeTo::create(musicId_, kFadeDuration, volume));
    // The new music waits paused and silent until the fades are over.
    const int newId = AudioEngine::play2d(file, true, volume);
    AudioEngine::pause(newId);
    AudioEngine::setVolume(newId, 0.f);
    // With old music there are two fades of 0.7 s, so the swap below comes after 1.4 s; without it
    // there is one, and the swap comes after 0.7 s.
    steps.push_back(SoundVolumeFadeTo::create(newId, kFadeDuration, volume));
    // Captures copies of the id and the file name, because this runs after the function has
    // returned. It stops whatever musicId_ names at that moment, which may differ from what played
    // when the switch was asked for.
    steps.push_back(engine::CallFunction::create([newId, file]() {
        SoundManager* manager = SoundManager::getInstance();
        if (manager->musicId_ != -1) AudioEngine::stop(manager->musicId_);
        AudioEngine::resume(newId);
        manager->musicId_ = newId;
        manager->musicFile_ = file;
    }));
    node->runAction(engine::Sequence::create(steps));
}

void SoundManager::setBgVolume(float volume) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setFloat(kBackgroundVolumeKey, volume);
    store->flush();
    // Music follows the new volume at once. setEffectVolume has no such step, so effects already
    // sounding keep the volume they started with.
    if (musicId_ != -1 && !musicFile_.empty()) AudioEngine::setVolume(musicId_, volume);
}

void SoundManager::setEffectVolume(float volume) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setFloat(kEffectVolumeKey, volume);
    store->flush();
}

float SoundManager::getDuration(int audioId) const { return AudioEngine::getDuration(audioId); }

void SoundManager::checkSoundBg(float) {
    if (musicId_ == -1 || musicFile_.empty()) return;
    if (AudioEngine::getState(musicId_) == AudioEngine::AudioState::Playing) return;
    // A switch without a fade needs no node. The file argument is then a reference to musicFile_
    // itself, and assigning the string to itself leaves it intact.
    replaceBackgroundSoundWithEffect(musicFile_, SoundManagerEffectNone, nullptr);
}
