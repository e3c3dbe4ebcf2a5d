/*
 * Checks that each free coin reward is paid exactly once, across repeated presses, restarts and
 * kills in the middle of a payment. The state of a reward lives under its own preference key:
 * absent means not taken, a paying mark means a payment is under way, and Done means it is
 * finished. An interrupted payment is completed when GameManager is created, so the tests restart
 * and then check both the balance and the mark.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/PreferenceKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/FreeCoinRewards.h"
#include "progress/GameManager.h"
#include "progress/ProgressTestSupport.h"

namespace {

using tl::PlayerPrefs;

class FreeCoinRewardsTest : public progress_test::ProgressTest {
protected:
    void TearDown() override {
        // Static like the payment code itself, so it must not stay set for the next test.
        FreeCoinRewards::paymentStepDone = nullptr;
        ProgressTest::TearDown();
    }
    static int Coins() { return PlayerPrefs::GetInt(PreferenceKeys::Coins, -999); }
};

TEST_F(FreeCoinRewardsTest, EachRewardPaysOnceEvenAfterARestart) {
    GameManager::EnsureCreated();
    ASSERT_EQ(Coins(), 2500);
    for (const std::string& key : FreeCoinRewards::Keys()) {
        EXPECT_FALSE(FreeCoinRewards::Taken(key)) << key;
        EXPECT_TRUE(FreeCoinRewards::Pay(key)) << key;
        EXPECT_FALSE(FreeCoinRewards::Pay(key)) << key;
        EXPECT_EQ(PlayerPrefs::GetString(key), "Done") << key;
    }
    // All rewards together add 1500 to the starting 2500.
    EXPECT_EQ(Coins(), 4000);

    Restart();
    GameManager::EnsureCreated();
    for (const std::string& key : FreeCoinRewards::Keys()) {
        EXPECT_TRUE(FreeCoinRewards::Taken(key)) << key;
        EXPECT_FALSE(FreeCoinRewards::Pay(key)) << key;
    }
    EXPECT_EQ(Coins(), 4000);
}

TEST_F(FreeCoinRewardsTest, OnlyTheKeysPresenceCounts) {
    // Whatever an older build stored under the key, the reward was taken.
    PlayerPrefs::SetInt(PreferenceKeys::Subscribe, 0);
    PlayerPrefs::SetString(PreferenceKeys::Follow, "");
    PlayerPrefs::SetInt(PreferenceKeys::Coins, 10);
    EXPECT_FALSE(FreeCoinRewards::Pay(PreferenceKeys::Subscribe));
    EXPECT_FALSE(FreeCoinRewards::Pay(PreferenceKeys::Follow));
    EXPECT_EQ(Coins(), 10);
}

// Wherever the game is killed in a payment, the next start shows the reward taken and its
// coins paid, exactly once.
TEST_F(FreeCoinRewardsTest, AKilledPaymentIsFinishedOnceAtTheNextStart) {
    // Both steps must end the same way. Unlike a coin purchase, which is dropped if only its note
    // was written, a payment is carried through from its very first write.
    for (const int step : {1, 2}) {
        SCOPED_TRACE("killed after write " + std::to_string(step));
        PlayerPrefs::DeleteAll();
        tl::Engine::Get().Reset();
        GameManager::EnsureCreated();
        ASSERT_EQ(Coins(), 2500);
        const auto reports = progress_test::RunAndKill(
            [&](const std::function<void(int)>& report) {
                // The child needs its own database connection, as SQLite connections do not carry
                // over a fork.
                PlayerPrefs::Close();
                PlayerPrefs::Open(folder / "prefs.sqlite3");
                FreeCoinRewards::paymentStepDone = [&, step](int n) {
                    if (n != step) return;
                    report(n);
                    for (;;) ::pause();  // killed here, between two writes
                };
                FreeCoinRewards::Pay(PreferenceKeys::FbLike);
                // Reached only if the hook never stopped the payment; the 99 then fails the
                // comparison below.
                report(99);
            },
            1);
        ASSERT_EQ(reports, std::vector<int>{step});
        Restart();
        // A press before anything finished the payment pays nothing either.
        EXPECT_FALSE(FreeCoinRewards::Pay(PreferenceKeys::FbLike));
        // Creating the manager finishes the payment: 2500 + 500 = 3000, whether or not the coins
        // were already added before the kill.
        GameManager::EnsureCreated();
        EXPECT_EQ(Coins(), 3000);
        EXPECT_EQ(PlayerPrefs::GetString(PreferenceKeys::FbLike), "Done");
        // A second start changes nothing.
        Restart();
        GameManager::EnsureCreated();
        EXPECT_EQ(Coins(), 3000);
        EXPECT_FALSE(FreeCoinRewards::Pay(PreferenceKeys::FbLike));
    }
}

TEST_F(FreeCoinRewardsTest, ADamagedMarkIsKeptAndPaysNothing) {
    // The part after # should be a number. With no amount to go by, the reward is closed as Done
    // and the balance of 700 is left alone.
    PlayerPrefs::SetString(PreferenceKeys::Follow, "Paying#lots");
    PlayerPrefs::SetInt(PreferenceKeys::Coins, 700);
    FreeCoinRewards::FinishInterrupted();
    EXPECT_EQ(Coins(), 700);
    EXPECT_EQ(PlayerPrefs::GetString(PreferenceKeys::Follow), "Done");
    EXPECT_FALSE(FreeCoinRewards::Pay(PreferenceKeys::Follow));
}

}  // namespace
