#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutomationUi.h"
#include "camera/CameraSmoothFollowWithRotation.h"
#include "scenes/levels/LevelScenes.h"
#include "models/InterfaceLook.h"
#include "models/LevelModels.h"
#include "scenes/trains/TrainTemplates.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/render/InterfacePainter.h"
#include "platform/render/OffscreenGL.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

bool IsSkyBlue(glm::vec4 c) { return c.b > 170.0f && c.b > c.r + 25.0f && c.b >= c.g; }
bool IsGreen(glm::vec4 c) { return c.g > c.r + 5.0f && c.g > c.b + 30.0f; }
bool IsTrackColoured(glm::vec4 c) { return !IsGreen(c) && !IsSkyBlue(c) && c.r >= c.b; }
bool IsRed(glm::vec4 c) { return c.r > 150.0f && c.r > c.g + 80.0f && c.r > c.b + 80.0f; }
bool IsDark(glm::vec4 c) { return std::max({c.r, c.g, c.b}) < 110.0f; }

std::string Describe(glm::vec4 c) {
    char s[64];
    std::snprintf(s, sizeof s, "(%.0f, %.0f, %.0f)", c.r, c.g, c.b);
    return s;
}

// The fixture level drawn as a player sees it once the doors have closed at the first station:
// the land, the line and the sky, with the head-up display and the driving controls over them.
class LevelRenderTest : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        folder = test_support::NewTempFolder("trackline-level-render");
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        tl::Audio::Init(true);
        RegisterTrainTemplates();
        tl::SceneManager::ResetState();
        tl::RegisterUiAutomation(driver);
        tl::LevelModels::Enable(true);
        tl::InstallInterfaceLook();
        tl::InterfacePainter::Install();
        tl::RegisterLevelScenes(std::filesystem::path(TRACKLINE_FIXTURE_DIR) / "levels", {});
        tl::SceneManager::Register("Start", [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Start"));
        // Only the picture the test looks at is drawn; the frames before it are not.
        tl::Renderer::Get().RemoveFrameHook();
        Ok({{"cmd", "load"}, {"scene", "Level901"}});
        Ok({{"cmd", "wait"}, {"for", {{"visible", "DoorOpen"}}}, {"timeout", 20}});
        Ok({{"cmd", "click"}, {"name", "DoorOpen"}});
        Ok({{"cmd", "wait"}, {"for", {{"active", "DoorClose"}}}, {"timeout", 5}});
        Ok({{"cmd", "click"}, {"name", "DoorClose"}});
        Ok({{"cmd", "wait"}, {"for", {{"visible", "Accelerometer"}}}, {"timeout", 5}});

        // A fixed view up the line from above the track, so the test knows where things are.
        tl::GameObject* main = tl::GameObject::Find("Main Camera");
        ASSERT_NE(main, nullptr);
        main->GetComponent<CameraSmoothFollowWithRotation>()->SetEnabled(false);
        main->transform().SetPosition({0.0f, 7.0f, 250.0f});
        main->transform().LookAt({0.0f, 0.0f, 330.0f});
        tl::Renderer::Get().InstallFrameHook();
        picture = RenderFrame();
        camera = tl::Camera::main();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
    }
    void TearDown() override {
        KeepSnapshot(picture, std::string("Level-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (HasFailure() && !picture.empty()) {
            const auto path = test_support::NewTempFolder("trackline-failed") / "Level-failed.png";
            picture.WritePng(path);
            std::printf("The picture is in %s\n", path.string().c_str());
        }
        tl::InterfacePainter::Uninstall();
        tl::LevelModels::Enable(false);
        tl::SceneManager::ResetState();
        tl::PlayerPrefs::Close();
        OffscreenRenderTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Json Ok(const Json& command) {
        Json answer = Json::parse(driver.HandleLine(command.dump()));
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    // The mean colour of a small square at a pixel (x from the left, y from the top).
    glm::vec4 Pixel(int x, int y, int half = 3) const {
        glm::vec4 sum(0.0f);
        int n = 0;
        for (int row = y - half; row <= y + half; ++row)
            for (int col = x - half; col <= x + half; ++col) {
                sum += glm::vec4(picture.At(col, row));
                ++n;
            }
        return sum / static_cast<float>(n);
    }
    glm::vec4 Fraction(float fx, float fyFromTop) const {
        return Pixel(static_cast<int>(fx * 1280.0f), static_cast<int>(fyFromTop * 720.0f));
    }
    glm::vec4 AtWorld(glm::vec3 world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        EXPECT_GT(s.z, 0.0f);
        return Pixel(static_cast<int>(s.x), picture.height - 1 - static_cast<int>(s.y));
    }
    // How many pixels of a region are nearly white (text).
    int BrightPixels(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec4 c(picture.At(x, y));
                if (c.r > 215.0f && c.g > 215.0f && c.b > 215.0f) ++n;
            }
        return n;
    }

    std::filesystem::path folder;
    tl::AutomationDriver driver{1.0 / 60.0};
    tl::Bitmap picture;
    tl::Camera* camera = nullptr;
};

// One picture, looked at for all that matters: each level load in a test run costs seconds of
// software rendering.
TEST_F(LevelRenderTest, SkyLandTrackAndHeadUpDisplayWhereTheyBelong) {
    // The sky above the land, and the track up the middle between green land.
    for (float fx : {0.3f, 0.42f, 0.6f, 0.72f}) {
        const glm::vec4 sky = Fraction(fx, 0.16f);
        EXPECT_TRUE(IsSkyBlue(sky)) << "sky at " << fx << ": " << Describe(sky);
    }
    for (float z : {290.0f, 320.0f, 360.0f}) {
        const glm::vec4 track = AtWorld({0.0f, -0.1f, z});
        EXPECT_TRUE(IsTrackColoured(track)) << "track at " << z << ": " << Describe(track);
        for (float x : {-16.0f, 16.0f}) {
            const glm::vec4 grass = AtWorld({x, -0.6f, z});
            EXPECT_TRUE(IsGreen(grass)) << "land at " << x << ", " << z << ": " << Describe(grass);
        }
    }

    // The head-up display and the controls in their corners. The speed panel, top left: dark
    // behind a white read-out.
    const glm::vec4 panel = Pixel(160, 22);
    EXPECT_TRUE(IsDark(panel)) << "speed panel " << Describe(panel);
    EXPECT_GT(BrightPixels(70, 35, 115, 95), 40) << "the speed read-out";
    // The timer at the top in the middle.
    EXPECT_TRUE(IsDark(Pixel(580, 25))) << "timer panel " << Describe(Pixel(580, 25));
    EXPECT_GT(BrightPixels(590, 20, 690, 65), 60) << "the timer's digits";
    // The brake, bottom left, red.
    const glm::vec4 brake = Fraction(0.083f, 0.85f);
    EXPECT_TRUE(IsRed(brake)) << "brake " << Describe(brake);
    // And the scene is not hidden under the display: the middle of the picture is the world.
    EXPECT_TRUE(IsGreen(Fraction(0.35f, 0.6f))) << Describe(Fraction(0.35f, 0.6f));
    // The throttle, right, at rest at the bottom of its track: the track shows above the handle.
    EXPECT_FALSE(IsGreen(Fraction(0.9375f, 0.35f))) << Describe(Fraction(0.9375f, 0.35f));

    // The whole level in few calls.
    const tl::FrameStats& stats = tl::Renderer::Get().stats();
    EXPECT_GT(stats.triangles, 1000);
    EXPECT_LT(stats.drawCalls, 200) << "static scenery is batched and copies are instanced";
}

}  // namespace
