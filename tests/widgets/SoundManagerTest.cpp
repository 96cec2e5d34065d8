/*
 * Drives the sound manager and checks, from the audio engine's play log and sound states, what it
 * really started. A test starts sounds through the manager, moves time forward so that the
 * watchdog and the volume fades can act, then compares ids, states and volumes; an unchanged log
 * count shows that nothing was started again. The manager is a singleton, so SetUp drops an old
 * one and makes a new one once a scene is running, and TearDown destroys it.
 */
#include <string>

#include "engine/AudioEngine.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "tests/support/EngineTest.h"
#include "widgets/SoundManager.h"
#include "widgets/SoundVolumeFadeTo.h"

using namespace engine;
using State = AudioEngine::AudioState;

namespace {

class SoundManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SoundManager::destroyInstance();  // one made by an earlier test belongs to its director
        runScene(Scene::create());
        sound = SoundManager::getInstance();
    }
    void TearDown() override {
        SoundManager::destroyInstance();
        EngineTest::TearDown();
    }
    std::size_t plays() const { return AudioEngine::playLog().size(); }
    // Needs at least one logged play, because back() on an empty log is undefined.
    const AudioEngine::PlayRecord& lastPlay() const { return AudioEngine::playLog().back(); }

    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, EffectsPlayAtTheStoredVolume) {
    const int id = sound->playEffect("click.mp3", false);
    ASSERT_NE(id, -1);
    EXPECT_EQ(lastPlay().file, "click.mp3");
    EXPECT_FALSE(lastPlay().loop);
    EXPECT_FLOAT_EQ(lastPlay().volume, 0.7f);
    EXPECT_NEAR(sound->getDuration(id), 0.12, 0.01);

    const int flushes = flushCount();
    sound->setEffectVolume(0.2f);
    // The flush count rises, so the new volume goes to the store at once and does not wait for a
    // later save.
    EXPECT_GT(flushCount(), flushes);
    EXPECT_FLOAT_EQ(settings().getFloat("SoundManagerEffectVolume"), 0.2f);
    // Already playing effects keep theirs.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.7f);
    sound->playEffect("bad.mp3", true);
    EXPECT_TRUE(lastPlay().loop);
    EXPECT_FLOAT_EQ(lastPlay().volume, 0.2f);

    // The stored value survives a restart of the store.
    restartStore();
    sound->playEffect("bonk.mp3");
    EXPECT_FLOAT_EQ(lastPlay().volume, 0.2f);
    EXPECT_EQ(sound->playEffect("no_such_sound.mp3"), -1);
}

TEST_F(SoundManagerTest, WatchdogIdlesWithoutMusicAndRestartsStoppedMusic) {
    advance(2.0);
    EXPECT_EQ(plays(), 0u);

    sound->playBackgroundSound("biggold.mp3");
    const int first = sound->getMusicId();
    ASSERT_NE(first, -1);
    EXPECT_TRUE(lastPlay().loop);
    EXPECT_FLOAT_EQ(lastPlay().volume, 0.1f);
    advance(2.0);
    EXPECT_EQ(plays(), 1u);

    // The audio engine lets the music go: the next watchdog step (within 0.5 s) starts it again.
    for (State lost : {State::Stopped, State::Paused, State::Error}) {
        const int before = sound->getMusicId();
        // Changes the state without telling the manager, so the watchdog has to notice it by
        // itself.
        AudioEngine::setStateForTest(before, lost);
        advance(0.5);
        EXPECT_NE(sound->getMusicId(), before);
        EXPECT_EQ(AudioEngine::getState(sound->getMusicId()), State::Playing);
        EXPECT_EQ(lastPlay().file, "biggold.mp3");
        EXPECT_TRUE(lastPlay().loop);
        EXPECT_FLOAT_EQ(lastPlay().volume, 0.1f);
        // The lost sound ends up stopped even if it was just paused, so it cannot resume alongside
        // its replacement.
        EXPECT_EQ(AudioEngine::getState(before), State::Stopped);
    }
    // One start by the test plus three restarts by the watchdog.
    EXPECT_EQ(plays(), 4u);

    // Stopped on purpose: it stays silent.
    sound->stopBackgroundSound();
    // Stopping clears the id but keeps the file name, so a remembered name alone must not make the
    // watchdog start the music again.
    EXPECT_EQ(sound->getMusicId(), -1);
    EXPECT_EQ(sound->getMusicFile(), "biggold.mp3");
    advance(2.0);
    EXPECT_EQ(plays(), 4u);
}

TEST_F(SoundManagerTest, MusicThatCannotStartIsLeftAlone) {
    sound->playBackgroundSound("no_such_music.mp3");
    EXPECT_EQ(sound->getMusicId(), -1);
    advance(2.0);
    // A failed start adds nothing to the log and leaves the id at -1, which the watchdog must not
    // take for lost music.
    EXPECT_EQ(plays(), 0u);
    EXPECT_EQ(sound->getMusicId(), -1);
}

TEST_F(SoundManagerTest, BackgroundVolumeAppliesToTheMusicAtOnce) {
    sound->setBgVolume(0.4f);
    EXPECT_FLOAT_EQ(settings().getFloat("SoundManagerBackgroundVolume"), 0.4f);
    sound->playBackgroundSound("biggold.mp3");
    EXPECT_FLOAT_EQ(lastPlay().volume, 0.4f);
    sound->setBgVolume(0.25f);
    // Unlike a playing effect, playing music takes the new volume.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(sound->getMusicId()), 0.25f);
}

