#include "platform/scene/Random.h"

namespace tl {
namespace {
// xoshiro256** seeded through splitmix64: small, fast and fully specified, so a seed
// gives the same sequence everywhere (the standard distributions do not promise that).
std::uint64_t g_state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : g_state) s = SplitMix(x);
}

std::uint64_t Random::Next() {
    const std::uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const std::uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come up.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace tl
