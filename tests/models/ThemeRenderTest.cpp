#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutomationUi.h"
#include "camera/CameraSmoothFollowWithRotation.h"
#include "scenes/levels/LevelScenes.h"
#include "models/LevelModels.h"
#include "scenes/trains/TrainTemplates.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/render/Bitmap.h"
#include "platform/render/OffscreenGL.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A themed level drawn offscreen from a fixed view up the line, to see that the theme shows.
class ThemeRenderTest : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        folder = test_support::NewTempFolder("trackline-theme-render");
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        tl::Audio::Init(true);
        RegisterTrainTemplates();
        tl::SceneManager::ResetState();
        tl::RegisterUiAutomation(driver);
        tl::LevelModels::Enable(true);
        for (auto [number, theme] : {std::pair{981, "snow"}, std::pair{982, "night"}}) {
            std::ifstream in(fs::path(TRACKLINE_FIXTURE_DIR) / "levels-themes" / "theme-base.json");
            Json level = Json::parse(in);
            level["level"]["_LevelNo"] = number;
            level["scenery"]["theme"] = theme;
            std::ofstream(folder / ("Level" + std::to_string(number) + ".json")) << level.dump();
        }
        tl::RegisterLevelScenes(folder, {});
        tl::SceneManager::Register("Start", [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Start"));
    }
    void TearDown() override {
        tl::LevelModels::Enable(false);
        tl::SceneManager::ResetState();
        // The registry outlives the test; later tests may use the same numbers for levels of
        // their own.
        for (const char* scene : {"Level981", "Level982"}) tl::SceneManager::Unregister(scene);
        tl::PlayerPrefs::Close();
        OffscreenRenderTest::TearDown();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // The level from above the track at 250 m, looking up the line.
    tl::Bitmap Look(const std::string& scene) {
        tl::Renderer::Get().RemoveFrameHook();
        Json answer = Json::parse(driver.HandleLine(Json{{"cmd", "load"}, {"scene", scene}}.dump()));
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        tl::GameObject* main = tl::GameObject::Find("Main Camera");
        EXPECT_NE(main, nullptr);
        if (!main) return {};
        main->GetComponent<CameraSmoothFollowWithRotation>()->SetEnabled(false);
        main->transform().SetPosition({0.0f, 7.0f, 250.0f});
        main->transform().LookAt({0.0f, 0.0f, 330.0f});
        tl::Renderer::Get().InstallFrameHook();
        tl::Bitmap picture = RenderFrame();
        KeepSnapshot(picture, "Theme-" + scene);
        return picture;
    }
    static glm::vec4 Mean(const tl::Bitmap& picture, float fx, float fyFromTop) {
        glm::vec4 sum(0.0f);
        const int x = static_cast<int>(fx * static_cast<float>(picture.width)), y = static_cast<int>(fyFromTop * static_cast<float>(picture.height));
        for (int r = y - 4; r <= y + 4; ++r)
            for (int c = x - 4; c <= x + 4; ++c) sum += glm::vec4(picture.At(c, r));
        return sum / 81.0f;
    }

    fs::path folder;
    tl::AutomationDriver driver{1.0 / 60.0};
};

TEST_F(ThemeRenderTest, SnowLandIsWhiteAndTheNightSkyIsDark) {
    const tl::Bitmap snow = Look("Level981");
    ASSERT_EQ(snow.width, 1280);
    // The land either side of the line, below the horizon.
    for (float fx : {0.12f, 0.88f}) {
        const glm::vec4 c = Mean(snow, fx, 0.85f);
        // Bright, and white or the cold blue of snow in the shade; never green or brown.
        EXPECT_GT(std::min({c.r, c.g, c.b}), 160.0f) << "snow at " << fx << ": " << c.r << ", " << c.g << ", " << c.b;
        EXPECT_GE(c.b, c.g) << "snow at " << fx;
        EXPECT_GE(c.g, c.r - 10.0f) << "snow at " << fx;
    }
    const tl::Bitmap night = Look("Level982");
    ASSERT_EQ(night.width, 1280);
    for (float fx : {0.2f, 0.5f, 0.8f}) {
        const glm::vec4 c = Mean(night, fx, 0.08f);
        EXPECT_LT(std::max({c.r, c.g, c.b}), 60.0f) << "night sky at " << fx << ": " << c.r << ", " << c.g << ", " << c.b;
        EXPECT_GE(c.b, c.r) << "a blue night";
    }
}

// Adding a theme is adding a file: the game started with --themes on the fixture folder draws a
// level in the fixture's purple heather, and without it refuses the level that names it.
TEST(ThemeFolders, AThemeFromAnExtraFolderDrawsALevel) {
    // The game's exit is leak-checked, but without the sanitizer runtime's __tls_get_addr
    // interceptor. The GL driver's libraries hold thread-local blocks that glibc allocates
    // with malloc; in this compiler's runtime the interceptor takes any such block that starts
    // 16 bytes into a page for one with an old glibc header, reads the allocator's own chunk
    // header in front of it as that block's place and size, and the leak checker's tracer
    // then dies scanning that range ("Tracer caught signal 11"). Where the block lands changes
    // from run to run with thread timing, so it struck now and then, always after the picture.
    const std::string kLeakCheck = "ASAN_OPTIONS=intercept_tls_get_addr=0 ";
    std::string why;
    if (!OffscreenGL::Get(&why)) GTEST_SKIP() << "No OpenGL context can be made on this machine: " << why;
    test_support::TempFolder dir("trackline-theme-folder");
    fs::create_directories(dir / "levels");
    std::ifstream in(fs::path(TRACKLINE_FIXTURE_DIR) / "levels-themes" / "theme-base.json");
    Json level = Json::parse(in);
    level["level"]["_LevelNo"] = 985;
    level["scenery"]["theme"] = "heather";
    std::ofstream(dir / "levels" / "Level985.json") << level.dump();
    const fs::path shot = dir / "heather.png";
    auto run = [&](const std::string& options) {
        const std::string cmd = std::string("printf '%s\\n' '{\"cmd\":\"step\",\"frames\":3}' '{\"cmd\":\"screenshot\",\"path\":\"") +
                                shot.string() + "\"}' '{\"cmd\":\"quit\"}' | " + kLeakCheck + TRACKLINE_BINARY +
                                " --offscreen --automation --scene Level985 --seed 1 --levels " + (dir / "levels").string() +
                                " --data-dir " + (dir / "data").string() + " --output-dir " + dir.path().string() + " " + options +
                                " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[512];
        while (p && std::fgets(buf, sizeof buf, p)) out += buf;
        const int status = p ? pclose(p) : -1;
        return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    };

    const auto [refused, log] = run("--verbose");
    EXPECT_NE(refused, 0) << "a level naming a theme nobody loaded is refused";
    EXPECT_NE(log.find("Level985.json: scenery.theme: unknown kind \"heather\""), std::string::npos) << log;

    const auto [status, out] = run("--themes " + (fs::path(TRACKLINE_FIXTURE_DIR) / "themes").string());
    ASSERT_EQ(status, 0) << out;
    const tl::Bitmap picture = tl::Bitmap::LoadFile(shot, &why);
    ASSERT_EQ(picture.width, 1280) << why;
    // The first opening view looks along the line over the land: heather below, a lilac sky.
    auto mean = [&](float x0, float x1, float y0, float y1) {
        glm::vec4 sum(0.0f);
        int n = 0;
        for (int y = static_cast<int>(y0 * picture.height); y < static_cast<int>(y1 * picture.height); y += 4)
            for (int x = static_cast<int>(x0 * picture.width); x < static_cast<int>(x1 * picture.width); x += 4, ++n)
                sum += glm::vec4(picture.At(x, y));
        return sum / static_cast<float>(n);
    };
    const glm::vec4 land = mean(0.55f, 0.95f, 0.75f, 0.95f);
    EXPECT_GT(land.r, land.g + 40.0f) << "purple land: " << land.r << ", " << land.g << ", " << land.b;
    EXPECT_GT(land.b, land.g + 40.0f) << "purple land: " << land.r << ", " << land.g << ", " << land.b;
    const glm::vec4 sky = mean(0.2f, 0.8f, 0.02f, 0.2f);
    EXPECT_GT(sky.b, sky.g + 10.0f) << "lilac sky: " << sky.r << ", " << sky.g << ", " << sky.b;
    EXPECT_GT(sky.r, sky.g) << "lilac sky: " << sky.r << ", " << sky.g << ", " << sky.b;
}

}  // namespace
