#include <gtest/gtest.h>

#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/render/OverlayLayer.h"
#include "platform/render/Texture.h"

namespace {

using Box = tl::OverlayLayer::Box;

// Two panels in commands of their own (each in its own clip rectangle), the second wherever
// `x` puts it, with `texture` on the first.
tl::DrawList2D Panels(float x, const tl::Texture* texture = nullptr, glm::vec4 color = {0, 0, 1, 0.5f}) {
    tl::DrawList2D list;
    list.PushClipRect({0, 0}, {400, 720});
    list.AddRect({20, 20}, {120, 80}, {1, 0, 0, 1}, texture);
    list.PopClipRect();
    list.PushClipRect({400, 0}, {1280, 720});
    list.AddRect({x, 300}, {x + 100, 340}, color);
    list.PopClipRect();
    return list;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

bool Covered(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& b : boxes)
        if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
    return false;
}

long Area(const std::vector<Box>& boxes) {
    long a = 0;
    for (const Box& b : boxes) a += static_cast<long>(b.x1 - b.x0) * (b.y1 - b.y0);
    return a;
}

TEST(OverlayLayer, DrawsWholeAtFirstAndAfterAResizeOrAForgetAndNothingWhenUnchanged) {
    tl::OverlayLayer layer;
    const Box whole{0, 0, 1280, 720};
    EXPECT_EQ(layer.Update(Panels(500), 1280, 720), std::vector<Box>{whole});
    EXPECT_TRUE(layer.Update(Panels(500), 1280, 720).empty()) << "the same list again";
    EXPECT_EQ(layer.Update(Panels(500), 2400, 1080), std::vector<Box>({{0, 0, 2400, 1080}})) << "a new size";
    EXPECT_TRUE(layer.Update(Panels(500), 2400, 1080).empty());
    layer.Forget();
    EXPECT_EQ(layer.Update(Panels(500), 2400, 1080), std::vector<Box>({{0, 0, 2400, 1080}})) << "a new target";
}

// What changed is drawn again where it was and where it is now; what did not change is left.
TEST(OverlayLayer, RedrawsOnlyWhereAChangedCommandWasAndIs) {
    tl::Texture picture(4, 4);
    struct Case {
        const char* what;
        tl::DrawList2D before, after;
        std::vector<Box> within;   // each redrawn part lies in one of these
        std::vector<Box> touched;  // and each of these is redrawn
    };
    const Box first{19, 19, 121, 81}, secondAt500{499, 299, 601, 341}, secondAt700{699, 299, 801, 341};
    std::vector<Case> cases;
    cases.push_back({"moved", Panels(500), Panels(700), {secondAt500, secondAt700}, {secondAt500, secondAt700}});
    cases.push_back({"recoloured", Panels(500), Panels(500, nullptr, {0, 1, 0, 0.5f}), {secondAt500}, {secondAt500}});
    cases.push_back({"another texture", Panels(500), Panels(500, &picture), {first}, {first}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        tl::OverlayLayer layer;
        layer.Update(c.before, 1280, 720);
        const std::vector<Box> parts = layer.Update(c.after, 1280, 720);
        ASSERT_FALSE(parts.empty());
        for (const Box& p : parts) {
            bool in = false;
            for (const Box& w : c.within) in = in || Inside(p, w);
            EXPECT_TRUE(in) << "a redrawn part " << p.x0 << "," << p.y0 << " - " << p.x1 << "," << p.y1 << " reaches past the change";
        }
        for (const Box& t : c.touched) {
            bool redrawn = false;
            for (const Box& p : parts) redrawn = redrawn || Inside(t, p);
            EXPECT_TRUE(redrawn) << "the change at " << t.x0 << "," << t.y0 << " is not redrawn";
        }
    }
}

// A texture's pixels changing (the font's atlas gains letters) is a change even though the
// list is the same.
TEST(OverlayLayer, ATextureWhosePixelsChangedIsDrawnAgain) {
    tl::Texture picture(4, 4);
    tl::OverlayLayer layer;
    layer.Update(Panels(500, &picture), 1280, 720);
    EXPECT_TRUE(layer.Update(Panels(500, &picture), 1280, 720).empty());
    picture.Apply();
    const std::vector<Box> parts = layer.Update(Panels(500, &picture), 1280, 720);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(Inside(Box{20, 20, 120, 80}, parts[0]));
    EXPECT_LT(Area(parts), 120 * 80);
}

// A command that comes or goes redraws all that either list drew.
TEST(OverlayLayer, ACommandComingOrGoingRedrawsWhatEitherListDrew) {
    tl::OverlayLayer layer;
    tl::DrawList2D one;
    one.AddRect({20, 20}, {120, 80}, {1, 0, 0, 1});
    layer.Update(one, 1280, 720);
    const std::vector<Box> added = layer.Update(Panels(500), 1280, 720);
    ASSERT_FALSE(added.empty());
    for (const Box& b : {Box{20, 20, 120, 80}, Box{500, 300, 600, 340}}) EXPECT_TRUE(Covered(added, b.x0, b.y0) && Covered(added, b.x1 - 1, b.y1 - 1));
    const std::vector<Box> removed = layer.Update(one, 1280, 720);
    EXPECT_TRUE(Covered(removed, 550, 320)) << "where the panel that went was";
}

// The cover holds every pixel the list draws (the clip respected), and little else: a panel
// that lies mostly beyond the screen covers only what shows of it.
TEST(OverlayLayer, CoversWhatTheListDrawsAndLittleMore) {
    tl::DrawList2D list;
    list.AddRect({20, 20}, {120, 80}, {1, 0, 0, 1});
    // Reaches far below and above the screen, like a menu sliding in.
    list.AddRect({600, -1000}, {700, 1900}, {0, 1, 0, 0.5f});
    list.PushClipRect({1000, 0}, {1100, 720});
    list.AddRect({900, 300}, {1200, 400}, {0, 0, 1, 1});
    list.PopClipRect();
    tl::OverlayLayer layer;
    layer.Update(list, 1280, 720);
    const std::vector<Box>& cover = layer.cover();
    for (const glm::ivec2 p : {glm::ivec2{20, 20}, {119, 79}, {600, 0}, {699, 719}, {1000, 300}, {1099, 399}})
        EXPECT_TRUE(Covered(cover, p.x, p.y)) << p.x << ", " << p.y;
    for (const glm::ivec2 p : {glm::ivec2{300, 300}, {950, 350}, {1150, 350}, {20, 200}})
        EXPECT_FALSE(Covered(cover, p.x, p.y)) << p.x << ", " << p.y << " has nothing drawn";
    const int cell = tl::OverlayLayer::kCell;
    const long drawn = 100L * 60 + 100L * 720 + 100L * 100;
    EXPECT_LE(Area(cover), drawn + 2L * cell * (160 + 200 + 820 + 200));
    for (const Box& b : cover) EXPECT_TRUE(Inside(b, Box{0, 0, 1280, 720}));
    EXPECT_LE(cover.size(), 4u) << "runs of cells join into few rectangles";
}

}  // namespace
