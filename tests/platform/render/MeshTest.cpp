/*
 * Builds small solids and hand-written triangles in memory, without drawing them, and checks their
 * winding, normals, bounds, repair and merging. The builder tests turn shape calls into a mesh and
 * read its position, index, normal and colour arrays directly; the mesh tests fill or merge those
 * arrays themselves. One winding check serves both builder and merge tests, since a mirroring
 * transform reverses the turn of a triangle in either path.
 */
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace {

// For a closed solid around `centre`, every triangle must face outward: wound clockwise seen
// from outside, which makes cross(b - a, c - a) point away from the inside.
int InwardTriangles(const tl::Mesh& m, glm::vec3 centre) {
    int inward = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no facing, so slivers whose cross product is shorter than
        // 1e-6 are passed over.
        if (glm::dot(n, n) < 1e-12f) continue;
        // Measured from the triangle's middle, so `centre` must lie on the inner side of every
        // face. A face edge-on to it counts as inward too.
        if (glm::dot(n, (a + b + c) / 3.0f - centre) <= 0.0f) ++inward;
    }
    return inward;
}

TEST(MeshBuilderTest, SolidsFaceOutwardEvenWhenMirrored) {
    struct Case {
        const char* what;
        std::function<void(tl::MeshBuilder&)> build;
    };
    // Each solid surrounds the origin, which the transform below carries to (5, 1, 2), the centre
    // given to the checks. The cone starts at y = -1 for that reason; a new case must surround the
    // origin too.
    const Case cases[] = {
        {"box", [](tl::MeshBuilder& b) { b.AddBox({0, 0, 0}, {2, 1, 3}); }},
        {"tapered box", [](tl::MeshBuilder& b) { b.AddTaperedBox({0, 0, 0}, {3, 1, 2}, 1.0f); }},
        {"cylinder", [](tl::MeshBuilder& b) { b.AddCylinder({0, 0, 0}, {1, 0, 0}, 0.5f, 2.0f, 12); }},
        {"cone", [](tl::MeshBuilder& b) { b.AddCone({0, -1, 0}, {0, 1, 0}, 1.0f, 2.0f, 9); }},
        {"sphere", [](tl::MeshBuilder& b) { b.AddSphere({0, 0, 0}, 1.0f, 6, 9); }},
        {"swept section with caps", [](tl::MeshBuilder& b) {
             b.Sweep({{-1, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {1, -0.5f}}, {{0, 0, -2}, {0, 0, 0}, {0.2f, 0, 2}}, true, true);
         }},
    };
    for (const Case& c : cases) {
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (mirrored ? ", mirrored" : ""));
            tl::MeshBuilder b;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), {5, 1, 2});
            // The scale acts before the move, so the solid flips about its own origin: x = 1
            // becomes -1, then lands at 4, and the centre stays put.
            if (mirrored) m = glm::scale(m, {-1, 1, 1});
            b.PushTransform(m);
            c.build(b);
            auto mesh = b.Build(c.what);
            // An empty mesh would have no inward triangles and pass the next check unnoticed.
            ASSERT_GT(mesh->triangleCount(), 4u);
            EXPECT_EQ(InwardTriangles(*mesh, {5, 1, 2}), 0);
            // The normals the builder gives agree with the faces.
            for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
                EXPECT_GT(glm::dot(mesh->normals[i], mesh->positions[i] - glm::vec3(5, 1, 2)), -1e-3f);
            }
        }
    }
}

TEST(MeshBuilderTest, QuadsTakeTheColourAndFaceTheWayAsked) {
    tl::MeshBuilder b;
    b.SetColor(glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    // Corners given counter-clockwise as seen from +Y: the builder turns them round.
    b.AddQuad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0});
    auto m = b.Build("Quad");
    const glm::vec3 a = m->positions[m->indices[0]], bb = m->positions[m->indices[1]], c = m->positions[m->indices[2]];
    // In the order given, the first three corners yield a cross product of (0, -1, 0), so a
    // positive y proves the order was turned.
    EXPECT_GT(glm::cross(bb - a, c - a).y, 0.0f);
    // Half of 255 is 127.5, so the 128 expects rounding, not truncation.
    EXPECT_EQ(m->colors[0], glm::u8vec4(255, 128, 0, 255));
}

TEST(MeshTest, BoundsFollowChanges) {
    tl::Mesh m;
    m.positions = {{0, 0, 0}, {1, 2, 3}, {-1, 0, 0}};
    m.indices = {0, 1, 2};
    // Reading the bounds before the edit matters: a box remembered from here would show up as
    // stale afterwards.
    EXPECT_EQ(m.bounds().min, glm::vec3(-1, 0, 0));
    EXPECT_EQ(m.bounds().max, glm::vec3(1, 2, 3));
    m.positions[1] = {4, 4, 4};
    m.MarkChanged();
    EXPECT_EQ(m.bounds().max, glm::vec3(4, 4, 4));
    const std::uint32_t v = m.version();
    m.MarkChanged();
    EXPECT_GT(m.version(), v);
}

