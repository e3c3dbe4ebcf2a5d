// What a watched video pays into a running level: the doubled reward of the level-complete
// pop-up, once per completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "level/StationTestFixture.h"
#include "platform/scene/Log.h"
#include "services/BridgeManager_Velmora.h"
#include "services/PluginManager.h"

namespace {

class LevelRewardTest : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        BridgeManager_Velmora::EnsureCreated();
        button = tl::UiFactory::CreateButton("DoubleReward", gpm->screen._LevelComplete->gameObject(), "x2 COINS", {0, -300},
                                             {200, 80});
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 100);
    }
    static void FinishDoubleReward() {
        PluginManager::Instance()->RewardPlacement = RewardType_Velmora::DoubleReward;
        BridgeManager_Velmora::Instance()->MainThreadOnRewardedFinished();
    }
    std::vector<std::string> ToastsSince(std::size_t from) const {
        std::vector<std::string> shown;
        for (const std::string& line : tl::Log::Lines(from))
            if (line.rfind("Toast: ", 0) == 0) shown.push_back(line.substr(7));
        return shown;
    }

    tl::GameObject* button = nullptr;
};

TEST_F(LevelRewardTest, TheDoubleRewardPaysItsAmountOnceAndAlwaysSaysSo) {
    struct Case {
        int amount;
        int coinsAfter;
    };
    // A reward of nothing adds nothing and announces no coins, but the double reward is
    // still reported as added.
    for (const Case c : {Case{1250, 1350}, Case{0, 100}}) {
        SCOPED_TRACE(c.amount);
        tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 100);
        gpm->scoring.doubleRewardPaid = false;
        gpm->scoring.Btn_Doublereward = button;
        gpm->scoring.rewardAmount = c.amount;
        button->SetActive(true);
        const std::size_t from = tl::Log::LineCount();

        FinishDoubleReward();
        EXPECT_EQ(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins), c.coinsAfter);
        EXPECT_FALSE(button->activeSelf());
        EXPECT_EQ(ToastsSince(from), std::vector<std::string>{"Double Reward added"});

        // A second video for the same pop-up pays nothing more.
        button->SetActive(true);
        FinishDoubleReward();
        EXPECT_EQ(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins), c.coinsAfter);
        EXPECT_EQ(ToastsSince(from).size(), 1u);
    }
}

TEST_F(LevelRewardTest, NoDoubleRewardWithoutItsButton) {
    gpm->scoring.rewardAmount = 1250;
    FinishDoubleReward();
    EXPECT_EQ(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins), 100);
    EXPECT_FALSE(gpm->scoring.doubleRewardPaid);
}

}  // namespace
