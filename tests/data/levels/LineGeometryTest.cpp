#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "data/levels/LineGeometry.h"

namespace {

using tl::LineGeometry;
using tl::LinePiece;

constexpr float kPi = 3.14159265358979323846f;

LinePiece Straight(float length) { return {LinePiece::Kind::Straight, length, 0.0f, 0.0f}; }
LinePiece Curve(float radius, float turn) { return {LinePiece::Kind::Curve, 0.0f, radius, turn}; }

TEST(LineGeometry, LaysStraightsAlongZAndCurvesTowardTheirSide) {
    const LineGeometry line({Straight(100), Curve(200, 90)});
    EXPECT_NEAR(line.length(), 100.0f + 200.0f * kPi / 2.0f, 1e-3f);
    const auto mid = line.At(50);
    EXPECT_NEAR(mid.position.z, 50.0f, 1e-4f);
    EXPECT_NEAR(mid.position.x, 0.0f, 1e-4f);
    // A right turn of 90 degrees ends 200 m to the right (+X), heading along +X.
    const auto end = line.At(line.length());
    EXPECT_NEAR(end.position.x, 200.0f, 1e-2f);
    EXPECT_NEAR(end.position.z, 300.0f, 1e-2f);
    EXPECT_NEAR(end.heading, kPi / 2.0f, 1e-4f);
    EXPECT_NEAR(end.Forward().x, 1.0f, 1e-4f);

    const LineGeometry left({Curve(200, -90)});
    EXPECT_NEAR(left.At(left.length()).position.x, -200.0f, 1e-2f);
}

TEST(LineGeometry, RunsStraightOnBeyondEitherEnd) {
    const LineGeometry line({Curve(100, 90)});
    const auto past = line.At(line.length() + 10.0f);
    EXPECT_NEAR(past.position.x, 110.0f, 1e-2f);
    EXPECT_NEAR(line.At(-5.0f).position.z, -5.0f, 1e-4f);
}

TEST(LineGeometry, PlacesLateralOffsetsToTheRight) {
    const LineGeometry line({Straight(100)});
    const glm::vec3 p = line.Place(40.0f, 3.0f, 2.0f);
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 40.0f, 1e-5f);
}

TEST(LineGeometry, ChordDeviationIsTheSagittaOfACurve) {
    const LineGeometry straight({Straight(500)});
    EXPECT_NEAR(straight.ChordDeviation(10, 400), 0.0f, 1e-4f);
    const LineGeometry arc({Curve(1000, 20)});
    const float theta = 20.0f * kPi / 180.0f;
    EXPECT_NEAR(arc.ChordDeviation(0, arc.length()), 1000.0f * (1.0f - std::cos(theta / 2.0f)), 0.05f);
}

TEST(LineGeometry, SlicesPiecesAtAnyDistance) {
    const std::vector<LinePiece> pieces{Straight(100), Curve(200, 40), Straight(50)};
    const float curveLength = 200.0f * 40.0f * kPi / 180.0f;
    const auto cut = LineGeometry::Slice(pieces, 60, 100 + curveLength / 2.0f);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_FLOAT_EQ(cut[0].length, 40.0f);
    EXPECT_NEAR(cut[1].turn, 20.0f, 1e-4f);
    // Laying the slice from the pose at its start reproduces the original line.
    const LineGeometry whole(pieces);
    const LineGeometry part(cut, whole.At(60));
    const glm::vec3 a = part.At(part.length()).position, b = whole.At(100 + curveLength / 2.0f).position;
    EXPECT_NEAR(a.x, b.x, 1e-2f);
    EXPECT_NEAR(a.z, b.z, 1e-2f);
}

TEST(LineGeometry, FindsTheNearestDistance) {
    const LineGeometry line({Straight(100), Curve(300, 30), Straight(200)});
    float gap = 0.0f;
    const glm::vec3 p = line.Place(250.0f, 4.0f);
    EXPECT_NEAR(line.Nearest(p, &gap), 250.0f, 0.05f);
    EXPECT_NEAR(gap, 4.0f, 0.05f);
}

}  // namespace