TEST(MeshTest, ValidateDropsWhatCannotBeDrawn) {
    tl::Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2, 0, 1, 9, 2, 1};  // a triangle naming a missing vertex, and a stray pair
    m.colors = {glm::u8vec4(1)};
    const std::string found = m.Validate();
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    // One colour for three vertices is filled up to one per vertex.
    EXPECT_EQ(m.colors.size(), 3u);
    EXPECT_NE(found.find("missing vertices"), std::string::npos);
    EXPECT_NE(found.find("multiple of three"), std::string::npos);
    // The first call repaired the mesh in place, so a second finds nothing to report.
    EXPECT_EQ(m.Validate(), "");
}

TEST(MeshTest, AppendPlacesTurnsAndKeepsMirroredFacesOutward) {
    tl::MeshBuilder b;
    b.AddBox({0, 0, 0}, {1, 1, 1});
    auto box = b.Build("Box");
    tl::Mesh merged;
    merged.Append(*box, glm::translate(glm::mat4(1.0f), {10, 0, 0}));
    merged.Append(*box, glm::scale(glm::translate(glm::mat4(1.0f), {-10, 0, 0}), {-2, 1, 1}));
    EXPECT_EQ(merged.vertexCount(), 2 * box->vertexCount());
    // The unit box reaches 0.5 from its middle; doubled in x it reaches 1, hence -10 - 1 = -11
    // here and 10 + 0.5 = 10.5 on the other side.
    EXPECT_NEAR(merged.bounds().min.x, -11.0f, 1e-5f);
    EXPECT_NEAR(merged.bounds().max.x, 10.5f, 1e-5f);
    // Merged again separately because the winding check takes a single centre.
    tl::Mesh first, second;
    first.Append(*box, glm::translate(glm::mat4(1.0f), {10, 0, 0}));
    second.Append(*box, glm::scale(glm::translate(glm::mat4(1.0f), {-10, 0, 0}), {-2, 1, 1}));
    EXPECT_EQ(InwardTriangles(first, {10, 0, 0}), 0);
    EXPECT_EQ(InwardTriangles(second, {-10, 0, 0}), 0);
    for (std::size_t i = 0; i < second.vertexCount(); ++i) {
        // A normal put through the -2 scale as it stands would come out with length 2 on the x
        // faces.
        EXPECT_NEAR(glm::length(second.normals[i]), 1.0f, 1e-4f);
        EXPECT_GT(glm::dot(second.normals[i], second.positions[i] - glm::vec3(-10, 0, 0)), 0.0f);
    }
}

// Merged scenery must land exactly where the full matrix product puts it: the level's meshes
// are compared to the last bit when the builders are made faster.
TEST(MeshTest, AppendedPointsAreTheFullProductToTheLastBit) {
    tl::Mesh one;
    for (int i = 0; i < 64; ++i) {
        const float f = static_cast<float>(i);
        // Uneven fractions make rounding differences show; the 0.7 also keeps the first point from
        // dividing by zero.
        one.positions.push_back({f * 0.37f - 11.3f, std::sin(f) * 7.1f, 1e3f / (f + 0.7f)});
    }
    const glm::mat4 place = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {123.456f, -7.89f, 4321.5f}), 0.731f,
                                                   glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f))),
                                       {1.37f, 0.93f, -1.21f});
    tl::Mesh merged;
    // A vertex already present shifts the appended points by one, hence the i + 1 below.
    merged.positions = {{1, 2, 3}};
    merged.Append(one, place);
    ASSERT_EQ(merged.positions.size(), one.positions.size() + 1);
    for (std::size_t i = 0; i < one.positions.size(); ++i) {
        const glm::vec3 full(place * glm::vec4(one.positions[i], 1.0f));
        // Compared exactly on purpose: summing the same products in another order can change the
        // last bit.
        EXPECT_EQ(merged.positions[i + 1], full) << i;
    }
}

TEST(MeshTest, LightmapCoordinatesFallBackToTheFirstSetWhenMerged) {
    tl::Mesh withSecond, withoutSecond, merged;
    for (tl::Mesh* m : {&withSecond, &withoutSecond}) {
        m->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        m->uv = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}};
        m->indices = {0, 1, 2};
    }
    withSecond.uv2 = {{0.9f, 0.9f}, {0.8f, 0.8f}, {0.7f, 0.7f}};
    // The mesh lacking a second set goes first, so vertices 0 to 2 must borrow `uv` and 3 to 5
    // keep their own `uv2`.
    merged.Append(withoutSecond, glm::mat4(1.0f));
    merged.Append(withSecond, glm::mat4(1.0f));
    ASSERT_EQ(merged.uv2.size(), 6u);
    EXPECT_EQ(merged.uv2[0], glm::vec2(0.1f, 0.1f));
    EXPECT_EQ(merged.uv2[3], glm::vec2(0.9f, 0.9f));
    EXPECT_EQ(merged.uv.size(), 6u);
}

}  // namespace
