/*
 * Puts a level into its failed state and checks what follows: the coins paid, the crash or fail
 * pop-up chosen, and when each text appears. The outcome depends on the time-up flag, the
 * multiplayer flag and levelCrashed, which remembers an earlier crash. Failing needs the global
 * state set before the controller is called, and the pop-up follows only after frames have run. A
 * last test checks the limits of the coin balance on a store of its own.
 */
#include <gtest/gtest.h>

#include "level/StationTestFixture.h"
#include "core/PreferenceKeys.h"
#include "support/TempFolder.h"

namespace {

class FailureTest : public StationTest {
protected:
    // A balance of 300 makes a payment that is added distinguishable from one that overwrites the
    // balance.
    void SetUp() override {
        StationTest::SetUp();
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 300);
    }
    // The star count is derived from the XP only when it is recalculated, so setting the points
    // alone would leave the old stars in force.
    void ReachStars(int xp) {
        gpm->scoring.mi_XPPoint = xp;
        gpm->scoring.calculateStarsCountInUpdate();
    }
    // The state has to be LevelFailed before the call, because OnLevelFailed does nothing but log
    // in another state.
    void Fail() {
        GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
        gpm->failure.OnLevelFailed();
    }
};

TEST_F(FailureTest, ALossPaysTheCoinsOfTheStarsReached) {
    struct Case {
        int xp;
        int coins;
    };
    for (const Case c : {Case{0, 0}, Case{600, 1000}, Case{900, 1700}, Case{1200, 2000}}) {
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 300);
        // The rounds share one scoring object, so the balance and the earlier star count go back
        // to their start each time. With 600 XP the round pays 1000 and ends at 1300.
        gpm->scoring.previousStarsCount = 0;
        ReachStars(c.xp);
        gpm->failure.mb_isTimeUp = true;
        Fail();
        EXPECT_EQ(GamePlayManager::coinsColledted, c.coins) << c.xp << " XP";
        EXPECT_EQ(Pref("sTotalCoinsAvaliable"), 300 + c.coins) << c.xp << " XP";
        EXPECT_TRUE(gpm->controls.mb_IsBreak);
    }
}

TEST_F(FailureTest, TheFailPopUpFollowsHalfASecondLaterWithItsTexts) {
    ReachStars(900);
    gpm->failure.mb_isTimeUp = true;
    tl::GameObject* timesUp = tl::UiFactory::CreateText("TimesUpText", hud, "TIME'S UP", {0, 0}, {400, 80});
    // Hidden first, so that finding it enabled after the failure proves the failure showed it.
    timesUp->GetComponent<tl::Text>()->SetEnabled(false);
    Fail();
    EXPECT_TRUE(timesUp->GetComponent<tl::Text>()->enabled());
    EXPECT_FALSE(Shown(gpm->screen._LevelFailed));
    EXPECT_FALSE(Shown(gpm->screen._LevelCrashed));
    GamePlayManager::InPlayArea = true;
    // At 60 frames a second, 29 frames are about 0.48 s and 31 about 0.52 s, which brackets the
    // half second.
    Frames(29);
    EXPECT_FALSE(Shown(gpm->screen._LevelFailed));
    Frames(2);
    EXPECT_TRUE(Shown(gpm->screen._LevelFailed));
    EXPECT_FALSE(Shown(hud));
    EXPECT_FALSE(Shown(controls));
    EXPECT_FALSE(Shown(doors));
    EXPECT_FALSE(GamePlayManager::InPlayArea);
    EXPECT_EQ(gpm->pause._ExitState, eGAME_STATE::LevelFailed);
    EXPECT_TRUE(Logged("EnableLevelFailedPopUp"));
    // The counters show their final values from their first step; the distance counter
    // starts half a second later.
    Frames(2);
    EXPECT_EQ(TextOf(gpm->screen._LF_Coins), "1700");
    EXPECT_EQ(TextOf(gpm->screen._LF_Distance), "");
    Frames(30);
    EXPECT_EQ(TextOf(gpm->screen._LF_Distance), "900 XP");
    EXPECT_EQ(TextOf(gpm->screen._LF_TotalCoins), "") << "the balance counter starts a second after the pop-up";
    Frames(30);
    // The real balance, the run's coins included, not the coins picked up on the way.
    EXPECT_EQ(TextOf(gpm->screen._LF_TotalCoins), std::to_string(Pref("sTotalCoinsAvaliable")));
    EXPECT_EQ(Pref("sTotalCoinsAvaliable"), 300 + 1700);
}

TEST_F(FailureTest, AFirstCrashShowsTheCrashPopUpAndASecondLosesTheLevel) {
    // The time-up flag stays unset here, so the first failure counts as a crash and pays nothing.
    Fail();
    EXPECT_TRUE(gpm->controls.levelCrashed);
    EXPECT_TRUE(Shown(gpm->screen._LevelCrashed));
    EXPECT_TRUE(Logged("--OnLevelCrashed"));
    EXPECT_EQ(Pref("sTotalCoinsAvaliable"), 300);
    Frames(60);
    EXPECT_FALSE(Shown(gpm->screen._LevelFailed));

    // "CloseCrash", or a crash during the reverse run: levelCrashed is still set.
    Fail();
    Frames(31);
    EXPECT_TRUE(Shown(gpm->screen._LevelFailed));
}

TEST_F(FailureTest, TheRaceIsLostAtOnce) {
    GlobalVariables::isMultiPlayerMode = true;
    Fail();
    EXPECT_FALSE(gpm->controls.levelCrashed);
    Frames(31);
    EXPECT_TRUE(Shown(gpm->screen._LevelFailed));
}

TEST_F(FailureTest, AFailureCallInAnyOtherStateOnlyLogs) {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    gpm->failure.mb_isTimeUp = true;
    gpm->failure.OnLevelFailed();
    EXPECT_TRUE(Logged(" show fail GamePlay"));
    EXPECT_FALSE(gpm->controls.levelCrashed);
    EXPECT_FALSE(gpm->controls.mb_IsBreak);
    Frames(60);
    EXPECT_FALSE(Shown(gpm->screen._LevelFailed));
    EXPECT_EQ(Pref("sTotalCoinsAvaliable"), 300);
}

TEST_F(FailureTest, ThePopUpWaitsForTheFailedState) {
    gpm->failure.mb_isTimeUp = true;
    Fail();
    // A continue in the meantime: the pop-up no longer comes.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    Frames(60);
    EXPECT_FALSE(Shown(gpm->screen._LevelFailed));
    EXPECT_FALSE(Logged("EnableLevelFailedPopUp"));
}

TEST(CoinBalanceTest, TheBalanceSaturatesInsteadOfWrapping) {
    // Uses the store of no test in particular only through a temporary file.
    const test_support::TempFolder folder("trackline-coins");
    const auto file = folder / "prefs.sqlite3";
    tl::PlayerPrefs::Open(file);
    // Adding 1000 would give 2147484000, which is 353 above the largest int, so the balance stops
    // at 2147483647. Taking 47 away then counts from that limit.
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 2147483000);
    GamePlayManager::AddToCoinBalance(1000);
    EXPECT_EQ(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins), 2147483647);
    GamePlayManager::AddToCoinBalance(-47);
    EXPECT_EQ(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins), 2147483600);
    tl::PlayerPrefs::Close();
}

}  // namespace
