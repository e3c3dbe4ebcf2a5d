/*
 * Builds a small level by hand for gameplay tests and takes it down again. SetUp records the
 * static game values first, then overwrites some of them, and creates the level record,
 * controller, canvases, labels and timer, storing each in the controller field that uses it. Tests
 * then act through the kept pointers and read results with the small static helpers, which look at
 * component state and stored preferences. TearDown drops the shared instances and the engine
 * before it writes the recorded values back, and closes the preference store before deleting its
 * folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelData.h"
#include "widgets/ButtonAnims.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

// A level controller with the parts of a level that stations, scoring and failure touch,
// wired by hand: the level record, the canvases, the floating-message and XP labels, the
// level-complete, level-failed and crash pop-ups, the timer, and a preference store of the
// test's own. The controller's own tick is switched off, so a test calls exactly what it
// means to. Cross-level values are put back afterwards.
class StationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Tween::Reset();
        folder = test_support::NewTempFolder("trackline-stations");
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        // Taken before the assignments below, or the test's own values would be put back later.
        // The braces fill Saved in the order its fields are declared; coins and XP are
        // neighbouring ints, so swapping them would still compile.
        saved = {GlobalVariables::mGameState,      GlobalVariables::iCurrentLevel,   GlobalVariables::isEndlessMode,
                 GlobalVariables::isMultiPlayerMode, GamePlayManager::coinsColledted, GamePlayManager::GAinedXp,
                 GamePlayManager::InPlayArea};
        // The level number, the XP gained and the play-area flag are saved but not set here, so a
        // test that depends on them has to set them itself.
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        GlobalVariables::isEndlessMode = false;
        GlobalVariables::isMultiPlayerMode = false;
        GamePlayManager::coinsColledted = 0;

        // Lives until SetUp returns, so every object below is created within this one batch.
        tl::Engine::Batch batch;
        tl::GameObject* data = tl::GameObject::Create("LevelData");
        levelData = data->AddComponent<LevelData>();
        // 1000 XP and 2000 coins for three stars: 500 / 850 / 1000 XP, 1000 / 1700 / 2000 coins.
        levelData->_levelInfo.push_back(LevelInfo{7, 120, 2, 1000, 2000});

        tl::GameObject* level = tl::GameObject::Create("GamePlayManager");
        gpm = level->AddComponent<GamePlayManager>();
        gpm->SetEnabled(false);
        gpm->scoring._scrLevelData = levelData;
        // Written out by hand at 50, 85 and 100 percent of the record's 1000 XP. Changing the
        // record does not move them, so both places must be changed together.
        gpm->scoring.requiredXP1 = 500;
        gpm->scoring.requiredXP2 = 850;
        gpm->scoring.requiredXP3 = 1000;

        hud = tl::UiFactory::CreateCanvas("HUD-Display");
        controls = tl::UiFactory::CreateCanvas("GamePlayUICanvas");
        doors = tl::UiFactory::CreateCanvas("Catch-LeaveTrain");
        gpm->screen._HUDUI = hud;
        gpm->screen._GamePlayUI = controls;
        gpm->screen._CatchTrainUI = doors;
        warning = tl::UiFactory::CreateText("WarningText", hud, "", {0, 0}, {800, 100})->GetComponent<tl::Text>();
        gpm->screen._WarningText = warning;
        gpm->scoring._XPText = tl::UiFactory::CreateText("XPGained", hud, "0", {0, 300}, {200, 60})->GetComponent<tl::Text>();
        // The handler goes on the same object as the label, so the text a test wants to read is
        // found with GetComponent on the timer itself.
        timer = tl::UiFactory::CreateText("TimerText", hud, "00:00", {0, 400}, {200, 60})->AddComponent<GameTimerHandler>();
        // The shared slot is pointed at this test's timer here and emptied in TearDown, so it does
        // not keep pointing at a timer from a finished test.
        GameTimerHandler::SetInstance(timer);

        tl::GameObject* complete = PopUp("LevelComplete");
        gpm->screen._LevelComplete = complete->GetComponent<ButtonAnims>();
        gpm->screen._LC_S1 = tl::UiFactory::CreateImage("LC_Star1", complete, {-200, 0}, {100, 100});
        gpm->screen._LC_S2 = tl::UiFactory::CreateImage("LC_Star2", complete, {0, 0}, {100, 100});
        gpm->screen._LC_S3 = tl::UiFactory::CreateImage("LC_Star3", complete, {200, 0}, {100, 100});
        gpm->screen._LC_XP = tl::UiFactory::CreateText("LC_XPEarned", complete, "", {0, -100}, {300, 60});
        gpm->screen._LC_Rewards = tl::UiFactory::CreateText("LC_RewardEarned", complete, "", {0, -200}, {300, 60});
        // These three start with a text, unlike the empty labels above, so even a write of an
        // empty string can be told from no write.
        gpm->screen._LC_XP1 = tl::UiFactory::CreateText("LC_XP1", complete, "x", {-200, 100}, {100, 60});
        gpm->screen._LC_XP2 = tl::UiFactory::CreateText("LC_XP2", complete, "x", {0, 100}, {100, 60});
        gpm->screen._LC_XP3 = tl::UiFactory::CreateText("LC_XP3", complete, "x", {200, 100}, {100, 60});
        // Stars start switched off, so StarShown is false until something awards one. The list
        // holds addresses, and the loop works on the controller's own references.
        for (const auto* star : {&gpm->screen._LC_S1, &gpm->screen._LC_S2, &gpm->screen._LC_S3}) (*star)->GetComponent<tl::Image>()->SetEnabled(false);

        tl::GameObject* failed = PopUp("LevelFailed");
        gpm->screen._LevelFailed = failed->GetComponent<ButtonAnims>();
        gpm->screen._LF_Coins = tl::UiFactory::CreateText("LF_Coins", failed, "", {0, 100}, {300, 60});
        gpm->screen._LF_Distance = tl::UiFactory::CreateText("LF_Distance", failed, "", {0, 0}, {300, 60});
        gpm->screen._LF_TotalCoins = tl::UiFactory::CreateText("LF_TotalCoins", failed, "", {0, -100}, {300, 60});
        gpm->screen._LevelCrashed = PopUp("LevelCrashed")->GetComponent<ButtonAnims>();
    }
    // The engine goes down before the values are restored, so a change made while objects are
    // being destroyed is overwritten too.
    void TearDown() override {
        tl::Tween::Reset();
        GameTimerHandler::SetInstance(nullptr);
        GamePlayManager::SetInstance(nullptr);
        EngineTest::TearDown();
        GlobalVariables::mGameState = saved.state;
        GlobalVariables::iCurrentLevel = saved.level;
        GlobalVariables::isEndlessMode = saved.endless;
        GlobalVariables::isMultiPlayerMode = saved.multiPlayer;
        GamePlayManager::coinsColledted = saved.coins;
        GamePlayManager::GAinedXp = saved.xp;
        GamePlayManager::InPlayArea = saved.inPlayArea;
        // The database file lies inside the folder, so it is closed before the folder is removed.
        tl::PlayerPrefs::Close();
        // With an error code the removal reports a failure instead of throwing, so a leftover
        // folder does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A hidden pop-up canvas.
    static tl::GameObject* PopUp(const std::string& name) {
        tl::GameObject* g = tl::UiFactory::CreateCanvas(name, 10);
        g->AddComponent<ButtonAnims>();
        // Hiding switches off the canvas component and leaves the object active; Shown reads that
        // same flag.
        g->GetComponent<tl::Canvas>()->SetEnabled(false);
        return g;
    }
    // The component is used without a null check, so the object passed in must carry a canvas.
    static bool Shown(const tl::GameObject* canvas) { return canvas->GetComponent<tl::Canvas>()->enabled(); }
    static bool Shown(const tl::Ref<ButtonAnims>& popUp) { return Shown(popUp->gameObject()); }
    static std::string TextOf(const tl::Ref<tl::GameObject>& g) { return g->GetComponent<tl::Text>()->text; }
    static bool StarShown(const tl::Ref<tl::GameObject>& g) { return g->GetComponent<tl::Image>()->enabled(); }
    static int Pref(const std::string& key) { return tl::PlayerPrefs::GetInt(key); }

    std::filesystem::path folder;
    struct Saved {
        eGAME_STATE state;
        int level;
        bool endless;
        bool multiPlayer;
        int coins;
        int xp;
        bool inPlayArea;
    } saved{};
    // Plain pointers to what SetUp created. The fixture does not delete them, and they are of use
    // only between SetUp and TearDown.
    GamePlayManager* gpm = nullptr;
    LevelData* levelData = nullptr;
    GameTimerHandler* timer = nullptr;
    tl::Text* warning = nullptr;
    tl::GameObject* hud = nullptr;
    tl::GameObject* controls = nullptr;
    tl::GameObject* doors = nullptr;
};
