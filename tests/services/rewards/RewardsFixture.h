#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/DesktopAdNetwork.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/BridgeManager_Velmora.h"
#include "services/PluginManager.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

// The services object over empty stand-ins of the scenes a rewarded video can finish in, a
// store of the test's own, and the run's values a payment reads put back afterwards.
class RewardsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        tl::DesktopAdNetwork::ResetAll();
        saved = {GlobalVariables::mGameState, GlobalVariables::LevelFailCoinsForVideo};
        tl::SceneManager::ResetState();
        for (const char* scene : {"Start", "GameUI", "TrainSelectionPage", "LevelSelectionPage", "LoadingPage", "Level3",
                                  "Multiplayer_Scenes"})
            tl::SceneManager::Register(scene, [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Start"));
        BridgeManager_Velmora::EnsureCreated();
        Frames(1);
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 1000);
    }
    void TearDown() override {
        tl::PlayerPrefs::AfterWrite = nullptr;
        tl::DesktopAdNetwork::ResetAll();
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
        tl::PlayerPrefs::Close();
        GlobalVariables::mGameState = saved.state;
        GlobalVariables::LevelFailCoinsForVideo = saved.failCoins;
    }

    // A video for `placement` reported as watched to the end, paid as the main-thread queue
    // pays it.
    static void Finish(RewardType_Velmora placement) {
        PluginManager::Instance()->RewardPlacement = placement;
        BridgeManager_Velmora::Instance()->MainThreadOnRewardedFinished();
    }
    // Whether an ad network was asked for a rewarded video since the networks were reset.
    static bool VideoAsked() {
        for (const std::string& r : tl::DesktopAdNetwork::Requests())
            if (r.ends_with(" load Rewarded")) return true;
        return false;
    }
    static int Coins() { return tl::PlayerPrefs::GetInt(PreferenceKeys::Coins, -999); }
    // What the player was told since the test began.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> shown;
        const std::string mark = "Toast: ";
        for (const std::string& line : tl::Log::Lines(logStart))
            if (line.rfind(mark, 0) == 0) shown.push_back(line.substr(mark.size()));
        return shown;
    }

    struct Saved {
        eGAME_STATE state;
        bool failCoins;
    } saved{};
    test_support::TempFolder folder{"trackline-rewards"};
};
