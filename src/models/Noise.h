#pragma once

#include <cmath>
#include <cstdint>

namespace tl::noise {

// Smooth value noise for scenery: the same inputs always give the same land, on every machine.
inline float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// The hashes at the four corners of one cell of the lattice, kept for the next look at the same
// cell: land sampled a metre or two apart mostly falls in the same cells, and the hashes are
// most of the work.
struct Corners {
    int ix = 0, iy = 0;
    bool known = false;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
};

// `memo`, when given, must only ever be used with the same seed.
inline float Value(float x, float y, std::uint32_t seed, Corners* memo = nullptr) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    Corners here;
    Corners& k = memo ? *memo : here;
    if (!k.known || k.ix != ix || k.iy != iy) {
        k = {ix, iy, true, Hash(ix, iy, seed), Hash(ix + 1, iy, seed), Hash(ix, iy + 1, seed), Hash(ix + 1, iy + 1, seed)};
    }
    const float a = k.a, b = k.b, c = k.c, d = k.d;
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Several octaves added, 0..1. `memo`, when given, holds one Corners for each octave and must
// only ever be used with the same seed.
inline float Fractal(float x, float y, std::uint32_t seed, int octaves = 4, Corners* memo = nullptr) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f, frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += Value(x * frequency, y * frequency, seed + static_cast<std::uint32_t>(i) * 101u, memo ? memo + i : nullptr) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / total;
}

// Fractal noise of one seed and number of octaves that keeps the cells it last looked at: the
// same figures as Fractal, for many samples close together.
class Field {
public:
    static constexpr int kMaxOctaves = 8;
    Field(std::uint32_t seed, int octaves) : seed_(seed), octaves_(octaves < kMaxOctaves ? octaves : kMaxOctaves) {}
    float operator()(float x, float y) { return Fractal(x, y, seed_, octaves_, memo_); }

private:
    std::uint32_t seed_;
    int octaves_;
    Corners memo_[kMaxOctaves];
};

inline float SmoothStep(float e0, float e1, float x) {
    // As fmin(fmax(v, 0), 1), NaN to 0 included, without a call into the maths library.
    const float v = (x - e0) / (e1 - e0);
    const float above = v > 0.0f ? v : 0.0f;
    const float t = above < 1.0f ? above : 1.0f;
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace tl::noise
