/*
 * Plays out the end of a level on a hand-wired station scene: XP becomes stars, stars become coins
 * and saved records, and the pop-up shows the result. Most tests set the XP directly, have the
 * stars counted, complete the level and then step frames, because the pay-out and the star
 * animation come later than the completion itself. The remaining tests cover how XP is earned and
 * lost, a stop in mid-level, the HUD stars and the buttons a pop-up offers. Star counts carry over
 * between calls through previousStarsCount, so tests that loop over cases either reset it or
 * depend on the order of their cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "level/StationTestFixture.h"
#include "core/PreferenceKeys.h"
#include "services/PluginManager.h"
#include "platform/ui/RectTransform.h"
#include "train/TrainMovementScript.h"

namespace {

class CompletionTest : public StationTest {
protected:
    // Completes the level with the XP given and lets the pay-out and the star animation run.
    void CompleteWith(int xp) {
        gpm->scoring.mi_XPPoint = xp;
        gpm->scoring.calculateStarsCountInUpdate();
        gpm->scoring.OnLevelCompleted();
        // Sixty frames reach past the pay-out, which falls between frames 53 and 55. The second
        // star may need until frame 62, so a check of the stars right after this is dependable
        // only for the first one.
        Frames(60);
    }
    std::vector<bool> StarsShown() const {
        return {StarShown(gpm->screen._LC_S1), StarShown(gpm->screen._LC_S2), StarShown(gpm->screen._LC_S3)};
    }
};

// The cases sit on both sides of 500, 850 and 1000, so a threshold that stopped counting its own
// value would fail: 849 must give one star and 850 two.
TEST_F(CompletionTest, StarsCountFromExactlyTheirThreshold) {
    struct Case {
        int xp;
        int stars;
    };
    for (const Case c : {Case{0, 0}, Case{499, 0}, Case{500, 1}, Case{849, 1}, Case{850, 2}, Case{999, 2}, Case{1000, 3}}) {
        // A count of three sticks once reached. Clearing the previous count keeps each case
        // independent of the one before it, whatever order they are listed in.
        gpm->scoring.previousStarsCount = 0;
        gpm->scoring.mi_XPPoint = c.xp;
        gpm->scoring.calculateStarsCountInUpdate();
        EXPECT_EQ(gpm->scoring.unlockedStars, c.stars) << c.xp << " XP";
        EXPECT_EQ(gpm->scoring.previousStarsCount, c.stars) << c.xp << " XP";
        EXPECT_EQ(GamePlayManager::GAinedXp, c.xp);
        EXPECT_EQ(gpm->scoring._XPText->text, std::to_string(c.xp));
    }
}

TEST_F(CompletionTest, ThreeStarsStayButTwoCanFallBackToOne) {
    gpm->scoring.mi_XPPoint = 1000;
    gpm->scoring.calculateStarsCountInUpdate();
    ASSERT_EQ(gpm->scoring.unlockedStars, 3);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    // Each breach takes 100 XP, so 1000 falls to 800. Counted afresh that would be one star, yet
    // the three already reached must stay, while the XP label still follows the loss.
    gpm->scoring.OnSignalBroke();
    gpm->scoring.OnSignalBroke();
    EXPECT_EQ(gpm->scoring.mi_XPPoint, 800);
    EXPECT_EQ(gpm->scoring.unlockedStars, 3);
    EXPECT_EQ(gpm->scoring._XPText->text, "800");
    // The XP mirror stays at the last count that could still change the stars.
    EXPECT_EQ(GamePlayManager::GAinedXp, 1000);

    // Clearing the previous count releases the hold of the three stars. 900 XP then counts as two,
    // and one breach leaves 800, below the 850 needed for the second star.
    gpm->scoring.previousStarsCount = 0;
    gpm->scoring.mi_XPPoint = 900;
    gpm->scoring.calculateStarsCountInUpdate();
    ASSERT_EQ(gpm->scoring.unlockedStars, 2);
    gpm->scoring.OnSignalBroke();
    EXPECT_EQ(gpm->scoring.unlockedStars, 1);
}

TEST_F(CompletionTest, TwoBreachesFrom150XpLeaveNothingAndEachFloatsItsMessage) {
    gpm->scoring.mi_XPPoint = 150;
    gpm->scoring.OnSignalBroke();
    EXPECT_EQ(warning->text, "Signal broke -100xp");
    EXPECT_EQ(warning->color, tl::Color::red());
    EXPECT_EQ(gpm->scoring.mi_XPPoint, 50);
    // Only 50 XP are left for a penalty of 100, so the total must stop at zero and not go
    // negative.
    gpm->scoring.OnSignalBroke();
    EXPECT_EQ(gpm->scoring.mi_XPPoint, 0);
}

TEST_F(CompletionTest, XpAccruesEachSecondDrivenAtALegalSpeedAboveACrawl) {
    tl::GameObject* trainObject = tl::GameObject::Create("Train");
    trainObject->SetActive(false);
    auto* train = trainObject->AddComponent<TrainMovementScript>();
    // The scoring reads speed and limit through this instance, so the train needs no track or
    // wagons; the test just writes the two numbers.
    TrainMovementScript::SetInstance(train);
    train->m_iSpeedLimiterValue = 40;
    struct Case {
        float speed;
        bool pays;
    };
    // Both ends of the paying range are tested with whole speeds: 40 equals the limit and pays
    // while 41 does not, and 11 pays while 10 does not.
    for (const Case c : {Case{40, true}, Case{11, true}, Case{41, false}, Case{10, false}, Case{0, false}}) {
        train->m_fTrainSpeed = c.speed;
        gpm->scoring.mi_XPPoint = 0;
        gpm->scoring.mf_TimerToCalculateXP = 0.0f;
        // At 60 frames a second, 61 frames are just over one second: enough for one payment of 5
        // and too few for a second.
        for (int i = 0; i < 61; ++i) {
            Frames(1);
            gpm->scoring.OnUpdatedXPValues();
        }
        EXPECT_EQ(gpm->scoring.mi_XPPoint, c.pays ? 5 : 0) << "speed " << c.speed;
        // A payment restarts the clock, leaving it near zero. Without one it keeps running and
        // ends at about a second.
        EXPECT_EQ(gpm->scoring.mf_TimerToCalculateXP > 0.9f, !c.pays) << "speed " << c.speed;
    }
    // The clock ran on at 41: the first frame back at the limit pays at once.
    train->m_fTrainSpeed = 41;
    gpm->scoring.mf_TimerToCalculateXP = 0.0f;
    // A second and a half over the limit fills the clock without paying, which sets up the single
    // paying frame below.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        gpm->scoring.OnUpdatedXPValues();
    }
    gpm->scoring.mi_XPPoint = 0;
    train->m_fTrainSpeed = 30;
    Frames(1);
    gpm->scoring.OnUpdatedXPValues();
    EXPECT_EQ(gpm->scoring.mi_XPPoint, 5);
    // The instance is static and would outlast this test, so it is cleared before another test can
    // find this train.
    TrainMovementScript::SetInstance(nullptr);
}

// Follows one three-star completion through its stages. 1270 XP passes 1000, so the reward is 2000
// coins and the balance goes from 2500 to 4500. The total of 5 stars is the 2 on record for level
// 3 plus the 3 earned here. The star record, total and unlocked count are stored at once, while
// the coins and the texts wait for the pay-out.
TEST_F(CompletionTest, CompletingStoresTheStarsTheTotalTheUnlockedCountAndPaysTheCoins) {
    tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, 7);
    tl::PlayerPrefs::SetInt(PreferenceKeys::UnlockedLevels, 7);
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 2500);
    tl::PlayerPrefs::SetInt(GlobalVariables::StarsKeyForLevel(3), 2);
    GlobalVariables::iCurrentLevel = 7;
    gpm->scoring.mi_XPPoint = 1270;
    gpm->scoring.calculateStarsCountInUpdate();
    gpm->scoring.OnLevelCompleted();

    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    EXPECT_TRUE(Shown(gpm->screen._LevelComplete));
    EXPECT_FALSE(Shown(controls));
    EXPECT_EQ(Pref("StarsGainedInEachLevel7"), 3);
    EXPECT_EQ(Pref("TotalStarsGainedInAllLevels"), 5);
    EXPECT_EQ(Pref("UnloackedLevelsCount"), 8);
    EXPECT_TRUE(Logged("Unlocked8"));
    EXPECT_EQ(GamePlayManager::coinsColledted, 2000);
    // The coins arrive 0.9 s later, with the texts and the stars.
    Frames(53);
    EXPECT_EQ(Pref("sTotalCoinsAvaliable"), 2500);
    EXPECT_TRUE(TextOf(gpm->screen._LC_XP).empty());
    Frames(2);
    EXPECT_EQ(Pref("sTotalCoinsAvaliable"), 4500);
    EXPECT_EQ(Pref("Qovra_StarLevel7"), 3);
    EXPECT_EQ(TextOf(gpm->screen._LC_XP), "1270 XP");
    EXPECT_EQ(TextOf(gpm->screen._LC_Rewards), "2000");
    EXPECT_EQ(TextOf(gpm->screen._LC_XP1), "");
    EXPECT_EQ(TextOf(gpm->screen._LC_XP3), "");
    // Star 1 lands first, then star 2, then star 3, a tenth of a second each.
    EXPECT_EQ(StarsShown(), (std::vector<bool>{true, false, false}));
    // Seven frames are about 0.12 s, a little over the tenth of a second between stars, so each
    // step lets exactly one more land.
    Frames(7);
    EXPECT_EQ(StarsShown(), (std::vector<bool>{true, true, false}));
    Frames(7);
    EXPECT_EQ(StarsShown(), (std::vector<bool>{true, true, true}));
    // One more step lets the third star finish its animation, so its scale must have settled at
    // full size.
    Frames(7);
    EXPECT_FLOAT_EQ(gpm->screen._LC_S3->transform().localScale().x, 1.0f);
    // A second later the invitations are considered.
    Frames(30);
    EXPECT_TRUE(Logged("curentLevel:7"));
}

TEST_F(CompletionTest, AStarlessCompletionNeverPaysMoreThanOneStarAndShowsNoStar) {
    struct Case {
        int oneStar, twoStars, threeStars;
    };
    // The fixture's record, a level that pays nothing for its stars, and odd small rewards.
    for (const Case c : {Case{1000, 1700, 2000}, Case{0, 0, 0}, Case{1, 1, 1}, Case{3, 5, 9}}) {
        SCOPED_TRACE(c.oneStar);
        levelData->mi_CoinReward1 = c.oneStar;
        levelData->mi_CoinReward2 = c.twoStars;
        levelData->mi_CoinReward3 = c.threeStars;
        tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, 7);
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 100);
        tl::PlayerPrefs::SetInt("StarsGainedInEachLevel7", 1);
        tl::PlayerPrefs::SetInt("Qovra_StarLevel7", 1);
        // The star images start out visible, so finding them hidden afterwards shows that the
        // completion itself turned them off.
        for (const auto* star : {&gpm->screen._LC_S1, &gpm->screen._LC_S2, &gpm->screen._LC_S3})
            (*star)->GetComponent<tl::Image>()->SetEnabled(true);
        gpm->scoring.previousStarsCount = 0;
        // 120 XP is well below the 500 of the first star.
        CompleteWith(120);

        const int paid = GamePlayManager::coinsColledted;
        EXPECT_GE(paid, 0);
        EXPECT_LE(paid, c.oneStar);
        // A reward of 0 leaves nothing smaller to pay, and for a reward of 1 either 0 or 1 is
        // accepted. The strict comparison therefore applies only from 2 upwards.
        if (c.oneStar > 1) {
            EXPECT_LT(paid, c.oneStar) << "finishing without a star is worth less than a star";
        }
        EXPECT_EQ(Pref("sTotalCoinsAvaliable"), 100 + paid);
        EXPECT_EQ(TextOf(gpm->screen._LC_Rewards), std::to_string(paid));
        EXPECT_EQ(gpm->scoring.unlockedStars, 0);
        EXPECT_EQ(StarsShown(), (std::vector<bool>{false, false, false}));
        // Neither star record is raised by a starless run, nor lowered.
        EXPECT_EQ(Pref("Qovra_StarLevel7"), 1);
        EXPECT_EQ(Pref("StarsGainedInEachLevel7"), 1);
    }
}

// 600 XP earns one star, so this run pays the one-star reward of 1000 and shows one star, while
// both stored records keep their three.
TEST_F(CompletionTest, AWeakerReplayKeepsTheBestStarsAndStillPaysForItsOwn) {
    tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, 7);
    tl::PlayerPrefs::SetInt("StarsGainedInEachLevel7", 3);
    tl::PlayerPrefs::SetInt("Qovra_StarLevel7", 3);
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 0);
    GlobalVariables::iCurrentLevel = 7;
    CompleteWith(600);
    EXPECT_EQ(Pref("StarsGainedInEachLevel7"), 3);
    EXPECT_EQ(Pref("Qovra_StarLevel7"), 3);
    EXPECT_EQ(Pref("sTotalCoinsAvaliable"), 1000);
    EXPECT_EQ(StarsShown(), (std::vector<bool>{true, false, false}));
}

TEST_F(CompletionTest, TheUnlockedCountStopsAtThirtyAndNeverGoesBack) {
    struct Case {
        int level;
        int unlockedBefore;
        int unlockedAfter;
    };
    // The first two cases meet the cap of 30, the third replays level 3 with 12 already open and
    // must not lower the count, and the last is the plain step from 1 to 2.
    for (const Case c : {Case{30, 30, 30}, Case{29, 29, 30}, Case{3, 12, 12}, Case{1, 1, 2}}) {
        tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, c.level);
        tl::PlayerPrefs::SetInt(PreferenceKeys::UnlockedLevels, c.unlockedBefore);
        gpm->scoring.OnLevelCompleted();
        EXPECT_EQ(Pref("UnloackedLevelsCount"), c.unlockedAfter) << "level " << c.level;
        // The test never sets this number itself; completing the level takes it from the stored
        // CurrentLevel preference.
        EXPECT_EQ(GlobalVariables::iCurrentLevel, c.level);
        EXPECT_LE(GlobalVariables::iNextLevelToUnlock, 30);
    }
}

// No CurrentLevel preference is stored here, so the number set directly must survive. If the
// absent value were used as 0, the stars would land under level 0, which the last check rules out.
TEST_F(CompletionTest, ALevelStartedWithoutTheLevelSelectionKeepsItsOwnNumber) {
    GlobalVariables::iCurrentLevel = 7;
    CompleteWith(1000);
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 7);
    EXPECT_EQ(Pref("Qovra_StarLevel7"), 3);
    EXPECT_FALSE(tl::PlayerPrefs::HasKey("Qovra_StarLevel0"));
}

TEST_F(CompletionTest, AStopWithStopsLeftSendsTheTrainOnAndAdvancesTheStationASecondLater) {
    levelData->_levelInfo[0]._LevelStop = 1;
    // Sets the scene of a train halted at a station, with the driving canvas hidden and the clock
    // stopped. The call must reverse all of it at once, whereas the station index may move only
    // after a second.
    GlobalVariables::mGameState = eGAME_STATE::MiddleStation;
    controls->GetComponent<tl::Canvas>()->SetEnabled(false);
    timer->isTimmerUpdate = false;
    gpm->stations.CheckForLevelComplete();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_TRUE(timer->isTimmerUpdate);
    EXPECT_TRUE(Shown(controls));
    EXPECT_FALSE(Shown(doors));
    EXPECT_EQ(gpm->stations._iCurrentStationIndex, 0);
    // One frame more than a second, so the delayed advance is due whatever the rounding of the
    // frame times.
    Frames(61);
    EXPECT_EQ(gpm->stations._iCurrentStationIndex, 1);
    EXPECT_TRUE(Logged("GoAgain"));
    EXPECT_EQ(warning->text, "Go Ahead for Next Station");
    EXPECT_FALSE(Shown(gpm->screen._LevelComplete));
}

TEST_F(CompletionTest, TheHudStarsLightAsTheXpPassEachThreshold) {
    tl::GameObject* stars[3];
    for (int k = 0; k < 3; ++k)
        stars[k] = tl::UiFactory::CreateImage("Star" + std::to_string(k + 1), hud, {100.0f * k, 500}, {60, 60});
    gpm->scoring._star1 = stars[0];
    gpm->scoring._star2 = stars[1];
    gpm->scoring._star3 = stars[2];
    // Lit means fully opaque and faint means less than half opaque. As the two counts must add up
    // to three, no star may rest in between.
    auto lit = [&] {
        int n = 0;
        for (tl::GameObject* star : stars) n += star->GetComponent<tl::Image>()->color.a == 1.0f ? 1 : 0;
        return n;
    };
    auto faint = [&] {
        int n = 0;
        for (tl::GameObject* star : stars) n += star->GetComponent<tl::Image>()->color.a < 0.5f ? 1 : 0;
        return n;
    };
    // Up through the thresholds (500 / 850 / 1000) and back down past a penalty.
    struct Case {
        int xp;
        int lit;
    };
    // The order matters, because the previous count is not reset between cases. 850 then 700 drops
    // from two stars to one, but after 1000 the fall to 400 leaves all three lit.
    for (const Case c : {Case{0, 0}, Case{499, 0}, Case{500, 1}, Case{849, 1}, Case{850, 2}, Case{700, 1}, Case{1000, 3},
                         Case{400, 3}}) {
        gpm->scoring.mi_XPPoint = c.xp;
        gpm->scoring.calculateStarsCountInUpdate();
        EXPECT_EQ(lit(), c.lit) << c.xp << " XP";
        EXPECT_EQ(faint(), 3 - c.lit) << c.xp << " XP";
    }
}

TEST_F(CompletionTest, ThePopUpOffersOnlyTheButtonsWhoseServiceCanAct) {
    tl::GameObject* popUp = gpm->screen._LevelComplete->gameObject();
    std::map<std::string, tl::GameObject*> buttons;
    // The buttons must exist under the pop-up before the level completes, because it is the
    // showing that decides which stay active, and it tells them apart by name.
    for (const char* name : {"NextLevel", "Retry", "Home", "MoreGames", "Share", "Fshare", "DoubleReward", "RewardVideo"})
        buttons[name] = tl::UiFactory::CreateButton(name, popUp, name, {0, 0}, {100, 50});
    tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, 7);
    CompleteWith(900);
    ASSERT_TRUE(Shown(gpm->screen._LevelComplete));
    // The stand-in services open no store page yet; a video button always answers (a video,
    // or the toast that says why there is none), and sharing copies the message to the
    // clipboard, so those buttons stay.
    ASSERT_TRUE(PluginManager::CanShare());
    // Of the eight buttons only MoreGames must disappear, since it leads to a store page.
    for (const auto& [name, button] : buttons) {
        const bool game = name == "NextLevel" || name == "Retry" || name == "Home" || name == "DoubleReward";
        const bool share = name == "Share" || name == "Fshare";
        const bool video = name == "RewardVideo";
        EXPECT_EQ(button->activeSelf(), game || share || video) << name;
    }
    // The continue after a crash is a video button too; the store pages are not there yet.
    tl::GameObject* crash = gpm->screen._LevelCrashed->gameObject();
    tl::GameObject* resume = tl::UiFactory::CreateButton("ReverseBtn", crash, "CONTINUE", {0, 0}, {100, 50});
    tl::GameObject* more = tl::UiFactory::CreateButton("MoreGames", crash, "MORE", {0, 100}, {100, 50});
    // Showing this pop-up directly applies the same choice of buttons, without a crash being
    // played out.
    LevelScreen::Show(gpm->screen._LevelCrashed);
    EXPECT_TRUE(resume->activeSelf());
    EXPECT_FALSE(more->activeSelf());
}

// Home and Retry together span -410 to 70, whose middle is -170. Once MoreGames is hidden both
// move right by 170, to -130 and 120, and span -240 to 240 around the centre. The button at height
// -400 belongs to another row that lost nothing, so it stays at -170.
TEST_F(CompletionTest, ARowThatLosesAButtonIsCentredOverTheOnesLeftHoweverOftenItShows) {
    tl::GameObject* popUp = gpm->screen._LevelCrashed->gameObject();
    tl::GameObject* home = tl::UiFactory::CreateButton("Home", popUp, "HOME", {-300, -220}, {220, 90});
    tl::GameObject* retry = tl::UiFactory::CreateButton("Retry", popUp, "RETRY", {-50, -220}, {240, 90});
    tl::UiFactory::CreateButton("MoreGames", popUp, "MORE", {220, -220}, {220, 90});
    // A full row elsewhere stays where it was laid.
    tl::GameObject* resume = tl::UiFactory::CreateButton("ReverseBtn", popUp, "CONTINUE", {-170, -400}, {300, 100});
    auto x = [](tl::GameObject* g) { return g->GetComponent<tl::RectTransform>()->anchoredPosition().x; };
    // The second showing guards against the shift adding up: another 170 would put Home at 40.
    for (int shown = 0; shown < 2; ++shown) {
        LevelScreen::Show(gpm->screen._LevelCrashed);
        EXPECT_FLOAT_EQ(x(home), -130.0f) << shown;
        EXPECT_FLOAT_EQ(x(retry), 120.0f) << shown;
        EXPECT_FLOAT_EQ(x(resume), -170.0f) << shown;
    }
}

}  // namespace
