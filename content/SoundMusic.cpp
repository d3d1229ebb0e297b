// Fifteen music loops, one per world, composed by rule: a mode and a four-chord progression over
// eight bars, a pad, a bass line, an arpeggio, a melody walked from the world's own seed and soft
// drums. Every note that runs past the end of the loop continues at its start, so it loops
// without a seam.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "content/Art.h"
#include "content/Sound.h"
#include "content/SoundSynth.h"
#include "engine/Audio.h"
#include "engine/Engine.h"

namespace content::sound {

namespace {

using Scale = std::array<int, 7>;
constexpr Scale major{0, 2, 4, 5, 7, 9, 11};
constexpr Scale minor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale dorian{0, 2, 3, 5, 7, 9, 10};
constexpr Scale mixolydian{0, 2, 4, 5, 7, 9, 10};
constexpr Scale lydian{0, 2, 4, 6, 7, 9, 11};

struct Style {
    float bpm;
    int root;  // MIDI note of the tonic, in the middle octave
    Scale scale;
    std::array<int, 4> chords;  // scale degrees, two bars each
    Wave lead;
    Wave arp;
    int arpPattern;  // 0 up, 1 up and down, 2 broken
    int drums;       // 0 none, 1 shaker only, 2 full kit
    float swing;     // delay of the off-beat eighths, in beats
};

// In world order: meadow, ocean, desert, forest, glacier, volcano, candy, night, autumn, crystal
// cave, sky islands, jungle, space, sunset, palace.
const std::array<Style, art::worldCount>& styles() {
    static const std::array<Style, art::worldCount> table = {{
        {104, 60, major, {0, 4, 5, 3}, Wave::Bell, Wave::Triangle, 0, 2, 0},
        {84, 62, dorian, {0, 6, 5, 6}, Wave::Sine, Wave::Triangle, 1, 1, 0},
        {96, 57, minor, {0, 5, 2, 6}, Wave::Triangle, Wave::Square, 2, 2, 0.12f},
        {92, 55, mixolydian, {0, 6, 3, 0}, Wave::Bell, Wave::Triangle, 1, 1, 0},
        {80, 64, lydian, {0, 1, 0, 4}, Wave::Bell, Wave::Sine, 0, 0, 0},
        {110, 52, minor, {0, 3, 6, 5}, Wave::Square, Wave::Saw, 2, 2, 0},
        {120, 65, major, {0, 5, 3, 4}, Wave::Square, Wave::Triangle, 0, 2, 0.1f},
        {76, 59, minor, {0, 5, 3, 4}, Wave::Sine, Wave::Bell, 1, 0, 0},
        {98, 58, dorian, {0, 3, 0, 4}, Wave::Triangle, Wave::Triangle, 2, 2, 0.15f},
        {88, 61, minor, {0, 6, 5, 4}, Wave::Bell, Wave::Bell, 0, 1, 0},
        {100, 67, lydian, {0, 4, 1, 4}, Wave::Sine, Wave::Triangle, 1, 1, 0},
        {112, 56, mixolydian, {0, 3, 6, 3}, Wave::Triangle, Wave::Square, 2, 2, 0.14f},
        {72, 54, minor, {0, 2, 5, 6}, Wave::Sine, Wave::Bell, 0, 0, 0},
        {90, 63, major, {5, 3, 0, 4}, Wave::Bell, Wave::Triangle, 1, 1, 0},
        {106, 62, major, {0, 3, 4, 0}, Wave::Square, Wave::Bell, 2, 2, 0},
    }};
    return table;
}

// The note of scale degree `degree` (any integer; 7 is the tonic an octave up).
int pitch(const Style& s, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return s.root + 12 * octave + s.scale[static_cast<size_t>(degree - 7 * octave)];
}

class Seed {
public:
    explicit Seed(uint32_t s) : state_(s * 2654435761u + 1) {}
    int below(int n) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(n));
    }

private:
    uint32_t state_;
};

