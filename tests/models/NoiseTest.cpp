#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "models/Noise.h"

namespace noise = tl::noise;

// A field keeps the cells it last looked at; what it answers must be exactly what the plain
// noise answers, whether the next sample falls in the same cell, a neighbour or far away, on
// either side of zero, for any seed and number of octaves.
TEST(Noise, AFieldAnswersExactlyAsThePlainNoise) {
    struct Case {
        std::uint32_t seed;
        int octaves;
    };
    for (const Case c : {Case{1u, 4}, Case{4u, 2}, Case{104u, 3}, Case{7u, 1}, Case{9u, 8}}) {
        noise::Field field(c.seed, c.octaves);
        std::uint32_t state = 99u + c.seed;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        };
        float x = -3.7f, y = 2.2f;
        for (int i = 0; i < 3000; ++i) {
            // Mostly small steps (within a cell or into the next), now and then a jump.
            const float reach = i % 50 == 0 ? 400.0f : i % 5 == 0 ? 1.5f : 0.05f;
            x += (next() - 0.5f) * reach;
            y += (next() - 0.5f) * reach;
            ASSERT_EQ(field(x, y), noise::Fractal(x, y, c.seed, c.octaves)) << "seed " << c.seed << " at " << x << ", " << y;
        }
        // Whole numbers lie on the cells' edges.
        for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 17.0f, -17.0f})
            EXPECT_EQ(field(v, -v), noise::Fractal(v, -v, c.seed, c.octaves)) << v;
    }
    // A memo given to the plain value noise changes nothing either.
    noise::Corners memo;
    for (float x = -5.0f; x < 5.0f; x += 0.13f)
        ASSERT_EQ(noise::Value(x, 0.5f * x, 11u, &memo), noise::Value(x, 0.5f * x, 11u)) << x;
}

// The smooth step holds 0 below its start and 1 past its end, NaN counting as below, and
// agrees with the clamp written with fmin and fmax in between.
TEST(Noise, SmoothStepClampsAsFminAndFmaxDo) {
    auto reference = [](float e0, float e1, float x) {
        const float t = std::fmin(std::fmax((x - e0) / (e1 - e0), 0.0f), 1.0f);
        return t * t * (3.0f - 2.0f * t);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float x : {-inf, -10.0f, 6.9f, 7.0f, 7.01f, 20.0f, 44.99f, 45.0f, 46.0f, 1e30f, inf, nan})
        EXPECT_EQ(noise::SmoothStep(7.0f, 45.0f, x), reference(7.0f, 45.0f, x)) << x;
    EXPECT_EQ(noise::SmoothStep(7.0f, 45.0f, nan), 0.0f);
}
