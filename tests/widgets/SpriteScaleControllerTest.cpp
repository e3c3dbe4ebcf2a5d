/*
 * Checks how a sprite is scaled to an orthographic camera's view. The fixture builds a camera and
 * a flat mesh, hands both to the controller with a direction and a ratio, and a test then runs one
 * frame and reads the local scale. The expected numbers come from dividing the view's size by the
 * mesh's, so they depend on the fixture's screen being 1920 x 1080.
 */
#include "widgets/SpriteScaleController.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiFixture.h"

using tl::GameObject;

namespace {

class SpriteScaleControllerTest : public UiTest {
protected:
    // A flat sprite of 4 x 2 world units and an orthographic camera showing 10 units of height.
    SpriteScaleController* Make(SpriteScaleController::StretchDirection d, float ratio) {
        GameObject* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<tl::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        GameObject* g = GameObject::Create("Backdrop");
        // The depth of 7 is a marker: the fit may change x and y, and z must come through
        // untouched.
        g->transform().SetLocalScale({1, 1, 7});
        auto mesh = std::make_shared<tl::Mesh>();
        mesh->positions = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        auto* r = g->AddComponent<tl::MeshRenderer>();
        r->mesh = mesh;
        auto* s = g->AddComponent<SpriteScaleController>();
        s->_mCamera = camera;
        s->stretchDirection = d;
        s->ratio = ratio;
        return s;
    }
    tl::Camera* camera = nullptr;
};

// The scale on an axis is the ratio times half the view's extent over the sprite's, so ratio 2
// covers the whole view: vertically 2 * 5 / 2 = 5. SpriteObject uses the width's factor, about
// 4.44, on both axes to keep the sprite's proportions.
TEST_F(SpriteScaleControllerTest, WithRatioTwoTheSpriteFillsTheView) {
    struct Case {
        SpriteScaleController::StretchDirection d;
        glm::vec3 expected;
    };
    // The view is 10 high and 10 * 16 / 9 wide; the sprite is 4 x 2.
    const float sx = 10.0f * 1920.0f / 1080.0f / 4.0f;
    const Case cases[] = {{SpriteScaleController::StretchDirection::Horizontal, {sx, 1, 7}},
                          {SpriteScaleController::StretchDirection::Vertical, {1, 5, 7}},
                          {SpriteScaleController::StretchDirection::Both, {sx, 5, 7}},
                          {SpriteScaleController::StretchDirection::SpriteObject, {sx, sx, 7}}};
    for (const Case& c : cases) {
        SpriteScaleController* s = Make(c.d, 2.0f);
        Frames(1);
        const glm::vec3 got = s->transform()->localScale();
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << tl::EnumToString(c.d);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << tl::EnumToString(c.d);
        EXPECT_EQ(got.z, 7.0f);
        tl::Engine::Get().Reset();
    }
}

// Grow changes the camera's size during Update of the same frame in which the fit is made. A fit
// made before that would read 5 and give 0.5 + 5 / 2 = 3; one made at the end of the frame reads 8
// and gives 4.5.
TEST_F(SpriteScaleControllerTest, TheOffsetIsAddedAndTheFitWaitsForTheEndOfTheFrame) {
    SpriteScaleController* s = Make(SpriteScaleController::StretchDirection::Vertical, 1.0f);
    s->offset = {0.0f, 0.5f};
    struct Grow : tl::Component {
        tl::Camera* camera = nullptr;
        void Update() override { camera->orthographicSize = 8.0f; }
    };
    GameObject::Create("Zoom")->AddComponent<Grow>()->camera = camera;
    Frames(1);
    EXPECT_NEAR(s->transform()->localScale().y, 0.5f + 8.0f / 2.0f, 1e-5f);
}

// With neither camera nor mesh the controller must report the lack and leave the scale at one.
TEST_F(SpriteScaleControllerTest, NothingToFitIsLogged) {
    GameObject* g = GameObject::Create("Lonely");
    g->AddComponent<SpriteScaleController>();
    Frames(1);
    EXPECT_TRUE(Logged("no camera"));
    EXPECT_EQ(g->transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