namespace {

// The plain walk the index stands in for: every 2 m sample, the first of the nearest kept,
// then the same refinement.
float NearestByWalk(const LineGeometry& line, const glm::vec3& world, float* separation) {
    auto gap = [&](float d) {
        glm::vec3 v = line.At(d).position - world;
        v.y = 0.0f;
        return glm::length(v);
    };
    float best = 0.0f;
    float bestGap = gap(0.0f);
    for (float d = 2.0f; d < line.length() + 2.0f; d += 2.0f) {
        const float dd = std::min(d, line.length());
        if (const float g = gap(dd); g < bestGap) {
            bestGap = g;
            best = dd;
        }
    }
    float lo = std::max(0.0f, best - 2.0f), hi = std::min(line.length(), best + 2.0f);
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (gap(m1) < gap(m2)) hi = m2;
        else lo = m1;
    }
    *separation = gap((lo + hi) / 2.0f);
    return (lo + hi) / 2.0f;
}

// The lines the lookups are tried on: one that winds, a hairpin whose legs lie close together,
// and one with no pieces at all.
struct TrialLines {
    LineGeometry winding{{Straight(700), Curve(1600, 7), Straight(900), Curve(300, -60), Straight(400), Curve(250, 80), Straight(1200),
                          Curve(2000, -27), Straight(3000)}};
    LineGeometry hairpin{{Straight(300), Curve(20, 90), Curve(20, 90), Straight(300)}};
    LineGeometry empty{{}};
};

// The same numbers in [0, 1) on every machine.
class Numbers {
public:
    explicit Numbers(std::uint32_t seed) : state_(seed) {}
    float operator()() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t state_;
};

}  // namespace

// The index must find exactly what the walk finds, to the last bit, since levels are built from
// it: points beside a winding line, far off it, at its ends, and where two stretches are
// equally near (a hairpin, whose legs the point sits between).
TEST(LineGeometry, NearestFindsExactlyWhatAWalkAlongTheLineFinds) {
    const TrialLines lines;
    const LineGeometry& hairpin = lines.hairpin;
    for (const LineGeometry* line : {&lines.winding, &lines.hairpin, &lines.empty}) {
        Numbers next(12345u);
        for (int i = 0; i < 400; ++i) {
            const float at = (next() * 1.2f - 0.1f) * std::max(line->length(), 1.0f);
            const float lateral = (next() - 0.5f) * (i % 4 == 0 ? 2000.0f : 80.0f);
            glm::vec3 p = line->Place(at, lateral);
            if (i % 7 == 0) p = line->Place(at, 0.0f) + glm::vec3(20.0f, 3.0f, 0.0f);
            float gapIndexed = 0.0f, gapWalked = 0.0f;
            const float indexed = line->Nearest(p, &gapIndexed);
            const float walked = NearestByWalk(*line, p, &gapWalked);
            ASSERT_EQ(indexed, walked) << "at " << at << " lateral " << lateral;
            ASSERT_EQ(gapIndexed, gapWalked);
        }
    }
    // Between the hairpin's legs, 20 m from each: the leg laid first wins.
    float gap = 0.0f;
    EXPECT_LT(hairpin.Nearest({20.0f, 0.0f, 150.0f}, &gap), 300.0f);
    EXPECT_NEAR(gap, 20.0f, 1e-3f);
}

// FartherThan answers true only where Nearest's separation is more than the distance asked,
// and does answer true for points plainly further off, on a winding line, a hairpin whose legs
// lie close together, and beyond either end.
TEST(LineGeometry, FartherThanIsTrueOnlyWhereTheNearestPointIsFurther) {
    const TrialLines lines;
    for (const LineGeometry* line : {&lines.winding, &lines.hairpin, &lines.empty}) {
        Numbers next(777u);
        int far = 0;
        for (int i = 0; i < 2000; ++i) {
            const float at = (next() * 1.2f - 0.1f) * std::max(line->length(), 1.0f);
            const glm::vec3 p = line->Place(at, (next() - 0.5f) * (i % 3 == 0 ? 600.0f : 40.0f));
            const float distance = 2.0f + 20.0f * next();
            float separation = 0.0f;
            line->Nearest(p, &separation);
            if (line->FartherThan(p, distance)) {
                ASSERT_GT(separation, distance) << "at " << at;
                ++far;
            } else {
                // Unsure only within the samples' spacing and a little rounding of the distance.
                ASSERT_LT(separation, distance + 2.0f) << "at " << at;
            }
        }
        EXPECT_GT(far, 500) << "nearly every point is plainly far off";
    }
}
