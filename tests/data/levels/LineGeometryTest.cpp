#include <gtest/gtest.h>

#include <cmath>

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
