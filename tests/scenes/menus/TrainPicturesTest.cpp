/*
 * Checks the train pictures made for the menus, first without a renderer and then with an
 * offscreen one. The second test notes the state of a small scene, asks for a picture, looks at
 * its pixels, and then compares the scene with what it noted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/InterfacePainter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"
#include "platform/render/OffscreenGL.h"
#include "scenes/menus/TrainPictures.h"
#include "scenes/trains/TrainTemplates.h"
#include "support/EngineFixture.h"

namespace {

TEST(TrainPicturesHeadless, WithoutARendererThereIsNoPicture) {
    // The test only means something without a device, so it stops here if one is present.
    ASSERT_FALSE(tl::Renderer::Get().hasDevice());
    RegisterTrainTemplates();
    EXPECT_EQ(tl::TrainPictures::Get(0), "");
    // Numbers outside the train list give the same empty name and not an error.
    EXPECT_EQ(tl::TrainPictures::Get(-1), "");
    EXPECT_EQ(tl::TrainPictures::Get(99), "");
}

class TrainPicturesTest : public OffscreenRenderTest {};

// The picture shows the train's own model, and drawing it leaves the scene as it was.
TEST_F(TrainPicturesTest, TheTrainIsDrawnAloneAndTheSceneLeftAsItWas) {
    RegisterTrainTemplates();
    tl::GameObject* cam = tl::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<tl::Camera>();
    camera->clearFlags = tl::Camera::ClearFlags::SolidColor;
    // Magenta is easy to tell from the train: had this camera drawn into the picture, its
    // background would show there.
    camera->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    const bool painter = tl::InterfacePainter::installed();
    // Counted after the camera was added, so that the camera belongs to the number expected at the
    // end.
    const std::size_t objects = tl::Engine::Get().objects().size();

    const std::string sprite = tl::TrainPictures::Get(0);
    ASSERT_EQ(sprite.rfind("file://", 0), 0u) << sprite;
    const tl::Bitmap picture = tl::Bitmap::LoadFile(sprite.substr(7));
    ASSERT_EQ(picture.width, 480);
    ASSERT_EQ(picture.height, 270);
    KeepSnapshot(picture, "TrainPicture-Train_1");
    // Every third pixel each way gives 160 x 90 = 14400 samples, so the 500 asked for are about
    // 3.5 percent of them.
    int trainPixels = 0, sceneBackground = 0;
    for (int y = 0; y < picture.height; y += 3)
        for (int x = 0; x < picture.width; x += 3) {
            const glm::u8vec4 c = picture.At(x, y);
            if (c.r > 150 && c.g > 70 && c.b < 90) ++trainPixels;  // City Shuttle's orange
            if (c.r > 240 && c.g < 20 && c.b > 240) ++sceneBackground;
        }
    EXPECT_GT(trainPixels, 500) << "the train fills much of the picture";
    EXPECT_EQ(sceneBackground, 0) << "only the studio's camera draws";

    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(tl::Screen::width(), 1280);
    EXPECT_EQ(tl::Screen::height(), 720);
    EXPECT_EQ(tl::InterfacePainter::installed(), painter);
    // The objects are counted after one more frame, once the engine has had its chance to remove
    // those of the studio.
    Frames(1);
    EXPECT_EQ(tl::Engine::Get().objects().size(), objects) << "the studio is gone";
    EXPECT_EQ(tl::TrainPictures::Get(0), sprite) << "drawn once a run";
}

}  // namespace
