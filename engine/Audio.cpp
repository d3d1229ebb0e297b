/*
 * Sources add voices to one shared list, and each voice reads its clip at a position kept in
 * seconds. Mixing adds the voices to the output and then moves them on; where no backend mixes,
 * the per-frame advance moves them instead, so time is counted once. Clip samples are made or
 * fetched on demand through ready(), and finished voices are removed as time advances.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

// The clip's sound `seconds` into it, interpolated between its samples.
float sampleAt(const AudioClip& clip, double seconds, bool loop) {
    // Needs at least one sample, for `n - 1` would wrap at zero; mix skips empty clips. At x =
    // 2.25 it blends a quarter of sample 3 into sample 2.
    const size_t n = clip.samples.size();
    const double x = seconds * clip.sampleRate;
    const size_t i0 = std::min(static_cast<size_t>(x), n - 1);
    const size_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
    const float frac = static_cast<float>(x - static_cast<double>(i0));
    return lerp(clip.samples[i0], clip.samples[i1], std::clamp(frac, 0.0f, 1.0f));
}

}  // namespace

bool AudioClip::ready(bool wait) const {
    if (recipe) {
        samples = recipe();
        // Cleared so that later calls keep these samples instead of making them again.
        recipe = nullptr;
    }
    if (coming.valid()) {
        if (!wait && coming.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        samples = coming.get();
        coming = {};
    }
    return true;
}

void Audio::mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0 || sampleRate <= 0) return;
    const double step = 1.0 / sampleRate;
    for (const Voice& v : voices_) {
        if (!v.clip->ready()) continue;
        const double length = v.clip->length();
        if (v.paused || v.source->mute || length <= 0) continue;
        const float gain = v.source->volume * v.volume * masterVolume;
        for (int i = 0; i < frames; ++i) {
            double t = v.position + i * step;
            if (t >= length) {
                // Later frames lie further past the end, so the voice has no more to add.
                if (!v.loop) break;
                t = std::fmod(t, length);
            }
            out[i] += gain * sampleAt(*v.clip, t, v.loop);
        }
    }
    // Comes after the loop because it may erase from `voices_`; muted voices move on here too.
    advanceVoices(frames * step);
}

bool Audio::sounding() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.paused; });
}

void Audio::advance(double seconds) {
    if (!backendMixes) advanceVoices(seconds);
}

void Audio::advanceVoices(double seconds) {
    if (!(seconds > 0)) return;
    // A loop never ends, so where nothing is heard its samples are never made: it waits at its start
    // as a clip still coming does. A voice that ends needs its clip's length.
    const auto waiting = [](const Voice& v) { return v.loop && v.clip->pending(); };
    for (Voice& v : voices_) {
        if (v.paused || waiting(v) || !v.clip->ready()) continue;
        v.position += seconds;
        const double length = v.clip->length();
        // Keeps a loop below its length, so it is not erased below: 2.5 s into a 2 s clip becomes
        // 0.5.
        if (v.loop && length > 0) v.position = std::fmod(v.position, length);
    }
    std::erase_if(voices_, [&](const Voice& v) { return !waiting(v) && v.clip->ready() && v.position >= v.clip->length(); });
}

void Audio::start(AudioSource* source, ClipRef clip, float volume, bool loop, bool oneShot, double time) {
    played_.push_back({time, clip->name, source->gameObject().name()});
    ++playedCount_;
    if (played_.size() > playedKept) played_.pop_front();
    // The order matters: a pending loop is kept without running its recipe, a clip still coming
    // gets a voice, and one that is ready but empty gets none.
    if ((loop && clip->pending()) || !clip->ready() || clip->length() > 0) voices_.push_back({source, std::move(clip), 0, volume, loop, oneShot, false});
}

void Audio::forget(AudioSource* source) {
    std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
}

// The pointer goes into `voices_`, so it holds only until a voice is added or erased.
Audio::Voice* Audio::mainVoice(const AudioSource* source) {
    for (Voice& v : voices_)
        if (v.source == source && !v.oneShot) return &v;
    return nullptr;
}

void Audio::stopMain(const AudioSource* source) {
    std::erase_if(voices_, [source](const Voice& v) { return v.source == source && !v.oneShot; });
}

// Only an active source plays: its voices are forgotten when it is disabled or destroyed, and a
// source that never woke would not hear of that.
void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    Audio& audio = engine().audio();
    // Resumes only if the clip is unchanged; otherwise the old voice is dropped and the clip
    // starts from 0.
    if (Audio::Voice* v = audio.mainVoice(this); v && v->paused && v->clip == clip) {
        v->paused = false;
        return;
    }
    audio.stopMain(this);
    audio.start(this, clip, 1, loop, false, engine().clock().unscaledTime());
}

void AudioSource::pause() {
    if (Audio::Voice* v = engine().audio().mainVoice(this)) v->paused = true;
}

void AudioSource::stop() { engine().audio().stopMain(this); }

void AudioSource::playOneShot(ClipRef oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    engine().audio().start(this, std::move(oneShot), volumeScale, false, true, engine().clock().unscaledTime());
}

bool AudioSource::isPlaying() const {
    const Audio::Voice* v = engine().audio().mainVoice(this);
    return v && !v->paused;
}

void AudioSource::onDisable() { engine().audio().forget(this); }

// Voices hold a plain pointer to their source, which mix reads, so they must go before it does.
void AudioSource::onDestroy() { engine().audio().forget(this); }

}  // namespace engine
