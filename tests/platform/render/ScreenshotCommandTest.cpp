/*
 * Sends JSON requests to an automation driver and checks both the JSON answers and the PNG files
 * that result. The first test runs with no render device and expects a refusal. The fixture then
 * adds a camera with a known solid colour, so that one pixel of the saved frame can be checked
 * exactly. The last test goes through the real program instead, piping requests into it through a
 * shell and parsing one answer per line of its output.
 */
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutomationRender.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenGL.h"
#include "platform/render/Renderer.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

TEST(ScreenshotCommand, RefusesPlainlyWithoutARenderer) {
    tl::Renderer::Get().SetDevice(nullptr);
    tl::AutomationDriver driver;
    tl::RegisterRenderAutomation(driver);
    const test_support::TempFolder dir("trackline-no-renderer");
    const Json a = driver.Handle({{"cmd", "screenshot"}, {"path", (dir / "never.png").string()}});
    EXPECT_FALSE(a["ok"]);
    EXPECT_NE(a["error"].get<std::string>().find("--offscreen"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
}

class ScreenshotCommandTest : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it builds a scene.
        if (IsSkipped()) return;
        tl::GameObject* cam = tl::GameObject::Create("Main Camera");
        auto* c = cam->AddComponent<tl::Camera>();
        c->clearFlags = tl::Camera::ClearFlags::SolidColor;
        c->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
        tl::RegisterRenderAutomation(driver);
    }
    tl::AutomationDriver driver;
};

TEST_F(ScreenshotCommandTest, WritesTheCurrentFrameAsAPng) {
    const test_support::TempFolder dir("trackline-screenshot");
    // The "shots" folder does not exist yet, so the command has to create it before it can write.
    const auto path = dir.path() / "shots" / "frame.png";
    const Json a = driver.Handle({{"cmd", "screenshot"}, {"path", path.string()}});
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["width"], 1280);
    EXPECT_EQ(a["height"], 720);
    EXPECT_TRUE(std::filesystem::path(a["path"].get<std::string>()).is_absolute());
    std::string why;
    const tl::Bitmap img = tl::Bitmap::LoadFile(path, &why);
    ASSERT_EQ(img.width, 1280) << why;
    // The clear colour in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153. Nothing else is
    // in the scene to cover the centre.
    EXPECT_EQ(img.At(640, 360), glm::u8vec4(51, 102, 153, 255));
}

TEST_F(ScreenshotCommandTest, BadPathsAreAnsweredNotThrown) {
    struct Case {
        Json request;
        const char* error;
    };
    const Case cases[] = {
        {{{"cmd", "screenshot"}}, "path"},
        {{{"cmd", "screenshot"}, {"path", ""}}, "must name a file"},
        {{{"cmd", "screenshot"}, {"path", 7}}, "must be a string"},
        {{{"cmd", "screenshot"}, {"path", "/proc/no-such-place/shot.png"}}, "screenshot failed"},
    };
    for (const Case& c : cases) {
        const Json a = driver.Handle(c.request);
        EXPECT_FALSE(a["ok"]) << c.request.dump();
        // Reading with a default keeps an answer that lacks "error" a failed check rather than an
        // exception.
        EXPECT_NE(a.value("error", std::string()).find(c.error), std::string::npos) << a.dump();
    }
}

// The real program drawing without a display: the automation driver serves as in a headless
// run, and screenshots work.
TEST(TracklineOffscreen, ServesTheDriverAndTakesScreenshots) {
    std::string why;
    if (!OffscreenGL::Get(&why)) GTEST_SKIP() << "No OpenGL context can be made on this machine: " << why;
    const test_support::TempFolder dir("trackline-offscreen");
    const auto shot = dir / "shot.png";
    // printf repeats its format for each quoted argument, so the program reads three requests,
    // each on its own line. The paths go in unquoted and must hold no spaces.
    const std::string cmd = std::string("printf '%s\\n' '{\"cmd\":\"step\",\"frames\":3}' '{\"cmd\":\"screenshot\",\"path\":\"") +
                            shot.string() + "\"}' '{\"cmd\":\"quit\"}' | " + TRACKLINE_BINARY +
                            " --offscreen --automation --scene GameUI --seed 1 --data-dir " + (dir / "data").string() +
                            " --output-dir " + dir.path().string();
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    // A pipeline ends with the status of its last command, here the program. WEXITSTATUS means
    // something only once WIFEXITED is true.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    std::istringstream lines(out);
    std::string line;
    std::vector<Json> answers;
    while (std::getline(lines, line)) answers.push_back(Json::parse(line));
    // One answer for each request, "quit" included. Json::parse throws on anything else, so stdout
    // must carry nothing but answers.
    ASSERT_EQ(answers.size(), 3u) << out;
    EXPECT_EQ(answers[0]["frame"], 3);
    EXPECT_TRUE(answers[1]["ok"]) << answers[1].dump();
    const tl::Bitmap img = tl::Bitmap::LoadFile(shot, &why);
    EXPECT_EQ(img.width, 1280) << why;
    EXPECT_EQ(img.height, 720);
}

}  // namespace
