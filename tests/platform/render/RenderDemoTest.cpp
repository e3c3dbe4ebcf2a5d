#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "demo/RenderDemoScene.h"
#include "models/PlatformModel.h"
#include "models/TerrainModel.h"
#include "models/TrackModel.h"
#include "models/TrainModel.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/OffscreenGL.h"
#include "platform/scene/SceneManager.h"
#include "support/TempFolder.h"

namespace {

using Layout = tl::RenderDemoLayout;

// Broad colour classes: what a player would call the colour of a patch of the picture.
bool IsSkyBlue(glm::vec4 c) { return c.b > 170.0f && c.b > c.r + 25.0f && c.b >= c.g; }
bool IsGreen(glm::vec4 c) { return c.g > c.r + 5.0f && c.g > c.b + 30.0f; }
bool IsGrey(glm::vec4 c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 35.0f && hi > 60.0f && hi < 230.0f;
}
bool IsTrackColoured(glm::vec4 c) {
    // Sleeper brown, ballast grey or rail steel; never grass or sky.
    return !IsGreen(c) && !IsSkyBlue(c) && c.r >= c.b;
}
bool IsRed(glm::vec4 c) { return c.r > 130.0f && c.r > c.g + 70.0f && c.r > c.b + 70.0f; }
bool IsYellow(glm::vec4 c) { return c.r > 150.0f && c.g > 120.0f && c.b < c.g - 60.0f; }

std::string Describe(glm::vec4 c) {
    char s[64];
    std::snprintf(s, sizeof s, "(%.0f, %.0f, %.0f)", c.r, c.g, c.b);
    return s;
}

class RenderDemoTest : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        tl::RegisterRenderDemoScene();
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("RenderDemo"));
        picture = RenderFrame();
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
        camera = tl::Camera::main();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        // TRACKLINE_RENDER_SNAPSHOTS=folder keeps every picture for a look.
        KeepSnapshot(picture, std::string("RenderDemo-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (HasFailure() && !picture.empty()) {
            const auto path = test_support::NewTempFolder("trackline-failed") / "RenderDemo-failed.png";
            picture.WritePng(path);
            std::printf("The picture is in %s\n", path.string().c_str());
        }
        tl::SceneManager::Unregister("RenderDemo");
        OffscreenRenderTest::TearDown();
    }
    // The mean colour of a small square around where a world point appears.
    glm::vec4 At(glm::vec3 world, int half = 3) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        EXPECT_GT(s.z, 0.0f) << "behind the camera";
        const int x = static_cast<int>(s.x), row = picture.height - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= half && x < picture.width - half && row >= half && row < picture.height - half)
            << "off the picture at " << x << ", " << row << " (" << world.x << ", " << world.y << ", " << world.z << ")";
        return picture.Average(x - half, row - half, 2 * half + 1, 2 * half + 1);
    }

    tl::Bitmap picture;
    tl::Camera* camera = nullptr;
};

TEST_F(RenderDemoTest, SkyFillsTheTopOfThePicture) {
    for (int x : {40, 640, 1240}) {
        const glm::vec4 c = picture.Average(x - 30, 10, 60, 60);
        EXPECT_TRUE(IsSkyBlue(c)) << "at x " << x << ": " << Describe(c);
    }
    // Lighter towards the horizon, as a clear sky is.
    const glm::vec4 top = picture.Average(0, 0, 1280, 20), lower = picture.Average(0, 200, 1280, 20);
    EXPECT_GT(lower.r + lower.g, top.r + top.g);
}

TEST_F(RenderDemoTest, TrackRunsUpTheLowerMiddle) {
    const glm::vec3 cam = camera->transform()->position();
    // Between the camera and the back of the train, where nothing stands on the line.
    const float trainBack = Layout::kTrainFrontZ - tl::TrainModel::kEngineLength - 2.0f * (tl::TrainModel::kCarriageLength + tl::TrainModel::kGap);
    for (float z : {cam.z + 8.0f, cam.z + 11.0f, trainBack - 2.5f}) {
        SCOPED_TRACE("z " + std::to_string(z));
        const glm::vec3 s = camera->WorldToScreenPoint({0.0f, 0.46f, z});
        EXPECT_GT(s.x, 1280.0f * 0.35f);
        EXPECT_LT(s.x, 1280.0f * 0.75f);
        EXPECT_LT(s.y, 720.0f * 0.5f);  // the lower half
        const glm::vec4 bed = At({0.0f, 0.46f, z}, 4);
        EXPECT_TRUE(IsTrackColoured(bed)) << Describe(bed);
        // The ballast shoulder beside the sleepers is grey stone.
        const glm::vec4 shoulder = At({1.85f, 0.1f, z}, 2);
        EXPECT_TRUE(IsGrey(shoulder)) << Describe(shoulder);
    }
}

TEST_F(RenderDemoTest, GrassTrainAndPlatformWhereTheyBelong) {
    const auto line = tl::TrackModel::StraightLine({0.0f, 0.0f, Layout::kTrackStartZ}, {0.0f, 0.0f, Layout::kTrackEndZ});
    for (glm::vec2 p : {glm::vec2(14.0f, 30.0f), glm::vec2(-14.0f, 18.0f), glm::vec2(30.0f, 90.0f)}) {
        const glm::vec4 grass = At({p.x, tl::TerrainModel::HeightAt(line, p.x, p.y, tl::TerrainModel::Plains()), p.y}, 4);
        EXPECT_TRUE(IsGreen(grass)) << p.x << ", " << p.y << ": " << Describe(grass);
    }
    // The side of the last carriage, low down on its red lower band.
    const float lastCarriageMiddle = Layout::kTrainFrontZ - tl::TrainModel::kEngineLength - 1.5f * tl::TrainModel::kCarriageLength -
                                     2.0f * tl::TrainModel::kGap;
    const glm::vec4 body = At({-1.5f, tl::TrackModel::kRailTopHeight + 1.7f, lastCarriageMiddle}, 3);
    EXPECT_TRUE(IsRed(body)) << Describe(body);
    // The platform's safety line, on the side nearest the track.
    const glm::vec4 safetyLine = At({-(tl::PlatformModel::kEdgeOffset + 0.42f), tl::PlatformModel::kHeight, Layout::kPlatformStartZ + 12.0f}, 1);
    EXPECT_TRUE(IsYellow(safetyLine)) << Describe(safetyLine);
}

TEST_F(RenderDemoTest, AWholeSceneDrawsInFewCalls) {
    const tl::FrameStats& s = tl::Renderer::Get().stats();
    EXPECT_GT(s.triangles, 10000);  // the whole line, not a few pieces of it
    EXPECT_LT(s.drawCalls, 80);
    EXPECT_GT(s.culledRenderers, 0);  // the far end of the line is beyond the view
}

TEST_F(RenderDemoTest, ScreenshotWritesThePictureShown) {
    const test_support::TempFolder dir("trackline-renderdemo");
    const auto path = dir / "renderdemo-shot.png";
    std::string why;
    ASSERT_TRUE(tl::Renderer::Get().Screenshot(path, &why)) << why;
    const tl::Bitmap read = tl::Bitmap::LoadFile(path, &why);
    ASSERT_EQ(read.width, 1280) << why;
    ASSERT_EQ(read.height, 720);
    // Redrawn at the same moment: the same picture.
    EXPECT_EQ(read.pixels, picture.pixels);
    std::filesystem::remove(path);
}

}  // namespace
