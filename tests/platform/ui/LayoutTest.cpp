// Canvas fitting, the canvas scaler and rect transform layout.
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

using tl::CanvasScaler;
using tl::GameObject;
using tl::RectTransform;
using tl::Screen;
using tl::UiFactory;

namespace {

class LayoutTest : public UiTest {};

TEST(CanvasScalerTest, FactorsForScreenShapes) {
    struct Case {
        int w, h;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float expected;
    };
    // The first four cases show the blend: a match of 0 takes the width ratio, 2400 / 1920 = 1.25,
    // and a match of 1 takes the height ratio, 1080 / 1080 = 1. On the 960 x 1080 screen the
    // ratios are 0.5 and 1; Expand picks the smaller and Shrink the larger.
    const Case cases[] = {
        {1920, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
        {2400, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.25f},
        {2400, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        // Half-way is the geometric mean of the two ratios.
        {3840, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {960, 1080, CanvasScaler::ScreenMatchMode::Expand, 0.0f, 0.5f},
        {960, 1080, CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1.0f},
        // Nothing useful to scale by: stay at 1 rather than collapse the interface.
        {0, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
        {1920, 0, CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        CanvasScaler s;
        s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        s.referenceResolution = {1920, 1080};
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h, 96.0f), c.expected, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    // The mode stays at its default here, where the scaler's own factor is used; a negative one
    // comes back as 1, so the interface is never mirrored or lost.
    CanvasScaler fixed;
    fixed.scaleFactor = -3.0f;
    EXPECT_EQ(fixed.ComputeScaleFactor(1920, 1080, 96.0f), 1.0f);
    fixed.uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
    EXPECT_EQ(fixed.ComputeScaleFactor(1920, 1080, 192.0f), 2.0f);
}

// The scaler keeps its last answer: a change to any one thing it is worked out from must give
// the answer a scaler that never answered before gives.
TEST(CanvasScalerTest, AChangeToAnyInputIsAnsweredAfresh) {
    // The inputs that arrive as arguments; the others are fields of the scaler. A Change gets
    // both, so one table can alter either kind.
    struct Asked {
        int w = 2400, h = 1080;
        float dpi = 96.0f;
    };
    using Change = void (*)(CanvasScaler&, Asked&);
    // The changes pile up and their order matters, since each must move the result. From 1.25 the
    // first six steps give 3840 / 1920 = 2, then 1 by height, 2160 / 1080 = 2, 2160 / 540 = 4, and
    // the smaller of 2 and 4 = 2 with Expand. Height has to follow match: while match is 0 a new
    // height would change nothing. In the same way the factor comes before the physical mode, and
    // both dpi steps after it.
    const std::pair<const char*, Change> changes[] = {
        {"width", [](CanvasScaler&, Asked& a) { a.w = 3840; }},
        {"match", [](CanvasScaler& s, Asked&) { s.matchWidthOrHeight = 1.0f; }},
        {"height", [](CanvasScaler&, Asked& a) { a.h = 2160; }},
        {"reference", [](CanvasScaler& s, Asked&) { s.referenceResolution = {1920, 540}; }},
        {"match mode", [](CanvasScaler& s, Asked&) { s.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand; }},
        {"scale mode", [](CanvasScaler& s, Asked&) { s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize; }},
        {"factor", [](CanvasScaler& s, Asked&) { s.scaleFactor = 3.0f; }},
        {"physical", [](CanvasScaler& s, Asked&) { s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize; }},
        {"dpi", [](CanvasScaler&, Asked& a) { a.dpi = 192.0f; }},
        {"sprite dpi", [](CanvasScaler& s, Asked&) { s.defaultSpriteDPI = 48.0f; }},
    };
    CanvasScaler kept;
    kept.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    kept.referenceResolution = {1920, 1080};
    Asked asked;
    float before = kept.ComputeScaleFactor(asked.w, asked.h, asked.dpi);
    EXPECT_FLOAT_EQ(before, 1.25f);
    for (const auto& [what, change] : changes) {
        change(kept, asked);
        // Takes over the settings but no remembered answer. A new field that feeds the factor must
        // be copied here too, or the two scalers would be compared on different settings.
        CanvasScaler fresh;
        fresh.uiScaleMode = kept.uiScaleMode;
        fresh.scaleFactor = kept.scaleFactor;
        fresh.referenceResolution = kept.referenceResolution;
        fresh.screenMatchMode = kept.screenMatchMode;
        fresh.matchWidthOrHeight = kept.matchWidthOrHeight;
        fresh.defaultSpriteDPI = kept.defaultSpriteDPI;
        const float now = kept.ComputeScaleFactor(asked.w, asked.h, asked.dpi);
        EXPECT_EQ(now, fresh.ComputeScaleFactor(asked.w, asked.h, asked.dpi)) << what;
        // Without this a step that leaves the factor alone would pass even if the scaler returned
        // its old answer.
        EXPECT_NE(now, before) << what << " should have changed the answer";
        before = now;
    }
}

TEST_F(LayoutTest, AScreenCanvasCoversTheScreenInPixels) {
    Screen::SetSize(2400, 1080);
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0, {1920, 1080}, 0.0f);
    auto* rt = RectTransform::Of(canvas);
    EXPECT_FLOAT_EQ(canvas->GetComponent<tl::Canvas>()->scaleFactor(), 1.25f);
    // The rect is in canvas units, the screen divided by the factor: 2400 / 1.25 = 1920 and 1080 /
    // 1.25 = 864. The screen rect below multiplies the factor back in and gets the full pixel
    // size.
    EXPECT_EQ(rt->rect().size(), glm::vec2(1920, 864));
    const tl::Rect screen = rt->screenRect();
    EXPECT_NEAR(screen.xMin(), 0, 1e-3);
    EXPECT_NEAR(screen.yMin(), 0, 1e-3);
    EXPECT_NEAR(screen.xMax(), 2400, 1e-3);
    EXPECT_NEAR(screen.yMax(), 1080, 1e-3);
}

TEST_F(LayoutTest, AnchoredElementsFollowTheirCornerWhenTheScreenChanges) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0, {1920, 1080}, 1.0f);
    GameObject* corner = UiFactory::CreateObject("Corner", canvas, {0, 0}, {200, 100});
    auto* rt = RectTransform::Of(corner);
    // Anchors and pivot all sit in the top right corner, so the anchored position is the distance
    // of that corner from the screen's: 1920 - 20 = 1900 and 1080 - 10 = 1070.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetAnchoredPosition({-20, -10});
    tl::Rect r = rt->screenRect();
    EXPECT_NEAR(r.xMax(), 1900, 1e-3);
    EXPECT_NEAR(r.yMax(), 1070, 1e-3);

    // The canvas matches height, which is still 1080, so the factor stays 1 and only the canvas
    // width grows. The right edge goes to 2400 - 20 = 2380 while the stored offset and the width
    // of 200 hold.
    Screen::SetSize(2400, 1080);
    Frames(1);
    r = rt->screenRect();
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-20, -10));
    EXPECT_NEAR(r.xMax(), 2380, 1e-3);
    EXPECT_NEAR(r.yMax(), 1070, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
}

TEST_F(LayoutTest, StretchedElementsResizeWithTheirParent) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* panel = UiFactory::CreateObject("Panel", canvas, {0, 0}, {800, 400});
    GameObject* inner = UiFactory::CreateObject("Inner", panel);
    auto* in = RectTransform::Of(inner);
    // The insets are left, bottom, right and top: 800 - 10 - 30 = 760 and 400 - 20 - 40 = 340. The
    // right and top insets show up negated in offsetMax because offsets are measured from the
    // anchors towards the upper right.
    in->Stretch(10, 20, 30, 40);
    EXPECT_EQ(in->rect().size(), glm::vec2(760, 340));
    EXPECT_EQ(in->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(in->offsetMax(), glm::vec2(-30, -40));
    // Only the parent is resized; the child's size must come out new from the same insets, 1000 -
    // 40 = 960 by 500 - 60 = 440. The panel stays centred on (960, 540), which the edge sums below
    // start from.
    RectTransform::Of(panel)->SetSizeDelta({1000, 500});
    EXPECT_EQ(in->rect().size(), glm::vec2(960, 440));
    const tl::Rect r = in->screenRect();
    EXPECT_NEAR(r.xMin(), 960 - 500 + 10, 1e-3);
    EXPECT_NEAR(r.yMax(), 540 + 250 - 40, 1e-3);
}

TEST_F(LayoutTest, MovingTheTransformMovesTheElement) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* e = UiFactory::CreateObject("E", canvas, {100, 50}, {10, 10});
    auto* rt = RectTransform::Of(e);
    // The element hangs from the canvas centre at (960, 540), so an offset of (100, 50) is
    // position (1060, 590). The steps after it check that writing either the position or the
    // offset updates the other.
    EXPECT_EQ(e->transform().position(), glm::vec3(1060, 590, 0));
    e->transform().SetPosition({960, 540, 0});
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, 0));
    rt->SetAnchoredPosition({-100, 0});
    EXPECT_EQ(e->transform().position(), glm::vec3(860, 540, 0));
}

