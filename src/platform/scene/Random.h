#pragma once

#include <cstdint>

namespace tl {

// The game's random source: seedable, and the same on every machine for the same seed.
// Integer ranges exclude the maximum; float ranges include it.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // [min, max) for integers; min when max <= min.
    static int Range(int min, int max);
    // [min, max] for floats.
    static float Range(float min, float max);
    // [0, 1].
    static float value();

private:
    static std::uint64_t Next();
};

}  // namespace tl
