#pragma once
#include <cstdint>

namespace engine {

// The one random source of the game. Its own arithmetic (not the standard distributions) so that a
// seed plays the same on every compiler and platform.
class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { setSeed(seed); }
    void setSeed(uint64_t seed);
    // Integer in [a, b); returns a when b <= a.
    int range(int a, int b);
    // Real in [a, b].
    float range(float a, float b);
    double value01();  // [0, 1]

private:
    uint64_t next();
    uint64_t s_[4]{};
};

}  // namespace engine
