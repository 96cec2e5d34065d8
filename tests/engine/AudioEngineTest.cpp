/*
 * Checks play states, ids, volumes and the play log of the audio engine, where a sound ends by
 * stepped time and not by real playback. SetUp() writes a manifest with lengths and dummy files
 * into a scratch directory and points the file lookup there; frames() then moves time on through
 * the frame hooks at 60 steps a second. The engine's state is static, so TearDown() clears it, and
 * the ids in each test can be expected to start at 0.
 */
#include <gtest/gtest.h>

#include "support/ScratchDir.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/FrameHooks.h"
#include "engine/ResourceManifest.h"

using engine::AudioEngine;
using State = engine::AudioEngine::AudioState;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The number after the file name is the length in seconds that getDuration() reports.
        dir.write("manifest.txt",
                  "sound click.mp3 0.2 880\n"
                  "sound sub/notif.mp3 1.5 660\n");
        dir.write("click.mp3", "x");
        dir.write("sub/notif.mp3", "x");
        // Exists on disk but is left out of the manifest, for the case of a sound with no known
        // length.
        dir.write("nolength.mp3", "x");
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        engine::FileUtils::getInstance()->setSearchPaths({""});
    }
    void TearDown() override {
        AudioEngine::reset();
        engine::ResourceManifest::reset();
        engine::FileUtils::destroyInstance();
        engine::FrameHooks::clear();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameHooks::run(1.f / 60.f);
    }
    ScratchDir dir;
};

}  // namespace

TEST_F(AudioEngineTest, SoundEndsAfterItsDurationOfSteppedTime) {
    const int click = AudioEngine::play2d("click.mp3");
    const int notif = AudioEngine::play2d("sub/notif.mp3", false, 0.5f);
    EXPECT_EQ(click, 0);
    EXPECT_EQ(notif, 1);
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(notif), 1.5f);
    frames(11);
    EXPECT_EQ(AudioEngine::getState(click), State::Playing);
    frames(1);  // 12 frames = 0.2 s
    EXPECT_EQ(AudioEngine::getState(click), State::Stopped);
    EXPECT_EQ(AudioEngine::getState(notif), State::Playing);
    // 12 + 77 = 89 frames, one short of the 90 that make 1.5 s.
    frames(90 - 12 - 1);
    EXPECT_EQ(AudioEngine::getState(notif), State::Playing);
    frames(1);
    EXPECT_EQ(AudioEngine::getState(notif), State::Stopped);
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(notif), 1.5f);  // still known once finished
}

TEST_F(AudioEngineTest, LoopingNeverEndsAndPauseHoldsTime) {
    const int music = AudioEngine::play2d("sub/notif.mp3", true);
    const int click = AudioEngine::play2d("click.mp3");
    // Uses up 6 of the 12 frames of the click. The 600 paused frames do not count, so after
    // resuming it plays 5 more and stops with the 6th.
    frames(6);
    AudioEngine::pause(click);
    frames(600);
    EXPECT_EQ(AudioEngine::getState(music), State::Playing);
    EXPECT_EQ(AudioEngine::getState(click), State::Paused);
    AudioEngine::resume(click);
    frames(5);
    EXPECT_EQ(AudioEngine::getState(click), State::Playing);
    frames(1);
    EXPECT_EQ(AudioEngine::getState(click), State::Stopped);
    AudioEngine::stop(music);
    EXPECT_EQ(AudioEngine::getState(music), State::Stopped);
}

TEST_F(AudioEngineTest, UnknownIdsAndFiles) {
    EXPECT_EQ(AudioEngine::play2d("missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(AudioEngine::playLog().empty());
    // 0 is unknown too, because the failed play2d() above used up no id; the first sound that does
    // start gets it further down.
    for (int id : {-1, 0, 7}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(AudioEngine::getState(id), State::Error);
        EXPECT_EQ(AudioEngine::getDuration(id), -1.f);
        // Stopping or changing an unknown id does nothing and creates no entry, so the state stays
        // Error.
        AudioEngine::stop(id);
        AudioEngine::setVolume(id, 0.3f);
        EXPECT_EQ(AudioEngine::getState(id), State::Error);
    }
    // A file the manifest does not list has no length: it ends at once unless it loops.
    const int once = AudioEngine::play2d("nolength.mp3");
    EXPECT_EQ(once, 0);
    // Read without stepping a frame, so the sound has already ended when play2d() returns.
    EXPECT_EQ(AudioEngine::getState(once), State::Stopped);
    EXPECT_EQ(AudioEngine::getDuration(once), -1.f);
    const int looped = AudioEngine::play2d("nolength.mp3", true);
    frames(60);
    EXPECT_EQ(AudioEngine::getState(looped), State::Playing);
}

TEST_F(AudioEngineTest, LogVolumeForcedStateAndReset) {
    frames(3);  // no hook yet: these steps are not seen
    AudioEngine::play2d("click.mp3", false, 2.0f);
    // Steps are counted from the first play, so that entry is at step 0 and the next one at 4; the
    // three frames before it are left out.
    frames(4);
    const int music = AudioEngine::play2d("sub/notif.mp3", true, 0.25f);
    const auto& log = AudioEngine::playLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].file, "click.mp3");
    // The requested 2.0 is cut to 1.0 before it is logged. At the other end -1 becomes 0 below.
    EXPECT_EQ(log[0].volume, 1.0f);
    EXPECT_EQ(log[0].step, 0);
    EXPECT_EQ(log[1].id, music);
    EXPECT_TRUE(log[1].loop);
    EXPECT_EQ(log[1].step, 4);
    AudioEngine::setVolume(music, -1.f);
    EXPECT_EQ(AudioEngine::getVolume(music), 0.f);

    // The music watchdog's view: a forced stop looks like the track ending.
    AudioEngine::setStateForTest(music, State::Stopped);
    EXPECT_EQ(AudioEngine::getState(music), State::Stopped);

    AudioEngine::reset();
    EXPECT_TRUE(AudioEngine::playLog().empty());
    EXPECT_EQ(AudioEngine::getState(music), State::Error);
    // Ids start again at 0 after a reset. The 12 frames that follow show that playing also hooks
    // the engine into the frame steps again.
    EXPECT_EQ(AudioEngine::play2d("click.mp3"), 0);
    frames(12);
    EXPECT_EQ(AudioEngine::getState(0), State::Stopped);
}
