#pragma once
#include <cstdint>
#include <vector>

// The synthesiser behind the generated sound: notes of a few soft waveforms with their envelopes,
// mixed into mono buffers, and the filters that keep them gentle.
namespace content::sound {

constexpr int sampleRate = 22050;

enum class Wave {
    Sine,
    Triangle,
    Square,  // the first odd harmonics only: hollow, not buzzy
    Saw,     // likewise, the first harmonics
    Bell,    // inharmonic partials that fade at their own rates
    Noise,
};

struct Note {
    double start = 0;  // seconds
    double length = 0.2;
    float frequency = 440;
    float endFrequency = 0;  // glides to it over the note when set
    float volume = 0.3f;
    Wave wave = Wave::Sine;
    float attack = 0.005f;
    float decay = 0;  // exponential decay time constant in seconds; 0 holds the level
    float release = 0.02f;  // fade at the end, so no note ends in a click
    float vibrato = 0;  // depth in semitones, at 5.5 Hz
};

// Equal temperament: MIDI note 69 is 440 Hz.
float midi(float note);

class Buffer {
public:
    explicit Buffer(double seconds);
    // Adds the note; with `wrap`, what runs past the end continues at the start (seamless loops).
    void add(const Note& note, bool wrap = false);
    // One-pole filters over the whole buffer.
    void lowpass(float cutoff);
    void highpass(float cutoff);
    // Scales so that the loudest sample reaches `peak`.
    void normalise(float peak);
    std::vector<float>& samples() { return samples_; }
    double seconds() const { return static_cast<double>(samples_.size()) / sampleRate; }

private:
    std::vector<float> samples_;
    uint32_t noise_ = 0x12345678u;
};

}  // namespace content::sound