std::vector<float> compose(int world) {
    const Style& s = styles()[static_cast<size_t>(world)];
    const double beat = 60.0 / s.bpm;
    constexpr int bars = 8;
    const double length = bars * 4 * beat;
    Buffer pad(length), bass(length), arp(length), lead(length), drums(length);
    Seed seed(static_cast<uint32_t>(world) + 7);

    for (int bar = 0; bar < bars; ++bar) {
        const int chord = s.chords[static_cast<size_t>(bar / 2)];
        const double at = bar * 4 * beat;
        if (bar % 2 == 0)
            for (int k = 0; k < 3; ++k)
                for (float detune : {-0.07f, 0.07f})
                    pad.add({at, 8 * beat + 0.3, midi(static_cast<float>(pitch(s, chord + 2 * k)) + detune), 0, 0.06f,
                             Wave::Triangle, 0.35f, 0, 0.4f, 0},
                            true);
        // Bass: the root on one and three, the fifth leading into the next bar.
        const float root = static_cast<float>(pitch(s, chord) - 24);
        for (int b : {0, 2}) bass.add({at + b * beat, 0.95 * beat, midi(root), 0, 0.3f, Wave::Triangle, 0.01f, 0.5f, 0.05f, 0}, true);
        bass.add({at + 3.5 * beat, 0.45 * beat, midi(static_cast<float>(pitch(s, chord + 4) - 24)), 0, 0.22f, Wave::Triangle,
                  0.01f, 0.3f, 0.04f, 0},
                 true);
        // Arpeggio in eighths over the chord.
        static constexpr int patterns[3][8] = {{0, 1, 2, 3, 0, 1, 2, 3}, {0, 1, 2, 3, 2, 1, 0, 1}, {0, 2, 1, 3, 0, 2, 1, 3}};
        for (int e = 0; e < 8; ++e) {
            const int step = patterns[s.arpPattern][e];
            const int degree = chord + (step == 3 ? 7 : 2 * step);
            const double t = at + e * 0.5 * beat + (e % 2 ? s.swing * beat : 0);
            arp.add({t, 0.45 * beat, midi(static_cast<float>(pitch(s, degree) + 12)), 0, 0.09f, s.arp, 0.004f, 0.12f, 0.03f, 0},
                    true);
        }
        if (s.drums > 0)
            for (int e = 0; e < 8; ++e) {
                const double t = at + e * 0.5 * beat + (e % 2 ? s.swing * beat : 0);
                drums.add({t, 0.06, 1, 0, e % 2 ? 0.05f : 0.08f, Wave::Noise, 0.001f, 0.015f, 0.01f, 0}, true);
            }
        if (s.drums > 1) {
            for (int b : {0, 2}) drums.add({at + b * beat, 0.25, 140, 45, 0.55f, Wave::Sine, 0.002f, 0.09f, 0.03f, 0}, true);
            for (int b : {1, 3}) {
                drums.add({at + b * beat, 0.14, 1, 0, 0.16f, Wave::Noise, 0.001f, 0.05f, 0.03f, 0}, true);
                drums.add({at + b * beat, 0.1, 200, 150, 0.12f, Wave::Sine, 0.001f, 0.04f, 0.02f, 0}, true);
            }
        }
    }

    // The melody: a rhythm for four bars, walked through the scale, heard twice with a new ending.
    static constexpr double rhythms[4][6] = {
        {1, 0.5, 0.5, 1, 1, 0}, {1.5, 0.5, 1, 1, 0, 0}, {0.5, 0.5, 1, 0.5, 0.5, 1}, {2, 1, 1, 0, 0, 0}};
    std::vector<std::vector<double>> phrase;
    for (int bar = 0; bar < 4; ++bar) {
        std::vector<double> r;
        for (double d : rhythms[seed.below(4)])
            if (d > 0) r.push_back(d);
        phrase.push_back(r);
    }
    int degree = 7 + 2 * seed.below(2);
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = s.chords[static_cast<size_t>(bar / 2)];
        double t = bar * 4 * beat;
        const auto& rhythm = phrase[static_cast<size_t>(bar % 4)];
        for (size_t i = 0; i < rhythm.size(); ++i) {
            if (i == 0) {
                // Strong beats land on a chord tone near the last note.
                int best = chord + 7;
                for (int k = 0; k < 6; ++k) {
                    const int tone = chord + 7 * (k / 3) + 2 * (k % 3);
                    if (std::abs(tone - degree) < std::abs(best - degree)) best = tone;
                }
                degree = best;
            } else {
                degree += seed.below(5) - 2;
            }
            degree = std::clamp(degree, 5, 13);
            const bool last = bar == bars - 1 && i + 1 == rhythm.size();
            const int note = pitch(s, last ? 7 : degree) + 12;
            const double len = rhythm[i] * beat;
            lead.add({t, len * 0.95, midi(static_cast<float>(note)), 0, 0.16f, s.lead, 0.01f, s.lead == Wave::Bell ? 0.35f : 0.6f,
                      0.06f, s.lead == Wave::Sine ? 0.15f : 0.0f},
                     true);
            t += len;
        }
    }

    pad.lowpass(1600);
    bass.lowpass(700);
    arp.lowpass(3500);
    lead.lowpass(4500);
    drums.highpass(40);
    std::vector<float> mixed(pad.samples().size(), 0.0f);
    const std::pair<Buffer*, float> parts[] = {{&pad, 1.0f}, {&bass, 1.0f}, {&arp, 0.9f}, {&lead, 1.0f}, {&drums, 0.8f}};
    for (const auto& [part, gain] : parts)
        for (size_t i = 0; i < mixed.size(); ++i) mixed[i] += gain * part->samples()[i];
    Buffer out(0);
    out.samples() = std::move(mixed);
    out.normalise(0.4f);
    return std::move(out.samples());
}