TEST_F(LayoutTest, RotatedAndCollapsedElementsHitWhereTheyAre) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* bar = UiFactory::CreateObject("Bar", canvas, {0, 0}, {400, 20});
    auto* rt = RectTransform::Of(bar);
    // Turned by 90 degrees the bar is 20 wide and 400 tall: 150 above the centre is inside its
    // reach of 200, 150 to the right is far beyond its reach of 10.
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(rt->ContainsScreenPoint({960, 540 + 150}));
    EXPECT_FALSE(rt->ContainsScreenPoint({960 + 150, 540}));
    // With no width left there is nothing to hit, not even at the centre, and a zero scale cannot
    // be inverted to bring the point into local space.
    bar->transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rt->ContainsScreenPoint({960, 540}));
}

TEST_F(LayoutTest, ReparentingKeepsTheElementInPlace) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* a = UiFactory::CreateObject("A", canvas, {-300, 0}, {200, 200});
    GameObject* b = UiFactory::CreateObject("B", canvas, {300, 0}, {200, 200});
    GameObject* e = UiFactory::CreateObject("E", a, {10, 10}, {20, 20});
    const glm::vec3 before = e->transform().position();
    // Passing true keeps the world position, so the offset has to be worked out again for the new
    // parent. E sits at x = 960 - 300 + 10 = 670 and B at 1260, hence 670 - 1260 = -590; both
    // parents share the same height, so y stays 10.
    e->transform().SetParent(&b->transform(), true);
    EXPECT_EQ(e->transform().position(), before);
    EXPECT_EQ(RectTransform::Of(e)->anchoredPosition(), glm::vec2(-590, 10));
}

}  // namespace
