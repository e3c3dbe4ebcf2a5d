// What a rewarded video watched to the end pays, by its placement, the scene it finishes in and
// the level's state, and that it pays once.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/LevelEvents.h"
#include "services/MainThread.h"
#include "services/StartupChain.h"
#include "services/rewards/RewardsFixture.h"

namespace {

using R = RewardType_Velmora;
using S = eGAME_STATE;

const std::string kVideoCoinsToast = "Congratulations! 500 coins added successfully";

// Counts the continues the services ask a level for, as a level scene's object would: it goes
// with its scene.
struct ContinueListener {
    ContinueListener() : owner(tl::GameObject::Create("ContinueListener")) {
        LevelEvents::ContinueWatched.Connect(owner.get(), [this] { ++heard; });
    }
    ~ContinueListener() {
        if (tl::GameObject* live = owner.get()) {
            LevelEvents::ContinueWatched.Disconnect(live);
            tl::Engine::Get().Destroy(live);
        }
    }
    tl::Ref<tl::GameObject> owner;
    int heard = 0;
};

TEST_F(RewardsTest, EachPlacementPaysByItsSceneAndTheLevelsState) {
    struct Case {
        R placement;
        const char* scene;
        S state;
        bool failCoins;  // "RewardVideo" was pressed on the level-failed pop-up
        int coins;       // added to the balance
        std::vector<std::string> toasts;
        int continues;
        bool failCoinsAfter;
    };
    const Case cases[] = {
        // No reward of its own: 500 coins where the player watched it.
        {R::None, "GameUI", S::GamePlay, false, 500, {kVideoCoinsToast}, 0, false},
        {R::None, "GameUI", S::LevelFailed, true, 500, {kVideoCoinsToast}, 0, true},
        {R::None, "Level3", S::LevelComplete, false, 500, {kVideoCoinsToast}, 0, false},
        {R::None, "Level3", S::LevelFailed, true, 500, {kVideoCoinsToast}, 0, false},
        {R::None, "Multiplayer_Scenes", S::LevelComplete, false, 500, {kVideoCoinsToast}, 0, false},
        {R::None, "Multiplayer_Scenes", S::LevelFailed, true, 500, {kVideoCoinsToast}, 0, false},
        // A failed level pays only after its own "RewardVideo" button.
        {R::None, "Level3", S::LevelFailed, false, 0, {}, 0, false},
        // Neither complete nor failed: nothing, whatever the flag says.
        {R::None, "Level3", S::GamePlay, true, 0, {}, 0, true},
        {R::None, "Level3", S::Pause, false, 0, {}, 0, false},
        {R::None, "Level3", S::Crash, true, 0, {}, 0, true},
        // Not a level scene.
        {R::None, "LoadingPage", S::LevelComplete, false, 0, {}, 0, false},
        // Coins pays nothing anywhere.
        {R::Coins, "GameUI", S::GamePlay, false, 0, {}, 0, false},
        {R::Coins, "Level3", S::LevelComplete, false, 0, {}, 0, false},
        // The continue goes to the level and pays no coins.
        {R::WatchToResume, "Level3", S::LevelFailed, true, 0, {}, 1, true},
        // A double reward without a level to take it from pays nothing.
        {R::DoubleReward, "Level3", S::LevelComplete, false, 0, {}, 0, false},
        {R::DoubleReward, "GameUI", S::GamePlay, false, 0, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tl::EnumToString(c.placement) + " in " + c.scene + " in state " + tl::EnumToString(c.state) +
                     (c.failCoins ? " after RewardVideo" : ""));
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow(c.scene));
        ContinueListener level;
        GlobalVariables::mGameState = c.state;
        GlobalVariables::LevelFailCoinsForVideo = c.failCoins;
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 1000);
        logStart = tl::Log::LineCount();

        Finish(c.placement);

        EXPECT_EQ(Coins(), 1000 + c.coins);
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(level.heard, c.continues);
        EXPECT_EQ(GlobalVariables::LevelFailCoinsForVideo, c.failCoinsAfter);
        EXPECT_EQ(Logged("Level Failed"), c.failCoins && !c.failCoinsAfter);
    }
}

TEST_F(RewardsTest, AFailedLevelsVideoCoinsArePaidOnce) {
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level3"));
    GlobalVariables::mGameState = S::LevelFailed;
    GlobalVariables::LevelFailCoinsForVideo = true;
    Finish(R::None);
    Finish(R::None);
    EXPECT_EQ(Coins(), 1500);
    EXPECT_EQ(Toasts(), std::vector<std::string>{kVideoCoinsToast});
    EXPECT_FALSE(GlobalVariables::LevelFailCoinsForVideo);
}