// Composed beside the game where a thread can be started; at once in the browser, which has none.
std::shared_future<std::vector<float>> composing(int world) {
#ifndef __EMSCRIPTEN__
    return std::async(std::launch::async, compose, world).share();
#else
    std::promise<std::vector<float>> done;
    done.set_value(compose(world));
    return done.get_future().share();
#endif
}

// A track lives while a scene holds it; the last one asked for stays too, as the next scene is
// most likely of the same world. So the game never holds more than a world or two of music.
std::array<std::weak_ptr<const engine::AudioClip>, art::worldCount>& tracksMade() {
    static std::array<std::weak_ptr<const engine::AudioClip>, art::worldCount> made;
    return made;
}

}  // namespace

KeptClips musicKept() {
    KeptClips kept;
    for (const auto& track : tracksMade())
        if (const engine::ClipRef clip = track.lock()) {
            ++kept.clips;
            kept.bytes += clip->samples.size() * sizeof(float);
        }
    return kept;
}

engine::ClipRef music(int world) {
    world = std::clamp(world, 0, art::worldCount - 1);
    auto& made = tracksMade();
    static engine::ClipRef last;
    engine::ClipRef clip = made[static_cast<size_t>(world)].lock();
    if (!clip) {
        auto track = std::make_shared<engine::AudioClip>();
        track->name = "music.world" + std::to_string(world + 1);
        track->sampleRate = sampleRate;
        // Where sound is heard the track is composed from now on, and starts when it is ready while
        // the frames go on; elsewhere only when its samples are asked for, which a silent run never does.
        if (engine::Engine::current().audio().backendMixes)
            track->coming = composing(world);
        else
            track->recipe = [world] { return compose(world); };
        made[static_cast<size_t>(world)] = track;
        clip = std::move(track);
    }
    last = clip;
    return clip;
}

}  // namespace content::sound
