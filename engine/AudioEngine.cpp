/*
 * Imitates playback by bookkeeping alone: play2d makes a Sound and a log record, and the frame
 * hook adds time to it until its duration has passed. Ended sounds are erased from the map, so the
 * id counter is what tells a finished sound from an id not yet handed out. Both map and counter
 * live in one static State, which reset replaces as a whole.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <map>

#include "engine/FileUtils.h"
#include "engine/FrameHooks.h"
#include "engine/ResourceManifest.h"

namespace engine {

namespace {

struct Sound {
    std::string file;
    bool loop = false;
    float volume = 1.f;
    double duration = -1;
    double elapsed = 0;
    AudioEngine::AudioState state = AudioEngine::AudioState::Playing;
};

struct State {
    std::map<int, Sound> sounds;  // finished sounds are dropped; their ids answer Stopped
    std::vector<AudioEngine::PlayRecord> log;
    int nextId = 0;
    int hookId = 0;
    long long steps = 0;
};

State& state() {
    static State s;
    return s;
}

// A long session clicks a lot: the log keeps the latest records only.
constexpr std::size_t kMaxLog = 10000;

void step(float dt) {
    auto& s = state();
    ++s.steps;
    for (auto it = s.sounds.begin(); it != s.sounds.end();) {
        Sound& snd = it->second;
        // Paused sounds keep their elapsed time and go on from there after resume; looping ones
        // gather none and so do not run out.
        if (snd.state == AudioEngine::AudioState::Playing && !snd.loop) {
            snd.elapsed += dt;
            // The margin keeps rounding in the summed frame times from costing an extra frame:
            // 0.4999995 s already ends a 0.5 s sound.
            if (snd.elapsed + 1e-6 >= snd.duration) snd.state = AudioEngine::AudioState::Stopped;
        }
        if (snd.state == AudioEngine::AudioState::Stopped) {
            it = s.sounds.erase(it);
        } else {
            ++it;
        }
    }
}

void ensureHook() {
    auto& s = state();
    // Zero means that no hook is installed, so repeated calls add just one until reset.
    if (s.hookId == 0) s.hookId = FrameHooks::add(step);
}

Sound* find(int id) {
    auto& s = state();
    auto it = s.sounds.find(id);
    return it == s.sounds.end() ? nullptr : &it->second;
}

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    ensureHook();
    // A file that does not resolve uses up no id and leaves no log record.
    if (FileUtils::getInstance()->fullPathForFilename(file).empty()) return INVALID_AUDIO_ID;
    auto& s = state();
    const int id = s.nextId++;
    Sound snd;
    snd.file = file;
    snd.loop = loop;
    snd.volume = std::clamp(volume, 0.f, 1.f);
    snd.duration = ResourceManifest::getInstance().soundDuration(file);
    // A sound of unknown length ends at once unless it loops.
    if (!loop && snd.duration <= 0) snd.state = AudioState::Stopped;
    // A sound that ends at once still gets an id and a log record; with no map entry, getState
    // answers Stopped for it.
    if (snd.state != AudioState::Stopped) s.sounds[id] = snd;
    // A full log loses its oldest 5000 records in one go, so the costly shift of the vector comes
    // once per 5000 plays instead of on each one.
    if (s.log.size() >= kMaxLog) s.log.erase(s.log.begin(), s.log.begin() + kMaxLog / 2);
    s.log.push_back({file, loop, snd.volume, id, s.steps});
    return id;
}

void AudioEngine::stop(int id) { state().sounds.erase(id); }

void AudioEngine::stopAll() { state().sounds.clear(); }

void AudioEngine::pause(int id) {
    if (Sound* snd = find(id); snd && snd->state == AudioState::Playing) snd->state = AudioState::Paused;
}

void AudioEngine::resume(int id) {
    if (Sound* snd = find(id); snd && snd->state == AudioState::Paused) snd->state = AudioState::Playing;
}

AudioEngine::AudioState AudioEngine::getState(int id) {
    if (id < 0 || id >= state().nextId) return AudioState::Error;
    const Sound* snd = find(id);
    return snd ? snd->state : AudioState::Stopped;
}

void AudioEngine::setVolume(int id, float volume) {
    if (Sound* snd = find(id)) snd->volume = std::clamp(volume, 0.f, 1.f);
}

float AudioEngine::getVolume(int id) {
    const Sound* snd = find(id);
    return snd ? snd->volume : 0.f;
}

float AudioEngine::getDuration(int id) {
    if (const Sound* snd = find(id)) return static_cast<float>(snd->duration);
    // A finished sound still has its length.
    auto& s = state();
    if (id < 0 || id >= s.nextId) return -1.f;
    // The search starts at the newest record. An id whose record was already trimmed falls through
    // to -1.
    for (auto it = s.log.rbegin(); it != s.log.rend(); ++it) {
        if (it->id == id) return static_cast<float>(ResourceManifest::getInstance().soundDuration(it->file));
    }
    return -1.f;
}

const std::vector<AudioEngine::PlayRecord>& AudioEngine::playLog() { return state().log; }

void AudioEngine::setStateForTest(int id, AudioState st) {
    auto& s = state();
    if (id < 0 || id >= s.nextId) return;
    // These states are stored as absence from the map, so getState reports Stopped afterwards for
    // either of them.
    if (st == AudioState::Stopped || st == AudioState::Error) {
        s.sounds.erase(id);
        return;
    }
    if (Sound* snd = find(id)) snd->state = st;
}

void AudioEngine::reset() {
    auto& s = state();
    // The hook id must be used before the assignment below wipes it, or the old hook would stay
    // installed beside a new one.
    if (s.hookId != 0) FrameHooks::remove(s.hookId);
    s = State();
}

}  // namespace engine
