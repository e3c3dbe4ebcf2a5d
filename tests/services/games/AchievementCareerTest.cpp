// A career's worth of finished levels through the level's own completion: each achievement
// unlocks at the completion that first meets its condition, once, and the star total reaches
// the score board after every level.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/PreferenceKeys.h"
#include "level/StationTestFixture.h"
#include "platform/sdk/DesktopGamesService.h"
#include "services/PluginManager.h"
#include "services/games/AchievementCatalogue.h"
#include "services/games/GamesIds.h"
#include "services/games/GooglePlayGamesHandler.h"

namespace {

class AchievementCareerTest : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        tl::GamesService::Install(nullptr);
        tl::DesktopGamesService::Clock = [this] { return moment; };
        GooglePlayGamesHandler::Connectivity = [] { return true; };
        PluginManager::EnsureCreated();
        Frames(1);
        PluginManager::Instance()->GoogleSignInOnStart();
    }
    void TearDown() override {
        GooglePlayGamesHandler::Connectivity = nullptr;
        tl::DesktopGamesService::Clock = nullptr;
        tl::GamesService::Install(nullptr);
        StationTest::TearDown();
    }
    // Achievement slot -> the moment it unlocked.
    std::map<int, std::int64_t> Unlocked() const {
        std::map<int, std::int64_t> out;
        for (const auto& a : GooglePlayGamesHandler::Service().Achievements()) {
            if (!a.unlocked) continue;
            const AchievementCatalogue::Entry* e = AchievementCatalogue::ForId(a.id);
            if (e) out[e->slot] = a.unlockTime;
        }
        return out;
    }
    void Complete(int level, int xp) {
        moment = level;
        // As level selection and the level's start leave them.
        tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, level);
        GlobalVariables::iCurrentLevel = level;
        gpm->scoring.previousStarsCount = 0;
        gpm->scoring.mi_XPPoint = xp;
        gpm->scoring.calculateStarsCountInUpdate();
        gpm->scoring.OnLevelCompleted();
        Frames(2);
    }

    std::int64_t moment = 0;
};

TEST_F(AchievementCareerTest, EveryLevelWithThreeStarsUnlocksWhatTheCareerCanReachOnce) {
    // Slot -> the level whose completion first meets its condition: the unlock of levels 6,
    // 11, 16, 21 and 26, and 51 stars after level 17. Level 31 and 100 or 105 stars lie
    // beyond a career of thirty levels with 90 stars.
    const std::map<int, std::int64_t> expected = {{1, 5}, {2, 10}, {3, 15}, {8, 17}, {4, 20}, {5, 25}};
    std::map<int, std::int64_t> sofar;
    for (int level = 1; level <= 30; ++level) {
        Complete(level, 1000);
        for (const auto& [slot, at] : expected)
            if (at == level) sofar[slot] = at;
        ASSERT_EQ(Unlocked(), sofar) << "after level " << level;
    }
    const auto boards = GooglePlayGamesHandler::Service().Boards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].id, GamesIds::ScoreBoardID);
    EXPECT_EQ(boards[0].best, 90);
    ASSERT_EQ(boards[0].history.size(), 30u);
    EXPECT_EQ(boards[0].history[16].value, 51);
    EXPECT_EQ(boards[0].history[16].time, 17);

    // Playing a level again unlocks nothing new and keeps every unlock's moment.
    Complete(3, 1000);
    EXPECT_EQ(Unlocked(), expected);
    EXPECT_EQ(GooglePlayGamesHandler::Service().Boards()[0].best, 90);
}

TEST_F(AchievementCareerTest, StarsCountOnlyTheirBestPerLevel) {
    // One star on each of the first twenty levels (20 stars), then the same levels again with
    // three: each adds two, and the fifteenth brings the total to 50.
    for (int level = 1; level <= 20; ++level) Complete(level, 500);
    for (int level = 1; level <= 14; ++level) Complete(level, 1000);
    EXPECT_EQ(tl::PlayerPrefs::GetInt(GlobalVariables::sTotalStarsGained), 48);
    EXPECT_EQ(Unlocked().count(8), 0u);
    Complete(15, 1000);
    ASSERT_EQ(Unlocked().count(8), 1u);
    EXPECT_EQ(Unlocked().at(8), 15);
    // A worse run of a level keeps its best.
    Complete(15, 0);
    EXPECT_EQ(tl::PlayerPrefs::GetInt(GlobalVariables::sTotalStarsGained), 50);
}

}  // namespace
