#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/PreferenceKeys.h"
#include "level/DoubleReward.h"
#include "level/StationTestFixture.h"
#include "platform/scene/Log.h"
#include "platform/ui/Button.h"
#include "services/rewards/FillingAdNetwork.h"

namespace {

class DoubleRewardTest : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        rewards_test::UseFillingNetwork();
        tl::GameObject* popUp = gpm->screen._LevelComplete->gameObject();
        button = tl::UiFactory::CreateButton("DoubleReward", popUp, "x2 COINS", {0, -300}, {200, 80});
        doubler = button->AddComponent<DoubleReward>();
        doubler->txt_rewadEarnd = gpm->screen._LC_Rewards->GetComponent<tl::Text>();
        doubler->scoring = &gpm->scoring;
        doubler->level = gpm;
        tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, 7);
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 100);
    }
    void TearDown() override {
        StationTest::TearDown();
        rewards_test::ResetAdNetworks();
    }
    static long VideosAsked() { return rewards_test::VideosShown(); }
    // Long enough for a video to play to its end and be paid, and the next to load.
    void WatchVideo() { Frames(static_cast<int>((rewards_test::kVideoSeconds + 1.0) * 60)); }
    // The button as the level's dispatcher answers it.
    void Press() { gpm->buttons.OnButtonClick("DoubleReward"); }

    tl::GameObject* button = nullptr;
    DoubleReward* doubler = nullptr;
};

TEST_F(DoubleRewardTest, PaysTheLevelsCoinsOnceMoreExactlyOncePerCompletion) {
    // Two stars: 1700 coins, shown on the pop-up and paid 0.9 s after it opened.
    gpm->scoring.mi_XPPoint = 900;
    gpm->scoring.calculateStarsCountInUpdate();
    gpm->scoring.OnLevelCompleted();
    // Before the pop-up shows its coins there is nothing to double.
    doubler->DoubleUrReward();
    EXPECT_EQ(VideosAsked(), 0);
    Frames(60);
    ASSERT_EQ(TextOf(gpm->screen._LC_Rewards), "1700");
    ASSERT_EQ(Pref(PreferenceKeys::Coins), 1800);

    // Two presses in one frame ask for one video and pay once.
    Frames(1);
    Press();
    Press();
    WatchVideo();
    EXPECT_EQ(VideosAsked(), 1);
    EXPECT_EQ(gpm->scoring.rewardAmount, 1700);
    EXPECT_EQ(Pref(PreferenceKeys::Coins), 3500);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(tl::Log::Contains("Double Reward added"));

    // However the button is reached again, the completion has been doubled.
    button->SetActive(true);
    Frames(1);
    Press();
    WatchVideo();
    EXPECT_EQ(VideosAsked(), 1);
    EXPECT_EQ(Pref(PreferenceKeys::Coins), 3500);
}

TEST_F(DoubleRewardTest, OnlyAWholeNumberOfCoinsAboveNoneIsDoubled) {
    struct Case {
        const char* label;
        std::optional<int> coins;
    };
    for (const Case c : {Case{"1250", 1250}, Case{"1", 1}, Case{"", std::nullopt}, Case{"0", std::nullopt},
                         Case{"-5", std::nullopt}, Case{"12a", std::nullopt}, Case{" 12", std::nullopt},
                         Case{"99999999999", std::nullopt}, Case{"1250 coins", std::nullopt}}) {
        EXPECT_EQ(DoubleReward::CoinsOf(c.label), c.coins) << '"' << c.label << '"';
        gpm->screen._LC_Rewards->GetComponent<tl::Text>()->text = c.label;
        Frames(1);
        EXPECT_EQ(button->GetComponent<tl::Button>()->interactable, c.coins.has_value()) << '"' << c.label << '"';
    }
}

}  // namespace