TEST_F(RewardsTest, AVideoPausedGameGoesOnAndTheNextVideoIsAskedFor) {
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("GameUI"));
    StartupChain::Instance()->isInternetAvailable = true;
    tl::Time::SetTimeScale(0.0f);
    Finish(R::Coins);
    EXPECT_EQ(tl::Time::timeScale(), 1.0f);
    EXPECT_TRUE(VideoAsked());
    // A game slowed on purpose stays slowed.
    tl::Time::SetTimeScale(0.5f);
    Finish(R::Coins);
    EXPECT_EQ(tl::Time::timeScale(), 0.5f);
}

TEST_F(RewardsTest, AVideoClosedEarlyPaysNothingAndAsksForTheNext) {
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level3"));
    GlobalVariables::mGameState = S::LevelComplete;
    PluginManager::Instance()->RewardPlacement = R::None;
    StartupChain::Instance()->isInternetAvailable = true;
    tl::Time::SetTimeScale(0.0f);
    // As the network reports it, through the facade.
    PluginManager::Instance()->OnRewardVideoMiddleClosed();
    Frames(2);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_TRUE(VideoAsked());
    // Putting the game back in motion is not the early close's business.
    EXPECT_EQ(tl::Time::timeScale(), 0.0f);
}

TEST_F(RewardsTest, AddCoinsCreditsAnnouncesAndTellsItsListeners) {
    struct Case {
        int add;
        bool toast;
        int balance;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {300, true, 1300, {"300 Coins added successfully"}},
        {300, false, 1300, {}},
        {0, true, 1000, {}},
        {-200, true, 800, {}},
    };
    tl::GameObject* listener = tl::GameObject::Create("CoinsListener");
    std::vector<int> heard;
    BridgeManager_Velmora::CoinsAddedEvent.Connect(listener, [&heard](int balance) { heard.push_back(balance); });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.add) + (c.toast ? " with toast" : ""));
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 1000);
        heard.clear();
        logStart = tl::Log::LineCount();
        BridgeManager_Velmora::Instance()->AddCoins(c.add, c.toast);
        EXPECT_EQ(Coins(), c.balance);
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(heard, std::vector<int>{c.balance});
    }
    // From no balance at all, and at the top of the range without wrapping round.
    tl::PlayerPrefs::DeleteKey(PreferenceKeys::Coins);
    BridgeManager_Velmora::Instance()->AddCoins(250, false);
    EXPECT_EQ(Coins(), 250);
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, INT_MAX - 10);
    BridgeManager_Velmora::Instance()->AddCoins(500, false);
    EXPECT_EQ(Coins(), INT_MAX);
    // The video's own 500 coins are not such a credit.
    heard.clear();
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("GameUI"));
    Finish(R::None);
    EXPECT_TRUE(heard.empty());
}

// The placement and the scene are read when the queued payment runs: a video that finishes in
// the frame the level is left pays once, for wherever the player is when it is paid.
TEST_F(RewardsTest, ACompletionAndASceneChangeInOneFramePayOnce) {
    struct Case {
        const char* name;
        bool switchFirst;  // the new scene is in place before the queue runs
    };
    for (const Case c : {Case{"scene switch at the end of the frame", false}, Case{"scene already switched", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level3"));
        GlobalVariables::mGameState = S::LevelComplete;
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 1000);
        logStart = tl::Log::LineCount();
        PluginManager::Instance()->RewardPlacement = R::None;
        MainThread::Call([] { BridgeManager_Velmora::Instance()->MainThreadOnRewardedFinished(); });
        if (c.switchFirst) ASSERT_TRUE(tl::SceneManager::LoadSceneNow("GameUI"));
        else ASSERT_TRUE(tl::SceneManager::LoadScene("GameUI"));
        Frames(3);
        EXPECT_EQ(tl::SceneManager::GetActiveScene().name, "GameUI");
        EXPECT_EQ(Coins(), 1500);
        EXPECT_EQ(Toasts(), std::vector<std::string>{kVideoCoinsToast});
    }
    // A continue whose level is gone by the time it is paid continues nothing and pays nothing.
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level3"));
    ContinueListener level;
    GlobalVariables::mGameState = S::LevelFailed;
    PluginManager::Instance()->RewardPlacement = R::WatchToResume;
    MainThread::Call([] { BridgeManager_Velmora::Instance()->MainThreadOnRewardedFinished(); });
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("GameUI"));
    Frames(2);
    EXPECT_EQ(level.heard, 0);
    EXPECT_EQ(Coins(), 1500);
}

}  // namespace
