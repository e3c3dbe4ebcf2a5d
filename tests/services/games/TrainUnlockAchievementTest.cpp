// Trains bought in train selection: the last train on offer unlocks the achievement for every
// train, at that purchase and not before.
#include <gtest/gtest.h>

#include "core/GlobalVariables.h"
#include "menus/TrainSelectionHandler.h"
#include "platform/sdk/DesktopGamesService.h"
#include "scenes/menus/MenuSceneFixture.h"
#include "services/PluginManager.h"
#include "services/games/GamesFixture.h"
#include "services/games/AchievementCatalogue.h"
#include "services/games/GamesIds.h"
#include "services/games/GooglePlayGamesHandler.h"

namespace {

class TrainUnlockAchievementTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        // The lambda reads the member on each call, so assigning moment sets the time of the next
        // unlock without rebuilding games.
        games = std::make_unique<games_test::LocalGames>([this] { return moment; }, [] { return true; });
        PluginManager::Instance()->GoogleSignInOnStart();
    }
    void TearDown() override {
        games.reset();
        MenuSceneTest::TearDown();
    }
    // Index 6 is a position in the catalogue, which the first test pins to Unlock_AllTrains. The
    // result is a copy, so call this again after a purchase to see the new state.
    tl::GamesService::Achievement AllTrains() const {
        return GooglePlayGamesHandler::Service().Achievements().at(6);
    }

    std::int64_t moment = 0;
    std::unique_ptr<games_test::LocalGames> games;
};

TEST_F(TrainUnlockAchievementTest, BuyingTheLastTrainOnOfferUnlocksItOnce) {
    ASSERT_EQ(AchievementCatalogue::Entries().at(6).tag, eACHIEVEMENTSTAG::Unlock_AllTrains);
    Load("TrainSelectionPage");
    tl::PlayerPrefs::SetInt("sTotalCoinsAvaliable", 100000);
    // Train 0 needs no buying, hence the start at 1 and the count of train + 1 below: buying train
    // 1 makes two.
    for (int train = 1; train < GlobalVariables::iTotalTrainsAvalaiable; ++train) {
        moment = train;
        Ok({{"cmd", "click"}, {"name", "BTN_RIGHT_ARROW"}});
        Seconds(0.3);
        ASSERT_EQ(GlobalVariables::i_CurrentTrainSelected, train);
        Ok({{"cmd", "click"}, {"name", "BTN_BUY"}});
        Seconds(0.5);
        EXPECT_EQ(tl::PlayerPrefs::GetInt(GlobalVariables::sTotalTrainsUnlocked), train + 1);
        // Trains 1 to 3 must leave it locked; buying train 4 makes the fifth flag complete, at
        // moment 4.
        EXPECT_EQ(AllTrains().unlocked, train == 4) << "after train " << train;
    }
    EXPECT_EQ(AllTrains().unlockTime, 4);
    // Nothing else was earned by buying trains.
    int unlocked = 0;
    for (const auto& a : GooglePlayGamesHandler::Service().Achievements()) unlocked += a.unlocked ? 1 : 0;
    EXPECT_EQ(unlocked, 1);
}

TEST_F(TrainUnlockAchievementTest, ALastTrainEarnedWithVideosUnlocksItToo) {
    // Four trains are owned and the fifth flag is open. The last five zeros stay zero even after
    // the unlock, so they do not count as trains on offer.
    tl::PlayerPrefs::SetString("TRAINS", "1#1#1#1#0#0#0#0#0#0");
    // With 1 stored here, a single watchSuccess call is enough to earn the fifth train.
    tl::PlayerPrefs::SetInt(TrainSelectionHandler::videosKey3, 1);
    Load("TrainSelectionPage");
    for (int i = 0; i < 4; ++i) {
        Ok({{"cmd", "click"}, {"name", "BTN_RIGHT_ARROW"}});
        Seconds(0.3);
    }
    ASSERT_EQ(GlobalVariables::i_CurrentTrainSelected, 4);
    EXPECT_FALSE(AllTrains().unlocked);
    // Set after the paging and the locked check, so an unlock time of 9 points to the reward
    // itself.
    moment = 9;
    // What a finished rewarded video does on this screen.
    TrainSelectionHandler::Instance()->watchSuccess();
    EXPECT_EQ(tl::PlayerPrefs::GetString("TRAINS"), "1#1#1#1#1#0#0#0#0#0");
    EXPECT_TRUE(AllTrains().unlocked);
    EXPECT_EQ(AllTrains().unlockTime, 9);
}

}  // namespace
