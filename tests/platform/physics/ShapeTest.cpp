/*
 * Checks the collision geometry on bare shapes, with no scene or bodies. Boxes are built from a
 * centre, a rotation and half extents, spheres from a centre and a radius. The shapes then go
 * through the overlap, penetration and ray functions, with positions chosen so that the gap or
 * depth can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "platform/physics/Shape.h"
#include "platform/scene/Transform.h"

using tl::Shape;

namespace {

Shape BoxAt(glm::vec3 c, glm::vec3 half, glm::vec3 eulerDegrees = glm::vec3(0)) {
    return Shape::Box(c, glm::mat3_cast(tl::EulerToQuat(eulerDegrees)), half);
}

struct OverlapCase {
    const char* what;
    Shape a;
    Shape b;
    bool overlap;
};

TEST(ShapeTest, OverlapTable) {
    // Touching faces count as overlap. The turned box reaches 1 + 1.414 = 2.414, between the 2.45
    // and 2.35 tried. The sphere by the corner is 0.6 away on each axis but 1.04 in a straight
    // line, so testing the axes one at a time would wrongly report a hit.
    const OverlapCase cases[] = {
        {"boxes apart", BoxAt({0, 0, 0}, {1, 1, 1}), BoxAt({2.1f, 0, 0}, {1, 1, 1}), false},
        {"boxes touching faces", BoxAt({0, 0, 0}, {1, 1, 1}), BoxAt({2.0f, 0, 0}, {1, 1, 1}), true},
        {"boxes overlapping", BoxAt({0, 0, 0}, {1, 1, 1}), BoxAt({1.5f, 0.5f, 0}, {1, 1, 1}), true},
        // A box turned 45 degrees reaches sqrt(2) along X: its corner is 1.414 from its centre.
        {"turned box short of the corner", BoxAt({0, 0, 0}, {1, 1, 1}), BoxAt({2.45f, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         false},
        {"turned box corner inside", BoxAt({0, 0, 0}, {1, 1, 1}), BoxAt({2.35f, 0, 0}, {1, 1, 1}, {0, 45, 0}), true},
        {"long thin boxes crossing", BoxAt({0, 0, 0}, {10, 0.1f, 0.1f}), BoxAt({0, 0, 0}, {0.1f, 0.1f, 10}), true},
        {"spheres apart", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2.01f, 0, 0}, 1), false},
        {"spheres touching", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({1.99f, 0, 0}, 1), true},
        {"sphere by a box corner, apart", Shape::Sphere({1.6f, 1.6f, 1.6f}, 1), BoxAt({0, 0, 0}, {1, 1, 1}), false},
        {"sphere on a box face", Shape::Sphere({0, 1.9f, 0}, 1), BoxAt({0, 0, 0}, {1, 1, 1}), true},
        {"sphere inside a box", Shape::Sphere({0.2f, 0, 0}, 0.1f), BoxAt({0, 0, 0}, {1, 1, 1}), true},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(tl::ShapesOverlap(c.a, c.b), c.overlap) << c.what;
        // The answer must not depend on the order, also where a box meets a sphere.
        EXPECT_EQ(tl::ShapesOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

// Two boxes standing edge on edge, crossed, the whole pair turned out of line with the world
// axes: only the axis across both edges tells them apart, and their world boxes meet.
TEST(ShapeTest, EdgeOnEdgeNeedsTheCrossAxis) {
    const glm::quat q = tl::EulerToQuat({20, 30, 10});
    // The gap is measured between the centres. Each cube reaches 1.414 towards the other, so the
    // edges meet at 2.83: 3.0 leaves 0.17 free and 2.7 overlaps by 0.13.
    auto pair = [&](float gap) {
        const Shape a = Shape::Box(glm::vec3(0), glm::mat3_cast(q * tl::EulerToQuat({0, 0, 45})), glm::vec3(1));
        const Shape b = Shape::Box(q * glm::vec3(0, gap, 0), glm::mat3_cast(q * tl::EulerToQuat({45, 0, 0})),
                                   glm::vec3(1));
        return std::pair{a, b};
    };
    const auto [a1, b1] = pair(3.0f);  // edges 0.17 apart
    EXPECT_TRUE(a1.bounds().Intersects(b1.bounds()));
    EXPECT_FALSE(tl::ShapesOverlap(a1, b1));
    EXPECT_TRUE(tl::ShapesOverlap(a1, b1, 0.2f));
    const auto [a2, b2] = pair(2.7f);  // edges 0.13 into each other
    EXPECT_TRUE(tl::ShapesOverlap(a2, b2));
}

TEST(ShapeTest, SkinCountsNearlyTouchingShapes) {
    const Shape a = BoxAt({0, 0, 0}, {1, 1, 1});
    const Shape b = BoxAt({2.01f, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(tl::ShapesOverlap(a, b));
    // The faces are 0.01 apart, which a skin of 0.02 bridges.
    EXPECT_TRUE(tl::ShapesOverlap(a, b, 0.02f));
}

TEST(ShapeTest, PenetrationGivesTheShortestWayOut) {
    glm::vec3 n;
    float depth = 0;
    // The first box starts at Z 0.8 and the second ends at 1, so the depth is 0.2. The normal is
    // the way the first shape must move to get clear.
    ASSERT_TRUE(tl::ShapePenetration(BoxAt({0, 0, 1.8f}, {1, 1, 1}), BoxAt({0, 0, 0}, {5, 5, 1}), n, depth));
    EXPECT_NEAR(depth, 0.2f, 1e-4f);
    EXPECT_NEAR(n.z, 1.0f, 1e-4f);
    ASSERT_TRUE(tl::ShapePenetration(Shape::Sphere({0, 1.5f, 0}, 1), BoxAt({0, 0, 0}, {1, 1, 1}), n, depth));
    EXPECT_NEAR(depth, 0.5f, 1e-4f);
    EXPECT_NEAR(n.y, 1.0f, 1e-4f);
    // Same pair swapped: now the box is the one to move, so the normal points down.
    ASSERT_TRUE(tl::ShapePenetration(BoxAt({0, 0, 0}, {1, 1, 1}), Shape::Sphere({0, 1.5f, 0}, 1), n, depth));
    EXPECT_NEAR(n.y, -1.0f, 1e-4f);
}

TEST(ShapeTest, RaysHitTheNearFaceAndMissFromInside) {
    float d = 0;
    glm::vec3 n;
    const Shape box = BoxAt({0, 0, 10}, {1, 1, 1});
    // The direction has length 2, yet the distance comes back in world units: 9, not 4.5.
    ASSERT_TRUE(tl::ShapeRaycast(box, {0, 0, 0}, {0, 0, 2}, 100, d, n));
    EXPECT_NEAR(d, 9.0f, 1e-4f);
    EXPECT_NEAR(n.z, -1.0f, 1e-4f);
    EXPECT_FALSE(tl::ShapeRaycast(box, {0, 0, 0}, {0, 0, 1}, 8.5f, d, n));
    // A ray that starts inside the box reports no hit, not even on the far face.
    EXPECT_FALSE(tl::ShapeRaycast(box, {0, 0, 10}, {0, 0, 1}, 100, d, n));
    EXPECT_FALSE(tl::ShapeRaycast(box, {0, 3, 0}, {0, 0, 1}, 100, d, n));
    const Shape ball = Shape::Sphere({0, 0, 5}, 1);
    ASSERT_TRUE(tl::ShapeRaycast(ball, {0, 0, 0}, {0, 0, 1}, 100, d, n));
    EXPECT_NEAR(d, 4.0f, 1e-4f);
    EXPECT_NEAR(n.z, -1.0f, 1e-4f);
}

}  // namespace
