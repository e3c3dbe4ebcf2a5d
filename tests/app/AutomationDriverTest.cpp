/*
 * Sends JSON request lines to the automation driver and checks the answers, mostly in process
 * against the demo scene and finally through the built executable. The fixture registers the
 * inspector paths and the scene before loading it, and each test then works on that freshly loaded
 * scene with its own driver. Since game variables are global, whatever a test changes in them has
 * to be put back afterwards.
 */
#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/AutomationDriver.h"
#include "demo/DemoScene.h"
#include "core/CoreInspectorPaths.h"
#include "core/GlobalVariables.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using tl::AutomationDriver;
using Json = nlohmann::json;

class AutomationDriverTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterCoreInspectorPaths();
        tl::RegisterDemoScene();
        // Read before the scene loads, because the running demo changes the game state.
        savedState = GlobalVariables::mGameState;
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Demo"));
    }
    // Restores the state even when a test stopped at a failed assertion, since the test framework
    // still calls this.
    void TearDown() override {
        GlobalVariables::mGameState = savedState;
        EngineTest::TearDown();
    }
    Json Ask(const std::string& line) { return Json::parse(driver.HandleLine(line)); }

    AutomationDriver driver{1.0 / 60.0};
    eGAME_STATE savedState{};
};

TEST_F(AutomationDriverTest, StepsWaitsAndReadsState) {
    EXPECT_EQ(Ask(R"({"cmd":"scene"})")["scene"], "Demo");
    Json a = Ask(R"({"cmd":"step","frames":3})");
    EXPECT_EQ(a["frame"], 3);
    a = Ask(R"({"cmd":"advance","seconds":0.1})");
    // 0.1 s at 60 frames per second is 6 frames, on top of the 3 already stepped.
    EXPECT_EQ(a["frame"], 9);
    // The wait advances the game itself until the condition holds; its timeout is in game seconds,
    // so the result does not depend on the speed of the machine.
    a = Ask(R"({"cmd":"wait","for":{"state":"GamePlay"},"timeout":2})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(Ask(R"({"cmd":"get","path":"GlobalVariables.mGameState"})")["value"], "GamePlay");
    a = Ask(R"({"cmd":"wait","for":{"log":"Demo tick 1"},"timeout":2})");
    EXPECT_TRUE(a["ok"]) << a.dump();
    // The wait ended as soon as the line was logged, before a second tick could be counted.
    EXPECT_EQ(Ask(R"({"cmd":"get","path":"DemoController.ticks"})")["value"], 1);
    a = Ask(R"({"cmd":"wait","for":{"state":"Pause"},"timeout":0.1})");
    EXPECT_FALSE(a["ok"]);
    EXPECT_NE(a["error"].get<std::string>().find("timed out"), std::string::npos);
}

TEST_F(AutomationDriverTest, SetAndLoadScenes) {
    // The fixture saves only the game state, so this test keeps the level number and puts it back
    // itself.
    const int level = GlobalVariables::iCurrentLevel;
    EXPECT_EQ(Ask(R"({"cmd":"set","path":"GlobalVariables.iCurrentLevel","value":12})")["value"], 12);
    Json a = Ask(R"({"cmd":"load","scene":"DemoQuiet"})");
    EXPECT_EQ(a["scene"], "DemoQuiet");
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 12) << "global state survives scene loads";
    // The controller went away with the Demo scene, and its path can no longer be read.
    EXPECT_FALSE(Ask(R"({"cmd":"get","path":"DemoController.ticks"})")["ok"]);
    EXPECT_TRUE(Ask(R"({"cmd":"wait","for":{"scene":"DemoQuiet"}})")["ok"]);
    GlobalVariables::iCurrentLevel = level;
}

