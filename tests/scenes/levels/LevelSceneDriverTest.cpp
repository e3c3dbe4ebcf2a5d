#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutomationUi.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "scenes/trains/TrainTemplates.h"
#include "scenes/levels/LevelScenes.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using Json = nlohmann::json;

class LevelSceneDriverTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTrainTemplates();
        tl::SceneManager::ResetState();
        tl::RegisterUiAutomation(driver);
        tl::RegisterLevelScenes(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels", {});
        // A scene to switch away from, as a player arrives from the loading page.
        tl::SceneManager::Register("Start", [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Start"));
    }
    void TearDown() override {
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
    }
    Json Ask(const Json& command) { return Json::parse(driver.HandleLine(command.dump())); }

    tl::AutomationDriver driver{1.0 / 60.0};
};

TEST_F(LevelSceneDriverTest, LoadingLevel1HeadlessFindsEveryNamedObject) {
    Json answer = Ask({{"cmd", "load"}, {"scene", "Level1"}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(Ask({{"cmd", "scene"}})["scene"], "Level1");
    for (const std::string& name : tl::LevelSceneBuilder::NamedObjects(3)) {
        Json found = Ask({{"cmd", "find"}, {"name", name}});
        EXPECT_EQ(found["found"], true) << name << ": " << found.dump();
    }
    // The level's texts start the way the controller expects to find them.
    EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "LC_LevleNo"}})["text"], "Level 1");
    EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "WarningText"}})["text"], "");
}

// The scene's controls can be reached the way a finger reaches them: nothing lies over the
// door buttons, the throttle or the pause pop-up's buttons when they are meant to be used.
TEST_F(LevelSceneDriverTest, Level1StartsThroughItsDoorButtonsAndPauses) {
    auto ok = [this](const Json& command) {
        Json answer = Ask(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    };
    ok({{"cmd", "load"}, {"scene", "Level1"}});
    ok({{"cmd", "wait"}, {"for", {{"state", "StartStation"}}}, {"timeout", 20}});
    ok({{"cmd", "click"}, {"name", "DoorOpen"}});
    ok({{"cmd", "wait"}, {"for", {{"active", "DoorClose"}}}, {"timeout", 5}});
    ok({{"cmd", "click"}, {"name", "DoorClose"}});
    ok({{"cmd", "wait"}, {"for", {{"state", "GamePlay"}}}, {"timeout", 5}});
    ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    ok({{"cmd", "click"}, {"name", "PauseButton"}});
    ok({{"cmd", "wait"}, {"for", {{"state", "Pause"}}}, {"timeout", 3}});
    ok({{"cmd", "click"}, {"name", "Resume"}});
    ok({{"cmd", "wait"}, {"for", {{"state", "GamePlay"}}}, {"timeout", 3}});
}

}  // namespace
