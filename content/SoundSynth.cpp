/*
 * Notes are rendered one sample at a time and added to a mono float buffer, so they may overlap.
 * Each sample is a waveform value taken at a running phase and shaped by attack, decay and
 * release. The filters and the final scaling rewrite the whole buffer in place, so they affect
 * only the notes added before them.
 */
#include "content/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace content::sound {

namespace {

constexpr double twoPi = 6.283185307179586;

float wave(Wave w, double phase, double t, float& noise, uint32_t& state) {
    switch (w) {
        case Wave::Sine: return static_cast<float>(std::sin(twoPi * phase));
        case Wave::Triangle: {
            const double f = phase - std::floor(phase);
            // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back, so phase 0.25 gives 0.
            return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
        }
        case Wave::Square:
            return static_cast<float>(std::sin(twoPi * phase) + std::sin(3 * twoPi * phase) / 3 +
                                      std::sin(5 * twoPi * phase) / 5) * 0.8f;
        case Wave::Saw:
            return static_cast<float>(std::sin(twoPi * phase) + std::sin(2 * twoPi * phase) / 2 +
                                      std::sin(3 * twoPi * phase) / 3 + std::sin(4 * twoPi * phase) / 4) * 0.6f;
        case Wave::Bell:
            return static_cast<float>(std::sin(twoPi * phase) + 0.5 * std::exp(-t * 6) * std::sin(2.76 * twoPi * phase) +
                                      0.25 * std::exp(-t * 12) * std::sin(5.4 * twoPi * phase)) * 0.6f;
        case Wave::Noise:
            // A cheap generator, smoothed a little so that noise is a hiss rather than a crackle.
            state = state * 1664525u + 1013904223u;
            // The top 24 bits span 0 to just under 2 after the division, so the raw noise lies
            // between -1 and 1.
            noise = 0.6f * noise + 0.4f * (static_cast<float>(state >> 8) / 8388608.0f - 1);
            return noise * 1.6f;
    }
    return 0;
}

}  // namespace

float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

Buffer::Buffer(double seconds) : samples_(static_cast<size_t>(std::max(0.0, seconds) * sampleRate), 0.0f) {}

void Buffer::add(const Note& n, bool wrap) {
    const size_t total = samples_.size();
    const auto first = static_cast<long long>(n.start * sampleRate);
    const auto count = static_cast<long long>(n.length * sampleRate);
    if (total == 0 || count <= 0) return;
    double phase = 0;
    float noise = 0;
    const double dt = 1.0 / sampleRate;
    for (long long i = 0; i < count; ++i) {
        long long at = first + i;
        // The remainder of a negative index is negative, so the total is added and the sum reduced
        // again: in 100 samples, -3 becomes 97.
        if (wrap) at = ((at % static_cast<long long>(total)) + static_cast<long long>(total)) % static_cast<long long>(total);
        const double t = static_cast<double>(i) * dt;
        float f = n.endFrequency > 0 ? n.frequency * std::pow(n.endFrequency / n.frequency, static_cast<float>(t / n.length))
                                     : n.frequency;
        if (n.vibrato > 0) f *= std::pow(2.0f, n.vibrato / 12 * static_cast<float>(std::sin(twoPi * 5.5 * t)));
        // Phase is summed rather than computed as f * t, because a glide or vibrato changes f and
        // the product would jump.
        phase += f * dt;
        float env = t < n.attack ? static_cast<float>(t / n.attack) : 1.0f;
        if (n.decay > 0 && t >= n.attack) env *= static_cast<float>(std::exp(-(t - n.attack) / n.decay));
        const double left = n.length - t;
        // A zero release or attack is never divided by, for `left` stays above 0 and `t` starts at
        // 0.
        if (left < n.release) env *= static_cast<float>(left / n.release);
        const float v = n.volume * env * wave(n.wave, phase, t, noise, noise_);
        if (at >= 0 && at < static_cast<long long>(total)) samples_[static_cast<size_t>(at)] += v;
    }
}

void Buffer::lowpass(float cutoff) {
    // The share of the gap to the input closed at each sample: 1000 Hz at a rate of 22050 gives
    // about 0.25.
    const float a = 1 - std::exp(-static_cast<float>(twoPi) * cutoff / sampleRate);
    float y = 0;
    for (float& s : samples_) s = y += a * (s - y);
}

void Buffer::highpass(float cutoff) {
    const float a = 1 - std::exp(-static_cast<float>(twoPi) * cutoff / sampleRate);
    float low = 0;
    for (float& s : samples_) {
        low += a * (s - low);
        s -= low;
    }
}

void Buffer::normalise(float peak) {
    float top = 0;
    for (float s : samples_) top = std::max(top, std::fabs(s));
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (top <= 0) return;
    const float k = peak / top;
    for (float& s : samples_) s *= k;
}

}  // namespace content::sound