TEST_F(AutomationDriverTest, BadRequestsAreAnsweredAndServingGoesOn) {
    // Each bad request is paired with a fragment of the expected reason, running from text that is
    // not JSON to commands with a wrong or missing argument.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "malformed request"},
        {R"([1,2])", "must be a JSON object"},
        {R"({"nocmd":1})", "missing \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command fly"},
        {R"({"cmd":"get","path":"No.such"})", "unknown path No.such"},
        {R"({"cmd":"set","path":"GlobalVariables.iCurrentLevel","value":"x"})", "number"},
        {R"({"cmd":"set","path":"GlobalVariables.mGameState","value":"Flying"})", "unknown name Flying"},
        {R"({"cmd":"step","frames":-1})", "whole number"},
        {R"({"cmd":"load","scene":"Atlantis"})", "unknown scene Atlantis"},
        {R"({"cmd":"wait","for":{"weather":"rain"}})", "unknown wait condition"},
        {R"({"cmd":"app","event":"explode"})", "unknown app event"},
        {R"({"cmd":"pref_set","key":"k"})", "pref_set needs"},
    };
    for (const auto& [line, reason] : cases) {
        const std::string out = driver.HandleLine(line);
        // rfind with position 0 matches only at the start, so this also fixes "ok" as the first
        // key of the raw answer.
        EXPECT_EQ(out.rfind("{\"ok\":false", 0), 0u) << line;
        EXPECT_NE(Json::parse(out)["error"].get<std::string>().find(reason), std::string::npos) << line << " -> " << out;
    }
    // The blank line gets no answer and the request after quit is not served, which leaves three:
    // the refused command, the scene and the quit itself.
    std::istringstream in("{\"cmd\":\"fly\"}\n\n{\"cmd\":\"scene\"}\n{\"cmd\":\"quit\"}\n{\"cmd\":\"scene\"}\n");
    std::ostringstream out;
    EXPECT_EQ(driver.Serve(in, out), 0);
    std::istringstream lines(out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) ++count;
    EXPECT_EQ(count, 3) << "one answer per request, none after quit: " << out.str();
}

TEST_F(AutomationDriverTest, PreferencesThroughTheDriver) {
    EXPECT_TRUE(Ask(R"({"cmd":"pref_set","key":"DriverKey","int":7})")["ok"]);
    EXPECT_EQ(Ask(R"({"cmd":"pref","key":"DriverKey"})")["int"], 7);
    // Writes a string under the key that held a number; the answer then carries the value in a
    // field named after its new type.
    EXPECT_TRUE(Ask(R"({"cmd":"pref_set","key":"DriverKey","string":"seven"})")["ok"]);
    EXPECT_EQ(Ask(R"({"cmd":"pref","key":"DriverKey"})")["string"], "seven");
    EXPECT_TRUE(Ask(R"({"cmd":"pref_set","key":"DriverKey","delete":true})")["ok"]);
    EXPECT_EQ(Ask(R"({"cmd":"pref","key":"DriverKey"})")["missing"], true);
}

// The real executable: stdout carries nothing but one answer per request.
TEST(TracklineExecutable, ServesTheMenuSceneOverStdio) {
    const test_support::TempFolder data("trackline-exe-data");
    const std::string dir = data.path().string();
    // The shell's printf puts each argument on a line of its own, and the single quotes keep the
    // JSON's double quotes intact. The requests are piped into the program's stdin.
    const std::string cmd = std::string("printf '%s\\n' '{\"cmd\":\"step\",\"frames\":2}' "
                                        "'{\"cmd\":\"get\",\"path\":\"GlobalVariables.mCurrentScene\"}' "
                                        "'{\"cmd\":\"quit\"}' | ") +
                            TRACKLINE_BINARY + " --headless --automation --scene GameUI --seed 1 --data-dir " + dir;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // A pipeline's status is that of its last command, here the executable, so 0 means that it
    // ended normally after quit.
    EXPECT_EQ(pclose(p), 0);
    std::istringstream lines(out);
    std::string line;
    std::vector<Json> answers;
    while (std::getline(lines, line)) answers.push_back(Json::parse(line));
    // popen captures stdout alone. A stray line there would either fail to parse as JSON or raise
    // the count above three.
    ASSERT_EQ(answers.size(), 3u) << out;
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_EQ(answers[1]["value"], "Menu");

    FILE* v = popen((std::string(TRACKLINE_BINARY) + " --version").c_str(), "r");
    ASSERT_NE(v, nullptr);
    std::string version;
    while (std::fgets(buf, sizeof buf, v)) version += buf;
    EXPECT_EQ(pclose(v), 0);
    // Only the leading name is compared, so the test holds when the version number changes.
    EXPECT_EQ(version.rfind("trackline ", 0), 0u) << version;
}
