#pragma once
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

// A sound in memory: mono samples at `sampleRate`. A generated sound need not exist before it is
// heard: its samples may come from a recipe run when it first plays, or from work done in the
// background (a clip whose samples are still coming plays silently from its start until they come).
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // The samples stand for what the recipe or the background work gives: filling them in when
    // they are needed does not change the sound, so a shared, unchangeable clip may do it.
    mutable std::vector<float> samples;
    mutable std::function<std::vector<float>()> recipe;
    mutable std::shared_future<std::vector<float>> coming;
    // Whether the samples are here: made first from the recipe, or taken from the background work
    // when it is done (with `wait`, once it is done).
    bool ready(bool wait = false) const;
    // The samples are still to be made or to come; asking for them (ready) would make them.
    bool pending() const { return recipe || coming.valid(); }
    double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioSource;

// Mixes the voices of all sources. Time advances with the frames (unscaled): a voice ends when its
// clip has played through, unless it loops. Every sound started is recorded for tests and tools.
class Audio {
public:
    struct Played {
        double time;  // unscaled seconds since start
        std::string clip;
        std::string source;  // name of the source's object
    };

    // Mixes `frames` samples into `out` (mono, adding) and advances the voices by as much.
    void mix(float* out, int frames, int sampleRate);
    // Advances without producing sound (headless, or no audio device). The engine calls it every
    // frame; it does nothing while a backend mixes, as mixing advances the voices itself.
    void advance(double seconds);
    bool backendMixes = false;  // set by a backend that calls mix() for the samples it plays
    // Whether a voice is playing: a mixing backend must keep its device fed.
    bool sounding() const;

    // The most recent sounds started, oldest first: at most `playedKept`, so a long play does not
    // grow. playedCount() counts every one since the start (or since clearPlayed()).
    static constexpr size_t playedKept = 4096;
    const std::deque<Played>& played() const { return played_; }
    size_t playedCount() const { return playedCount_; }
    void clearPlayed() {
        played_.clear();
        playedCount_ = 0;
    }
    float masterVolume = 1;

private:
    friend class AudioSource;
    struct Voice {
        AudioSource* source;
        ClipRef clip;
        double position = 0;  // seconds into the clip
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
    };
    // Starts a voice and records it as played at `time`.
    void start(AudioSource* source, ClipRef clip, float volume, bool loop, bool oneShot, double time);
    void forget(AudioSource* source);
    // The source's own (not one-shot) voice, or null.
    Voice* mainVoice(const AudioSource* source);
    void stopMain(const AudioSource* source);
    void advanceVoices(double seconds);
    std::vector<Voice> voices_;
    std::deque<Played> played_;
    size_t playedCount_ = 0;
};

// Plays clips from an object: `play` (re)starts its own clip, `playOneShot` lays a clip over
// whatever plays, `pause` halts and `play` after a pause resumes. `isPlaying`, `pause` and `stop`
// concern the own clip only. Volume and mute apply at once to everything the source plays; a muted
// source keeps time silently. Disabling the source, or deactivating its object, stops its sounds.
class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;

    void play();
    void pause();
    void stop();
    void playOneShot(ClipRef clip, float volumeScale = 1);
    bool isPlaying() const;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace engine
