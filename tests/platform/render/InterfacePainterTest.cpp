#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/DrawList2D.h"
#include "platform/render/InterfacePainter.h"

namespace {

using Shape = tl::InterfacePainter::Shape;

struct ShapeCase {
    const char* name;
    Shape shape;
    double area;  // of the outline, in square pixels (0: not checked)
};

// The filled part of a shape is its triangles whose corners are all opaque; the soft rim
// around it fades to nothing. That part must cover the outline exactly once: a gap shows the
// scene through a button, and an overlap blends a translucent panel twice there.
class ShapeFillTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeFillTest, CoversItsOutlineOnceWithoutGapsOrOverlaps) {
    const ShapeCase& c = GetParam();
    const tl::Rect rect{100.0f, 50.0f, 300.0f, 120.0f};
    tl::DrawList2D list;
    tl::InterfacePainter::DrawShape(list, c.shape, rect, glm::mat4(1.0f), {0.2f, 0.4f, 0.8f, 1.0f});

    struct Tri {
        glm::vec2 a, b, e;
    };
    std::vector<Tri> filled;
    double filledArea = 0.0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const auto &p = v[idx[i]], &q = v[idx[i + 1]], &r = v[idx[i + 2]];
        if (p.color.a == 0 || q.color.a == 0 || r.color.a == 0) continue;
        filled.push_back({p.position, q.position, r.position});
        filledArea += std::abs((q.position.x - p.position.x) * (r.position.y - p.position.y) -
                               (r.position.x - p.position.x) * (q.position.y - p.position.y)) *
                      0.5;
    }
    ASSERT_FALSE(filled.empty());
    if (c.area > 0.0) {
        EXPECT_NEAR(filledArea, c.area, c.area * 0.01);
    }

    auto inside = [](const Tri& t, glm::vec2 p) {
        auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        const float d0 = side(t.a, t.b, p), d1 = side(t.b, t.e, p), d2 = side(t.e, t.a, p);
        return (d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0);
    };
    int overlaps = 0;
    for (float y = rect.y - 4.0f; y < rect.yMax() + 4.0f; y += 1.0f) {
        for (float x = rect.x - 4.0f; x < rect.xMax() + 4.0f; x += 1.0f) {
            const glm::vec2 p{x + 0.37f, y + 0.61f};
            int n = 0;
            for (const Tri& t : filled) n += inside(t, p) ? 1 : 0;
            if (n > 1) ++overlaps;
            if (!rect.Contains(p)) {
                EXPECT_EQ(n, 0) << "outside the box at " << p.x << ", " << p.y;
            }
        }
    }
    EXPECT_EQ(overlaps, 0);
    // The middle is always filled.
    int atCentre = 0;
    for (const Tri& t : filled) atCentre += inside(t, rect.center() + glm::vec2(0.37f, 0.61f)) ? 1 : 0;
    EXPECT_EQ(atCentre, 1);
}

constexpr double kPi = std::numbers::pi;
// A rounded corner of radius r leaves out (4 - pi) r^2 in all; arcs are drawn as chords, a
// little inside the true curve, which the tolerance allows for.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeFillTest,
                         ::testing::Values(ShapeCase{"Box", Shape::Box, 300.0 * 120.0},
                                           ShapeCase{"RoundedBox", Shape::RoundedBox, 300.0 * 120.0 - (4.0 - kPi) * 18.0 * 18.0},
                                           ShapeCase{"Pill", Shape::Pill, 300.0 * 120.0 - (4.0 - kPi) * 60.0 * 60.0},
                                           ShapeCase{"Disc", Shape::Disc, kPi * 150.0 * 60.0},
                                           ShapeCase{"Triangle", Shape::Triangle, 300.0 * 120.0 / 2.0},
                                           ShapeCase{"Star", Shape::Star, 0.0}),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

}  // namespace
