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

// Where a coordinate falls in the lattice: its cell, and how far across it, eased. Samples
// that share a coordinate (a row of land, or a point and its neighbours across) share this.
struct Axis {
    int cell = 0;
    float eased = 0.0f;
    static Axis Of(float v) {
        const float f = std::floor(v);
        const float t = v - f;
        return {static_cast<int>(f), t * t * (3.0f - 2.0f * t)};
    }
};

// `memo`, when given, must only ever be used with the same seed.
inline float Value(Axis x, Axis y, std::uint32_t seed, Corners* memo = nullptr) {
    const int ix = x.cell, iy = y.cell;
    const float sx = x.eased, sy = y.eased;
    Corners here;
    Corners& k = memo ? *memo : here;
    if (!k.known || k.ix != ix || k.iy != iy) {
        k = {ix, iy, true, Hash(ix, iy, seed), Hash(ix + 1, iy, seed), Hash(ix, iy + 1, seed), Hash(ix + 1, iy + 1, seed)};
    }
    const float a = k.a, b = k.b, c = k.c, d = k.d;
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

inline float Value(float x, float y, std::uint32_t seed, Corners* memo = nullptr) { return Value(Axis::Of(x), Axis::Of(y), seed, memo); }

constexpr int kMaxOctaves = 8;

// A coordinate's place in the lattice at every octave (each twice as fine as the last).
struct Octaves {
    Axis at[kMaxOctaves];
    static Octaves Of(float v, int octaves) {
        Octaves o;
        float frequency = 1.0f;
        for (int i = 0; i < octaves && i < kMaxOctaves; ++i) {
            o.at[i] = Axis::Of(v * frequency);
            frequency *= 2.0f;
        }
        return o;
    }
};

// Several octaves added, 0..1, at coordinates already placed in the lattice. `memo`, when
// given, holds one Corners for each octave and must only ever be used with the same seed.
inline float Fractal(const Octaves& x, const Octaves& y, std::uint32_t seed, int octaves, Corners* memo = nullptr) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves && i < kMaxOctaves; ++i) {
        sum += Value(x.at[i], y.at[i], seed + static_cast<std::uint32_t>(i) * 101u, memo ? memo + i : nullptr) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// Several octaves added, 0..1 (at most kMaxOctaves).
inline float Fractal(float x, float y, std::uint32_t seed, int octaves = 4) {
    return Fractal(Octaves::Of(x, octaves), Octaves::Of(y, octaves), seed, octaves);
}

// Fractal noise of one seed and number of octaves that keeps the cells it last looked at: the
// same figures as Fractal, for many samples close together.
class Field {
public:
    Field(std::uint32_t seed, int octaves) : seed_(seed), octaves_(octaves < kMaxOctaves ? octaves : kMaxOctaves) {}
    int octaves() const { return octaves_; }
    float operator()(float x, float y) { return (*this)(Octaves::Of(x, octaves_), Octaves::Of(y, octaves_)); }
    float operator()(const Octaves& x, const Octaves& y) { return Fractal(x, y, seed_, octaves_, memo_); }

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
