// The components that fit the interface to the screen's shape.
#include <gtest/gtest.h>

#include "widgets/AutoScale.h"
#include "widgets/DeviceResolution.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

using tl::GameObject;
using tl::Screen;

namespace {

// It adds nothing to UiTest but gives these tests a suite name of their own.
class ScreenFittingTest : public UiTest {};

TEST_F(ScreenFittingTest, WideScreensMatchHeightAndOthersWidth) {
    struct Case {
        int w, h;
        float match;
    };
    // The cases sit on both sides of a width-to-height ratio of 2: 2160 x 1080 is exactly 2 and
    // matches height, while 2159 x 1080 falls just short and matches width. A height of zero has
    // no ratio and must end up matching width.
    const Case cases[] = {{2400, 1080, 1.0f}, {1920, 1080, 0.0f}, {2160, 1080, 1.0f}, {2159, 1080, 0.0f},
                          {1080, 1920, 0.0f}, {1920, 0, 0.0f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        // The scaler starts at 0.5, which no case expects, so either result shows that the
        // component wrote the value.
        GameObject* canvas = tl::UiFactory::CreateCanvas("Canvas", 0, {1920, 1080}, 0.5f);
        canvas->AddComponent<DeviceResolution>();
        Frames(1);
        EXPECT_EQ(canvas->GetComponent<tl::CanvasScaler>()->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        tl::Engine::Get().Destroy(canvas);
    }
    // Matching height gives 1080 / 1080 = 1; had the scaler kept its starting match of 0, the
    // width would give 2400 / 1920 = 1.25.
    Screen::SetSize(2400, 1080);
    GameObject* canvas = tl::UiFactory::CreateCanvas("Canvas", 0, {1920, 1080}, 0.0f);
    canvas->AddComponent<DeviceResolution>();
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->GetComponent<tl::Canvas>()->scaleFactor(), 1.0f);
}

TEST_F(ScreenFittingTest, AutoScaleStretchesOneAxisByTheScreenRatio) {
    struct Case {
        CURRENT_AXIS axis;
        glm::vec3 expected;
    };
    Screen::SetSize(2400, 1080);
    const float r = 2400.0f / 1080.0f;
    // The ratio replaces the old value on its axis instead of multiplying it: Y goes from 2 to
    // 2.22, not 4.44. A value outside the enum leaves the scale as it was.
    const Case cases[] = {{CURRENT_AXIS::X_AXIS, {r, 2, 3}}, {CURRENT_AXIS::Y_AXIS, {1, r, 3}},
                          {CURRENT_AXIS::Z_AXIS, {1, 2, r}}, {static_cast<CURRENT_AXIS>(7), {1, 2, 3}}};
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("Backdrop");
        g->transform().SetLocalScale({1, 2, 3});
        g->AddComponent<AutoScale>()->_axis = c.axis;
        Frames(1);
        EXPECT_EQ(g->transform().localScale(), c.expected);
    }
    // With no height the ratio cannot be formed, so the scale must stay at one and the log must
    // say why.
    Screen::SetSize(1920, 0);
    GameObject* g = GameObject::Create("Backdrop");
    g->AddComponent<AutoScale>();
    Frames(1);
    EXPECT_EQ(g->transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(Logged("no height"));
}

TEST_F(ScreenFittingTest, DeviceResolutionWithoutAScalerIsLogged) {
    GameObject* g = GameObject::Create("Plain");
    g->AddComponent<DeviceResolution>();
    Frames(1);
    EXPECT_TRUE(Logged("finds no canvas scaler"));
}

}  // namespace
