/*
 * Checks the camera's conversions between world and screen, its viewport and its cull distances
 * against numbers worked out by hand. The expected pixels rest on the 1280 x 720 screen set in
 * SetUp, with y growing upwards and z as the distance in front of the camera. That size is global
 * state, so TearDown resets it.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"

namespace {

class CameraMathTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Screen::SetSize(1280, 720);
        tl::GameObject* g = tl::GameObject::Create("Camera");
        // Off the origin and turned about two axes, so that a round trip exercises the whole
        // transform.
        g->transform().SetPosition({2.0f, 3.0f, -5.0f});
        g->transform().SetEulerAngles({15.0f, 30.0f, 0.0f});
        camera = g->AddComponent<tl::Camera>();
    }
    void TearDown() override {
        tl::Screen::Reset();
        EngineTest::TearDown();
    }
    tl::Camera* camera = nullptr;
};

TEST_F(CameraMathTest, ScreenPointsAndWorldPointsRoundTrip) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        camera->orthographic = ortho;
        for (glm::vec3 s : {glm::vec3(640, 360, 10), glm::vec3(10, 700, 3), glm::vec3(1200, 40, 250)}) {
            const glm::vec3 w = camera->ScreenToWorldPoint(s);
            const glm::vec3 back = camera->WorldToScreenPoint(w);
            EXPECT_NEAR(back.x, s.x, 0.05f);
            EXPECT_NEAR(back.y, s.y, 0.05f);
            EXPECT_NEAR(back.z, s.z, 0.01f);
        }
    }
}

TEST_F(CameraMathTest, RightIsRightAndUpIsUp) {
    camera->transform()->SetPosition({0, 0, 0});
    // The identity rotation, w first: the camera looks along +z and (640, 360) is the centre of
    // the screen.
    camera->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 640.0f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).y, 360.0f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -10}).z, 0.0f);  // behind
    // The centre ray goes straight ahead.
    glm::vec3 o, d;
    camera->ScreenPointToRay({640, 360}, o, d);
    EXPECT_NEAR(d.z, 1.0f, 1e-5f);
    // The ray starts on the near plane, not at the camera's own position.
    EXPECT_NEAR(o.z, camera->nearClipPlane, 1e-5f);
}

TEST_F(CameraMathTest, FieldOfViewAndOrthographicSizeSetWhatFillsTheView) {
    camera->transform()->SetPosition({0, 0, 0});
    camera->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    camera->fieldOfView = 90.0f;
    // At 10 m with 90 degrees the top edge is 10 m up.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 10, 10}).y, 720.0f, 0.01f);
    camera->orthographic = true;
    camera->orthographicSize = 4.0f;
    // The size is half the view's height, so y = 4 is the top edge at whatever depth. Half the
    // width is 4 * 1280 / 720, about 7.11.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 4, 50}).y, 720.0f, 0.01f);
    EXPECT_NEAR(camera->WorldToScreenPoint({4.0f * 1280.0f / 720.0f, 0, 50}).x, 1280.0f, 0.05f);
}

TEST_F(CameraMathTest, ViewportRectAndCullDistances) {
    // Fractions of the screen as x, y, width, height: 0.5 * 1280 = 640 and 0.5 * 720 = 360.
    camera->rect = {0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(camera->pixelRect(), glm::ivec4(640, 0, 640, 360));
    camera->rect = {-1.0f, 2.0f, 5.0f, 5.0f};  // nonsense: kept on the screen
    const glm::ivec4 r = camera->pixelRect();
    EXPECT_GE(r.z, 1);
    EXPECT_GE(r.w, 1);
    camera->layerCullDistances[9] = 150.0f;
    camera->layerCullDistances[31] = 5000.0f;
    EXPECT_FLOAT_EQ(camera->CullDistance(9), 150.0f);
    EXPECT_FLOAT_EQ(camera->CullDistance(31), camera->farClipPlane);  // never beyond the far plane
    // Layer 0 has no distance set and 40 is past the highest layer used here; both fall back to
    // the far plane.
    EXPECT_FLOAT_EQ(camera->CullDistance(0), camera->farClipPlane);
    EXPECT_FLOAT_EQ(camera->CullDistance(40), camera->farClipPlane);
}

}  // namespace
