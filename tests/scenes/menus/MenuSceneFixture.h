/*
 * Runs the menu pages inside the test process and steers them with the automation driver's JSON
 * commands. SetUp opens a private store, registers the pages and the scenes around them, and loads
 * the empty "Start"; TearDown puts the shared values back. A test then calls Load, presses buttons
 * or keys, lets time pass with Seconds, and reads the result through Ask or straight from
 * PlayerPrefs and GlobalVariables. A class that overrides SetUp or TearDown must call this one's
 * version too.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutomationUi.h"
#include "core/GlobalVariables.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/ProgressLinks.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/menus/LevelSelectionScene.h"
#include "scenes/menus/TrainSelectionScene.h"
#include "scenes/trains/TrainTemplates.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

// The two selection screens with the game's levels, a store of
// their own, stand-ins for the scenes they lead to, and the cross-scene values they touch
// put back afterwards.
class MenuSceneTest : public EngineTest {
protected:
    using Json = nlohmann::json;

    void SetUp() override {
        EngineTest::SetUp();
        tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        // Taken before any page runs, since the pages write to these globals. The values are
        // matched to the fields of Saved by position.
        saved = Saved{GlobalVariables::iMenuEnableIndex, GlobalVariables::sSceneToBeLoaded, GlobalVariables::iCurrentLevel,
                      GlobalVariables::i_CurrentTrainSelected, GlobalVariables::isSinglePlayerMode};
        RegisterTrainTemplates();
        tl::SceneManager::ResetState();
        tl::RegisterUiAutomation(driver);
        tl::RegisterLevelScenes(LevelFolder(), {});
        tl::RegisterTrainSelectionScene();
        tl::RegisterLevelSelectionScene();
        // Empty scenes are enough: the tests only ask which scene was reached, not what it does.
        for (const char* scene : {"Start", "GameUI", "LoadingPage", "Multiplayer_Scenes"})
            tl::SceneManager::Register(scene, [] {});
        // The callback holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is gone.
        ProgressLinks::ShowToast = [this](const std::string& m) { toasts.push_back(m); };
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Start"));
    }
    // The store is closed only after the engine is torn down, so it stays open for as long as the
    // scenes exist.
    void TearDown() override {
        ProgressLinks::ShowToast = nullptr;
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
        tl::PlayerPrefs::Close();
        GlobalVariables::iMenuEnableIndex = saved.menu;
        GlobalVariables::sSceneToBeLoaded = saved.toLoad;
        GlobalVariables::iCurrentLevel = saved.level;
        GlobalVariables::i_CurrentTrainSelected = saved.train;
        GlobalVariables::isSinglePlayerMode = saved.single;
    }

    // The level files the screens are shown with: the game's own unless a test asks for others.
    virtual std::filesystem::path LevelFolder() { return std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels"; }

    // Gives back the answer whether or not the command succeeded; use it, or Click, where a
    // refusal is acceptable.
    Json Ask(const Json& command) { return Json::parse(driver.HandleLine(command.dump())); }
    // A refused command is reported with its answer, but the test goes on, so later checks may
    // fail as a result of the first.
    Json Ok(const Json& command) {
        Json answer = Ask(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Load(const std::string& scene) {
        Ok({{"cmd", "load"}, {"scene", scene}});
        Seconds(1.2);  // past the pages' entry
    }
    void Seconds(double s) { Ok({{"cmd", "advance"}, {"seconds", s}}); }
    Json Click(const std::string& name) { return Ask({{"cmd", "click"}, {"name", name}}); }
    void Key(const std::string& key) { Ok({{"cmd", "key"}, {"key", key}}); }
    std::string Scene() { return Ask({{"cmd", "scene"}})["scene"]; }
    // -999 tells a missing key from a purse that is really empty.
    int Coins() const { return tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable", -999); }
    // A child of a named object (the strip's buttons all have "Stars1", "Lock" ...).
    static bool ChildActive(const std::string& object, const std::string& child) {
        tl::GameObject* g = tl::GameObject::Find(object);
        // A missing object or child counts as not active, so false means either hidden or not
        // there.
        if (!g) return false;
        tl::Transform* c = g->transform().Find(child);
        return c && c->gameObject()->activeSelf();
    }

    // SetUp fills this by position, so a change in the order of the fields must be made there as
    // well.
    struct Saved {
        int menu;
        std::string toLoad;
        int level, train;
        bool single;
    } saved{};
    test_support::TempFolder folder{"trackline-menus"};
    tl::AutomationDriver driver{1.0 / 60.0};
    // The messages in the order they came. They pile up over a whole test unless it clears them
    // between cases.
    std::vector<std::string> toasts;
};
