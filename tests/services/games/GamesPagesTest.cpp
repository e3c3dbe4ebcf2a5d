// The achievements and leaderboard pages, opened from the main menu's buttons through the
// games service and closed again, as a player does it through the automation driver.
#include <gtest/gtest.h>

#include "platform/sdk/DesktopGamesService.h"
#include "platform/sdk/NativeCompanion.h"
#include "scenes/menus/GamesPages.h"
#include "services/PluginManager.h"
#include "services/games/GamesIds.h"
#include "services/games/GooglePlayGamesHandler.h"
#include "support/LevelDriverTest.h"

namespace {

// The tests press buttons and keys by driver command and judge the result by what named objects
// show, so the path from menu button to page is covered as a whole. Connectivity reads the online
// member at each call, so a test can cut the network whenever it likes.
class GamesPagesTest : public LevelDriverTest {
protected:
    void SetUp() override {
        LevelDriverTest::SetUp();
        tl::GamesService::Install(nullptr);
        tl::NativeCompanion::Reset();
        tl::DesktopGamesService::Clock = [] { return std::int64_t{1766620800}; };  // 2025-12-25
        GooglePlayGamesHandler::Connectivity = [this] { return online; };
        PluginManager::EnsureCreated();
    }
    // The connectivity lambda points into this fixture and is cleared before the fixture ends,
    // along with the other static state.
    void TearDown() override {
        GooglePlayGamesHandler::Connectivity = nullptr;
        tl::DesktopGamesService::Clock = nullptr;
        tl::GamesService::Install(nullptr);
        tl::NativeCompanion::Reset();
        LevelDriverTest::TearDown();
    }
    void OpenMenu() {
        Ok({{"cmd", "load"}, {"scene", "GameUI"}});
        Ok({{"cmd", "step"}, {"frames", 2}});
    }
    // Half a second passes after the click, so that what the button starts can settle before the
    // test looks at it.
    void Click(const std::string& name) {
        Ok({{"cmd", "click"}, {"name", name}});
        Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    }
    // The key is down for one frame and up for the next, so the press is seen and a later one
    // counts as new.
    void Back() {
        Ok({{"cmd", "key"}, {"key", "escape"}, {"down", true}});
        Ok({{"cmd", "step"}, {"frames", 1}});
        Ok({{"cmd", "key"}, {"key", "escape"}, {"down", false}});
        Ok({{"cmd", "step"}, {"frames", 1}});
    }
    bool Visible(const std::string& name) { return Ok({{"cmd", "find"}, {"name", name}})["visible"] == true; }
    std::string TextOf(const std::string& name) { return Ok({{"cmd", "find"}, {"name", name}})["text"]; }

    bool online = true;
};

TEST_F(GamesPagesTest, AchievementsPageListsEveryAchievementWithItsStateAndCloses) {
    // Level 6 is open and the player has been signed in before.
    tl::PlayerPrefs::SetInt("UnloackedLevelsCount", 6);
    PluginManager::Instance()->GoogleSignInOnStart();
    // Unlocked before the menu opens, so the page has one of its ten achievements to show as done.
    // The texts checked below belong to this one, dated by the fixed clock.
    PluginManager::Instance()->UnlockAchievment(GamesIds::SlotId(1));
    OpenMenu();
    Click("BTN_ACHIEVEMENT");
    ASSERT_TRUE(Visible("AchievementsPage"));
    EXPECT_FALSE(Visible("MainPage"));
    EXPECT_EQ(TextOf("AchievementsCount"), "1 / 10");
    EXPECT_EQ(TextOf("AchievementName"), "Rookie Driver");
    EXPECT_EQ(TextOf("AchievementAbout"), "Unlock level 6");
    EXPECT_EQ(TextOf("AchievementState"), "Unlocked 2025-12-25");
    Back();
    EXPECT_FALSE(Visible("AchievementsPage"));
    EXPECT_TRUE(Visible("MainPage"));

    // Opened a second time to show that the page's own button closes it just as the escape key
    // did.
    Click("BTN_ACHIEVEMENT");
    ASSERT_TRUE(Visible("AchievementsPage"));
    Click("BTN_GAMES_CLOSE");
    EXPECT_FALSE(Visible("AchievementsPage"));
    EXPECT_TRUE(Visible("MainPage"));
}

TEST_F(GamesPagesTest, LeaderboardPageShowsTheBestAndTheScoresBeforeIt) {
    OpenMenu();
    // The first visit shows the empty page. It also signs the player in, which the desktop service
    // requires before it accepts the scores pushed below.
    Click("BTN_LEADERBOARD");
    ASSERT_TRUE(Visible("LeaderboardPage"));
    EXPECT_TRUE(Visible("NoScores"));
    Click("BTN_GAMES_CLOSE");

    // The highest score is in the middle, so the best (30) differs from the latest (21).
    for (int score : {12, 30, 21}) PluginManager::Instance()->PushScoreToLeaderboard(GamesIds::ScoreBoardID, score);
    Click("BTN_LEADERBOARD");
    ASSERT_TRUE(Visible("LeaderboardPage"));
    EXPECT_FALSE(Visible("NoScores"));
    EXPECT_EQ(TextOf("BoardTitle"), "Stars collected");
    EXPECT_EQ(TextOf("BoardBest"), "Best: 30");
    // The page lists the newest score first, the reverse of the service's own history, which
    // starts with the oldest.
    EXPECT_EQ(TextOf("BoardHistory"), "2025-12-25   21\n2025-12-25   30\n2025-12-25   12");
    // Scores went to a single board, so no second one is shown.
    EXPECT_FALSE(Visible("Board2"));
    Back();
    EXPECT_TRUE(Visible("MainPage"));
}

TEST_F(GamesPagesTest, WithoutANetworkTheButtonsToastAndTheMenuStays) {
    online = false;
    OpenMenu();
    // Drops the calls made while the menu loaded, so the messages counted at the end come from the
    // two clicks.
    tl::NativeCompanion::TakeRecord();
    for (const char* button : {"BTN_LEADERBOARD", "BTN_ACHIEVEMENT"}) {
        Click(button);
        EXPECT_TRUE(Visible("MainPage")) << button;
        EXPECT_FALSE(Visible("LeaderboardPage"));
        EXPECT_FALSE(Visible("AchievementsPage"));
    }
    std::vector<std::string> toasts;
    for (const tl::NativeCall& c : tl::NativeCompanion::TakeRecord())
        if (c.method == "showMessage") toasts.push_back(c.args.at(0));
    // One message for each button, which shows that both requests were stopped and neither failed
    // in silence.
    EXPECT_EQ(toasts, (std::vector<std::string>{"Internet Not Available", "Internet Not Available"}));
    EXPECT_FALSE(GooglePlayGamesHandler::Instance->isSignIn);
}

}  // namespace
