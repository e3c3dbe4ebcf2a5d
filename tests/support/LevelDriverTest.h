/*
 * Plays a level by sending JSON commands to a driver object inside the test process. SetUp saves
 * globals, opens a preference store in a new folder, registers inspector paths, scenes and train
 * templates, then loads an empty scene. Every helper goes through Ask: Ok adds a check on the
 * reply, and Get, State, WaitState and DriveOff build on Ok. TearDown clears the scenes before it
 * restores globals and removes the folder.
 */
#pragma once

// A world with the game's level scenes registered and the automation driver serving them, for
// tests that play a level the way a player (or a tool) does: load it, tap its buttons, wait.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutomationUi.h"
#include "scenes/menus/MenuScenes.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/trains/TrainTemplates.h"
#include "core/CoreInspectorPaths.h"
#include "core/GlobalVariables.h"
#include "level/LevelControllerInspectorPaths.h"
#include "level/LevelInspectorPaths.h"
#include "level/StationInspectorPaths.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "train/TrainInspectorPaths.h"
#include "support/TempFolder.h"

class LevelDriverTest : public EngineTest {
protected:
    using Json = nlohmann::json;

    // Whether the level is played in the single-player career (where the guided start is offered).
    virtual bool SinglePlayer() const { return false; }

    // The old values are saved before anything is changed, so TearDown can put them back.
    // SinglePlayer() is called here and not in a constructor, so a derived suite's override takes
    // effect.
    void SetUp() override {
        EngineTest::SetUp();
        folder = test_support::NewTempFolder("trackline-level-driver");
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        savedSinglePlayer = GlobalVariables::isSinglePlayerMode;
        savedLevel = GlobalVariables::iCurrentLevel;
        savedScene = GlobalVariables::sSceneToBeLoaded;
        GlobalVariables::isSinglePlayerMode = SinglePlayer();

        // The reset comes before the registrations because it would otherwise undo the scenes
        // registered below.
        tl::SceneManager::ResetState();
        tl::RegisterUiAutomation(driver);
        RegisterCoreInspectorPaths();
        RegisterTrainInspectorPaths();
        RegisterLevelControllerInspectorPaths();
        RegisterLevelInspectorPaths();
        RegisterStationInspectorPaths();
        tl::RegisterLevelScenes(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels", {});
        tl::RegisterMenuScenes();
        RegisterTrainTemplates();
        // This scene builds nothing, so a test begins outside any level and loads the one it
        // wants. If the load fails, the ASSERT makes gtest skip the test body, but TearDown still
        // runs.
        tl::SceneManager::Register("Start", [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Start"));
    }
    // The store is closed before its folder is removed, since the database file lies inside it.
    // The game and instruction states go back to fixed values, not saved ones. The error code
    // keeps a failed removal from throwing.
    void TearDown() override {
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
        GlobalVariables::isSinglePlayerMode = savedSinglePlayer;
        GlobalVariables::iCurrentLevel = savedLevel;
        GlobalVariables::sSceneToBeLoaded = savedScene;
        GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
        GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
        GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
        GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
        tl::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // dump() without an indent gives a single line, which is what HandleLine is handed. A reply
    // that isn't valid JSON makes parse throw.
    Json Ask(const Json& command) { return Json::parse(driver.HandleLine(command.dump())); }
    // A refused command is recorded as a failure but doesn't stop the test, and the reply is
    // returned either way. A reply object without "ok" fails too, as the missing key reads as
    // null.
    Json Ok(const Json& command) {
        Json a = Ask(command);
        EXPECT_EQ(a["ok"], true) << command.dump() << " -> " << a.dump();
        return a;
    }
    Json Get(const std::string& path) { return Ok({{"cmd", "get"}, {"path", path}})["value"]; }
    std::string State() { return Get("GlobalVariables.mGameState").get<std::string>(); }
    Json WaitState(const std::string& state, double timeout) {
        return Ok({{"cmd", "wait"}, {"for", {{"state", state}}}, {"timeout", timeout}});
    }

    // From the opening through the first station's doors to the driver in charge.
    void DriveOff() {
        // Each click waits for the state or button it depends on: DoorClose is tapped only after
        // the wait for it to become active.
        WaitState("StartStation", 10);
        Ok({{"cmd", "click"}, {"name", "DoorOpen"}});
        Ok({{"cmd", "wait"}, {"for", {{"active", "DoorClose"}}}, {"timeout", 5}});
        Ok({{"cmd", "click"}, {"name", "DoorClose"}});
        WaitState("GamePlay", 3);
    }

    tl::AutomationDriver driver{1.0 / 60.0};
    std::filesystem::path folder;
    bool savedSinglePlayer = false;
    int savedLevel = 1;
    std::string savedScene;
};
