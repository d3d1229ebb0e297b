// The audio player's 26 effects, each a short synthesised sound of its own: chimes for good news,
// low soft tones for refusals, noise shaped into whooshes and booms for the powers.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Sound.h"
#include "content/SoundSynth.h"

namespace content::sound {

namespace {

using Maker = std::function<void(Buffer&)>;

// Builds a steady note from a note number, which midi turns into the frequency that Note holds;
// fractions such as 100.3 fall between semitones. The 0 after the frequency is the place where
// glide puts its end frequency.
Note bell(double at, float note, double length, float volume = 0.3f, float decay = 0.15f) {
    return {at, length, midi(note), 0, volume, Wave::Bell, 0.003f, decay, 0.03f, 0};
}
// Takes the wave before volume and decay, unlike bell, so the two argument lists are not
// interchangeable.
Note pluck(double at, float note, double length, Wave w = Wave::Triangle, float volume = 0.3f, float decay = 0.08f) {
    return {at, length, midi(note), 0, volume, w, 0.004f, decay, 0.02f, 0};
}
// Takes frequencies in hertz rather than note numbers, so a musical pitch has to pass through midi
// first.
Note glide(double at, double length, float from, float to, Wave w, float volume, float decay) {
    return {at, length, from, to, volume, w, 0.005f, decay, 0.02f, 0};
}

// Notes played one after another, `step` seconds apart.
void arpeggio(Buffer& b, const std::vector<float>& notes, double step, double length, Wave w, float decay) {
    // A length greater than step makes the notes overlap. With four notes, step 0.045 and length
    // 0.45, the last starts at 0.135 and ends at 0.585, so the effect needs a buffer at least that
    // long.
    for (size_t i = 0; i < notes.size(); ++i)
        b.add(w == Wave::Bell ? bell(static_cast<double>(i) * step, notes[i], length, 0.3f, decay)
                              : pluck(static_cast<double>(i) * step, notes[i], length, w, 0.3f, decay));
}

// One row of the table. make fills a buffer of the given seconds, and peak is the level the
// finished mix is scaled to, so the volumes inside make only set the balance between its notes.
struct Effect {
    // Both the lookup key and the clip's name. It is matched exactly, capitals included, and those
    // differ between rows.
    const char* field;
    double seconds;
    float peak;
    Maker make;
};

// Built on first use and kept to the end of the run. The recipes set in effect refer to these
// rows, so the rows must stay where they are; the const vector sees to that.
const std::vector<Effect>& table() {
    static const std::vector<Effect> effects = {
        {"gameOverSoundFx", 1.0, 0.5f, [](Buffer& b) { arpeggio(b, {79, 76, 72}, 0.16, 0.6, Wave::Bell, 0.3f); }},
        {"switchSoundFx", 0.08, 0.35f,
         [](Buffer& b) {
             b.add(pluck(0, 84, 0.07, Wave::Triangle, 0.3f, 0.025f));
             b.add(pluck(0, 96, 0.05, Wave::Sine, 0.1f, 0.015f));
         }},
        {"DropSoundFx", 0.12, 0.4f,
         [](Buffer& b) {
             b.add(glide(0, 0.11, 520, 180, Wave::Sine, 0.5f, 0.04f));
             b.lowpass(2000);
         }},
        {"matchSoundFx", 0.4, 0.5f,
         [](Buffer& b) {
             b.add(bell(0, 88, 0.3));
             // Enters while the first bell still rings, seven semitones (a fifth) higher.
             b.add(bell(0.06, 95, 0.32));
         }},
        {"specialMatchSoundFx", 0.7, 0.5f,
         [](Buffer& b) {
             arpeggio(b, {84, 88, 91, 96}, 0.045, 0.45, Wave::Bell, 0.2f);
             // A soft sustained note an octave below the arpeggio's first, long enough to lie
             // under all four bells.
             b.add({0, 0.65, midi(72), 0, 0.12f, Wave::Sine, 0.05f, 0.3f, 0.1f, 0.2f});
         }},
        {"badMoveSoundFx", 0.26, 0.4f,
         [](Buffer& b) {
             b.add(pluck(0, 50, 0.11, Wave::Square, 0.3f, 0.06f));
             b.add(pluck(0.12, 47, 0.13, Wave::Square, 0.3f, 0.07f));
             // Takes the edge off the square waves, whose strong overtones would otherwise buzz.
             b.lowpass(1200);
         }},
        {"arrowSoundFx", 0.38, 0.45f,
         [](Buffer& b) {
             b.add({0, 0.36, 1, 0, 0.5f, Wave::Noise, 0.08f, 0.1f, 0.1f, 0});
             // A filter works on what the buffer holds at that moment. These two keep mainly the
             // noise between 500 and 3800 Hz; the rising sine is added afterwards and stays
             // untouched.
             b.highpass(500);
             b.lowpass(3800);
             b.add(glide(0, 0.3, 420, 1400, Wave::Sine, 0.12f, 0.15f));
         }},
        {"bombSoundFx", 0.7, 0.6f,
         [](Buffer& b) {
             b.add({0, 0.5, 1, 0, 0.5f, Wave::Noise, 0.004f, 0.09f, 0.1f, 0});
             // Dulls the noise to a rumble before the sine, falling from 110 to 38 Hz, joins it
             // unfiltered.
             b.lowpass(900);
             b.add(glide(0, 0.65, 110, 38, Wave::Sine, 0.9f, 0.2f));
         }},
        {"matchFiveSoundFx", 0.75, 0.5f,
         [](Buffer& b) {
             arpeggio(b, {84, 86, 88, 91, 93, 96, 98, 100}, 0.05, 0.3, Wave::Bell, 0.1f);
             b.add(glide(0, 0.6, 600, 1800, Wave::Sine, 0.06f, 0.3f));
         }},
        {"matchSixSoundFx", 1.0, 0.5f,
         [](Buffer& b) {
             for (float n : {60.0f, 64.0f, 67.0f, 72.0f}) b.add({0, 0.95, midi(n), 0, 0.2f, Wave::Saw, 0.05f, 0.4f, 0.1f, 0});
             // Has to come before the arpeggio: it softens the saw chord, and at the end it would
             // dull the bells too.
             b.lowpass(1800);
             arpeggio(b, {84, 88, 91, 96}, 0.08, 0.5, Wave::Bell, 0.2f);
         }},
        {"rockPanelHitFx", 0.14, 0.45f,
         [](Buffer& b) {
             b.add({0, 0.12, 1, 0, 0.5f, Wave::Noise, 0.002f, 0.03f, 0.02f, 0});
             b.lowpass(2500);
             b.add(glide(0, 0.12, 170, 120, Wave::Sine, 0.5f, 0.05f));
         }},
        {"shadedPanelHitFx", 0.16, 0.4f, [](Buffer& b) { b.add(glide(0, 0.15, 250, 460, Wave::Sine, 0.5f, 0.07f)); }},
        {"icePanelHitFx", 0.3, 0.4f,
         [](Buffer& b) {
             b.add(bell(0, 96, 0.2, 0.3f, 0.07f));
             // Pitches between the semitones make the three bells clash slightly instead of
             // forming a clean chord.
             b.add(bell(0.025, 100.3f, 0.2, 0.25f, 0.07f));
             b.add(bell(0.05, 103.4f, 0.22, 0.2f, 0.08f));
         }},
        {"lockedPanelHitFx", 0.24, 0.45f,
         [](Buffer& b) {
             b.add({0, 0.02, 1, 0, 0.3f, Wave::Noise, 0.001f, 0.006f, 0.005f, 0});
             b.add(bell(0, 74, 0.22, 0.3f, 0.06f));
             b.add(bell(0, 81.3f, 0.2, 0.2f, 0.05f));
         }},
        {"convertingSpecialFx", 0.36, 0.45f,
         [](Buffer& b) { b.add({0, 0.34, 500, 1500, 0.4f, Wave::Triangle, 0.01f, 0.25f, 0.05f, 0.3f}); }},
        {"treasureCollectedFx", 0.42, 0.45f,
         [](Buffer& b) {
             b.add(pluck(0, 83, 0.09, Wave::Square, 0.25f, 0.2f));
             b.add(pluck(0.08, 88, 0.32, Wave::Square, 0.25f, 0.12f));
             b.lowpass(5000);
         }},
        {"treasureLostFx", 0.45, 0.4f,
         [](Buffer& b) {
             b.add(pluck(0, 76, 0.2, Wave::Triangle, 0.3f, 0.12f));
             // Slides down two semitones, starting just before the first note ends at 0.2; midi
             // converts both ends because the note holds frequencies.
             b.add({0.18, 0.25, midi(71), midi(69), 0.3f, Wave::Triangle, 0.005f, 0.15f, 0.05f, 0});
         }},
        {"comboLowFx", 0.4, 0.45f, [](Buffer& b) { arpeggio(b, {72, 76, 79}, 0.07, 0.25, Wave::Triangle, 0.1f); }},
        {"comboMidFx", 0.5, 0.45f, [](Buffer& b) { arpeggio(b, {74, 78, 81, 86}, 0.065, 0.28, Wave::Triangle, 0.11f); }},
        {"comboHighFx", 0.65, 0.5f,
         [](Buffer& b) {
             arpeggio(b, {76, 80, 83, 88, 92}, 0.06, 0.3, Wave::Triangle, 0.12f);
             // Follows the last arpeggio note, which starts at 4 * 0.06 = 0.24.
             b.add(bell(0.3, 100, 0.3, 0.2f, 0.12f));
         }},
        {"timeOff", 0.09, 0.4f,
         [](Buffer& b) {
             b.add({0, 0.08, 1200, 0, 0.4f, Wave::Sine, 0.001f, 0.015f, 0.01f, 0});
             b.add({0, 0.08, 800, 0, 0.3f, Wave::Sine, 0.001f, 0.02f, 0.01f, 0});
         }},
        {"movesOff", 0.28, 0.4f,
         [](Buffer& b) {
             b.add(pluck(0, 81, 0.12, Wave::Triangle, 0.3f, 0.08f));
             b.add(pluck(0.13, 76, 0.14, Wave::Triangle, 0.3f, 0.08f));
         }},
        {"winGame", 1.7, 0.55f,
         [](Buffer& b) {
             arpeggio(b, {72, 76, 79, 84}, 0.13, 0.3, Wave::Square, 0.15f);
             // Starts at 0.52, one step after the arpeggio's last note at 0.39, and holds the same
             // four pitches as a chord.
             for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) b.add({0.52, 1.1, midi(n), 0, 0.15f, Wave::Triangle, 0.02f, 0.5f, 0.2f, 0.1f});
             b.lowpass(4500);
             arpeggio(b, {96, 100, 103, 108}, 0.08, 0.4, Wave::Bell, 0.15f);
         }},
        {"LoseGame", 1.4, 0.45f,
         [](Buffer& b) {
             const float notes[4] = {67, 66, 65, 64};
             for (int i = 0; i < 4; ++i)
                 b.add({0.3 * i, i == 3 ? 0.8 : 0.32, midi(notes[i]), 0, 0.3f, Wave::Triangle, 0.01f, i == 3 ? 0.5f : 0.3f, 0.06f,
                        0.25f});
             b.lowpass(3000);
         }},
        {"buyCoinsComplete", 0.55, 0.5f,
         [](Buffer& b) {
             b.add({0, 0.05, 1, 0, 0.3f, Wave::Noise, 0.001f, 0.015f, 0.01f, 0});
             // Thins the noise to a sharp click; the bells come later and keep their full range.
             b.highpass(2000);
             b.add(bell(0.04, 95, 0.3, 0.3f, 0.12f));
             b.add(bell(0.12, 100, 0.4, 0.3f, 0.15f));
         }},
        {"buyFail", 0.28, 0.4f,
         [](Buffer& b) {
             b.add(pluck(0, 57, 0.12, Wave::Triangle, 0.35f, 0.08f));
             b.add(pluck(0.13, 52, 0.14, Wave::Triangle, 0.35f, 0.08f));
         }},
    };
    return effects;
}

}  // namespace