TEST_F(SoundManagerTest, SwitchAtOnce) {
    sound->replaceBackgroundSoundWithEffect("biggold.mp3", SoundManagerEffectNone, nullptr);
    const int first = sound->getMusicId();
    EXPECT_EQ(AudioEngine::getState(first), State::Playing);
    // Already playing: nothing happens.
    sound->replaceBackgroundSoundWithEffect("biggold.mp3", SoundManagerEffectNone, nullptr);
    // The same id and log count show that the music ran on without a restart.
    EXPECT_EQ(sound->getMusicId(), first);
    EXPECT_EQ(plays(), 1u);
    // The same file, stopped: started again.
    sound->stopBackgroundSound();
    sound->replaceBackgroundSoundWithEffect("biggold.mp3", SoundManagerEffectNone, nullptr);
    // The remembered file name still matches here, so the name alone cannot decide that there is
    // nothing to do.
    EXPECT_NE(sound->getMusicId(), first);
    EXPECT_EQ(plays(), 2u);
    // Another file replaces the music.
    const int second = sound->getMusicId();
    sound->replaceBackgroundSoundWithEffect("toneding.mp3", SoundManagerEffectNone, nullptr);
    EXPECT_EQ(AudioEngine::getState(second), State::Stopped);
    EXPECT_EQ(sound->getMusicFile(), "toneding.mp3");
    EXPECT_EQ(AudioEngine::getState(sound->getMusicId()), State::Playing);
}

TEST_F(SoundManagerTest, FadedSwitchResumesTheNewMusicAfterTheFades) {
    // The fades run as actions on this node, so it has to be in the running scene for them to
    // advance.
    Node* runner = Node::create();
    runningScene()->addChild(runner);
    sound->playBackgroundSound("biggold.mp3");
    const int old = sound->getMusicId();

    sound->replaceBackgroundSoundWithEffect("toneding.mp3", SoundManagerEffectFade, runner);
    const int fresh = lastPlay().id;
    EXPECT_EQ(lastPlay().file, "toneding.mp3");
    // The new music is started at once, but paused and at volume 0; it becomes the manager's music
    // when the fades are over.
    EXPECT_EQ(AudioEngine::getState(fresh), State::Paused);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(fresh), 0.f);
    // The watchdog keeps the old music while the fades run.
    advance(1.0);
    // Two fades of 0.7 s follow one another. At 1.0 s the new sound is 0.3 s into its own fade, so
    // its volume has left 0, but the ids are not swapped yet.
    EXPECT_EQ(sound->getMusicId(), old);
    EXPECT_EQ(AudioEngine::getState(old), State::Playing);
    EXPECT_EQ(AudioEngine::getState(fresh), State::Paused);
    EXPECT_GT(AudioEngine::getVolume(fresh), 0.f);

    advance(0.45);  // past 1.4 s
    EXPECT_EQ(sound->getMusicId(), fresh);
    EXPECT_EQ(sound->getMusicFile(), "toneding.mp3");
    EXPECT_EQ(AudioEngine::getState(old), State::Stopped);
    EXPECT_EQ(AudioEngine::getState(fresh), State::Playing);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(fresh), 0.1f);
    advance(1.0);
    // Still the two plays from before: the swap did not make the watchdog start another copy.
    EXPECT_EQ(plays(), 2u);

    // Without music before, the new one resumes after one fade (0.7 s).
    sound->stopBackgroundSound();
    sound->replaceBackgroundSoundWithEffect("biggold.mp3", SoundManagerEffectFade, runner);
    const int third = lastPlay().id;
    // 0.6 s is inside the single fade; the further 0.2 s makes 0.8 s, which is past it.
    advance(0.6);
    EXPECT_EQ(AudioEngine::getState(third), State::Paused);
    advance(0.2);
    EXPECT_EQ(sound->getMusicId(), third);
    EXPECT_EQ(AudioEngine::getState(third), State::Playing);
}

TEST_F(SoundManagerTest, VolumeFade) {
    // Played directly on the audio engine, so the manager does not hold this sound as its music.
    const int id = AudioEngine::play2d("biggold.mp3", true, 0.f);
    Node* runner = Node::create();
    runningScene()->addChild(runner);
    SoundVolumeFadeTo* fade = SoundVolumeFadeTo::create(id, 0.7f, 0.1f);
    EXPECT_EQ(fade->reverse(), nullptr);
    runner->runAction(fade);
    advance(0.35);
    // Half of 0.7 s gives half of the way from 0 to 0.1.
    EXPECT_NEAR(AudioEngine::getVolume(id), 0.05f, 1e-4);
    advance(0.4);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.1f);

    // Down from wherever the sound is when the fade starts; a clone fades the same sound.
    runner->runAction(SoundVolumeFadeTo::create(id, 1.0f, 0.9f)->clone());
    advance(0.5);
    // The clone starts from the current 0.1, so half of 1.0 s gives 0.1 + 0.8 / 2 = 0.5.
    EXPECT_NEAR(AudioEngine::getVolume(id), 0.5f, 1e-4);
}

}  // namespace
