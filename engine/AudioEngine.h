#pragma once

#include <string>
#include <vector>

namespace engine {

// Sound effects. Nothing is heard on Linux: the engine keeps each sound's state, and a sound plays
// from play2d until its duration (from the resource manifest) has passed on stepped frame time,
// forever when looping. Time moves through a FrameHooks hook added on first use. Main thread only.
class AudioEngine {
public:
    enum class AudioState { Error, Playing, Paused, Stopped };
    static constexpr int INVALID_AUDIO_ID = -1;

    // -1 when the file does not resolve through FileUtils. Ids count up from 0.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void resume(int id);
    static AudioState getState(int id);  // Error for an id never handed out
    static void setVolume(int id, float volume);  // clamped to 0..1
    static float getVolume(int id);               // 0 for an unknown id
    static float getDuration(int id);             // seconds; -1 when unknown

    struct PlayRecord {
        std::string file;
        bool loop;
        float volume;
        int id;
        long long step;  // frame steps the engine had seen when the sound started
    };
    static const std::vector<PlayRecord>& playLog();
    static void setStateForTest(int id, AudioState state);
    // Forgets every sound, the log and the frame hook; ids start again from 0.
    static void reset();
};

}  // namespace engine