namespace {

// Holds one clip per effect asked for, shared by effect and effectsKept. Nothing here removes an
// entry, and the table bounds its size. The transparent comparison lets find take a string_view
// without building a string.
std::map<std::string, engine::ClipRef, std::less<>>& effectsMade() {
    static std::map<std::string, engine::ClipRef, std::less<>> made;
    return made;
}

}  // namespace

KeptClips effectsKept() {
    KeptClips kept;
    for (const auto& [name, clip] : effectsMade()) {
        ++kept.clips;
        // An effect asked for but not yet heard has an empty sample vector, so it counts as a clip
        // and adds 0 bytes.
        kept.bytes += clip->samples.size() * sizeof(float);
    }
    return kept;
}

engine::ClipRef effect(std::string_view field) {
    auto& made = effectsMade();
    if (auto it = made.find(field); it != made.end()) return it->second;
    for (const Effect& e : table()) {
        if (field != e.field) continue;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = e.field;
        clip->sampleRate = sampleRate;
        // Made when first heard: a level knows all its effects and plays few of them.
        clip->recipe = [&e] {
            // Runs later than the call that set it up; e refers to a row of the static table, so
            // it is still alive then.
            Buffer b(e.seconds);
            e.make(b);
            // Comes last because notes add up and filters change the level: only the finished mix
            // can be scaled to its peak.
            b.normalise(e.peak);
            // samples returns a reference, so without the explicit move the vector would be copied
            // out of a buffer that is about to go.
            return std::move(b.samples());
        };
        // Stored before any sample exists, so asking for an effect is cheap, and later calls with
        // the same name share this clip.
        return made[std::string(field)] = std::move(clip);
    }
    // An unknown name is not remembered; asking again searches the table again.
    return nullptr;
}

}  // namespace content::sound
