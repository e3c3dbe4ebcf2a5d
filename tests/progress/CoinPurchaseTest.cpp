/*
 * Checks that paying coins for a train or a level gate survives the process being killed between
 * its writes. A purchase first stores a note, then takes the coins, then hands over the item, and
 * calls a static hook after each write. The tests stop a child process in that hook and start the
 * game again in the parent, where GameManager settles whatever note it finds. Other tests cover
 * the note's text form and the rules for opening gates.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/GlobalVariables.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/CoinPurchase.h"
#include "progress/GameManager.h"
#include "progress/ProgressTestSupport.h"

namespace {

using tl::PlayerPrefs;

class CoinPurchaseTest : public progress_test::ProgressTest {
protected:
    void TearDown() override {
        // The hook is static, so one left in place would also be called by purchases in later
        // tests.
        GameManager::purchaseStepDone = nullptr;
        ProgressTest::TearDown();
    }
    // No balance in these tests is -999, so a missing key cannot pass for a real amount.
    int Coins() const { return PlayerPrefs::GetInt("sTotalCoinsAvaliable", -999); }
    std::string Trains() const { return PlayerPrefs::GetString("TRAINS", "<absent>"); }

    // Starts the purchase in a child that is killed right after write `step` of it, then
    // starts the game again on what the child left.
    void KillDuringPurchase(int step, const std::function<void(GameManager&)>& buy) {
        const auto reports = progress_test::RunAndKill(
            [&](const std::function<void(int)>& report) {
                // The child opens its own connection to the same file, because an SQLite
                // connection must not be used across a fork.
                PlayerPrefs::Close();
                PlayerPrefs::Open(folder / "prefs.sqlite3");
                // Reporting first and then pausing for good means that no further write can happen
                // before the kill, so the file holds exactly the writes up to this step.
                GameManager::purchaseStepDone = [&, step](int n) {
                    if (n != step) return;
                    report(n);
                    for (;;) ::pause();  // killed here, between two writes
                };
                buy(*GameManager::EnsureCreated());
                report(99);  // the purchase ran past the step: the test is wrong
            },
            1);
        // If the hook never matched, the only report is 99 and this fails instead of waiting for a
        // step that will not come.
        ASSERT_EQ(reports, std::vector<int>{step});
        Restart();
        GameManager::EnsureCreated();
    }
};

TEST_F(CoinPurchaseTest, NotesReadBackAndAnythingElseIsRefused) {
    const CoinPurchase train{CoinPurchase::Item::Train, 3, 1500, 2500};
    const CoinPurchase gate{CoinPurchase::Item::LevelGate, 6, 10000, 12000};
    // Four fields joined by #: the kind, its number and two amounts. The list of bad notes breaks
    // this one way at a time: too few or too many fields, an unknown kind, letters, negative
    // numbers, a space inside a number and an empty field.
    EXPECT_EQ(train.Encode(), "train#3#1500#2500");
    EXPECT_EQ(gate.Encode(), "gate#6#10000#12000");
    EXPECT_EQ(CoinPurchase::Decode(train.Encode()), train);
    EXPECT_EQ(CoinPurchase::Decode(gate.Encode()), gate);
    for (const char* bad : {"", "train", "train#3#1500", "train#3#1500#2500#1", "car#3#1500#2500", "train#x#1500#2500",
                            "train#-1#1500#2500", "train#3#-5#2500", "train#3#15 00#2500", "train##1500#2500"})
        EXPECT_FALSE(CoinPurchase::Decode(bad)) << bad;
}

// Wherever the game is killed in a train purchase, the next start shows either the coins
// spent and the train owned, or neither.
TEST_F(CoinPurchaseTest, AKilledTrainPurchaseNeverLeavesCoinsAndTrainApart) {
    struct Case {
        int step;
        int coins;
        std::string trains;
    };
    const Case cases[] = {
        {1, 2500, "1#0#0#0#0#0#0#0#0#0"},  // noted only: nothing taken, nothing bought
        {2, 1000, "1#0#1#0#0#0#0#0#0#0"},  // coins taken: the train is handed over at start
        {3, 1000, "1#0#1#0#0#0#0#0#0#0"},  // both written, note left behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("killed after write " + std::to_string(c.step));
        // The cases share one folder, so each begins with empty preferences and a reset engine;
        // EnsureCreated then fills in the starting 2500 coins.
        PlayerPrefs::DeleteAll();
        tl::Engine::Get().Reset();
        GameManager::EnsureCreated();
        ASSERT_EQ(Coins(), 2500);
        KillDuringPurchase(c.step, [](GameManager& gm) { gm.RequestToBuyTrain(1500, 2, GAME_STATE::TRAIN_SELECTION); });
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(Trains(), c.trains);
        // Each flag takes two characters with its separator, so the flag of train 2 is at position
        // 2 * 2 = 4. This compares the list in memory with the stored text.
        EXPECT_EQ(GameManager::Instance()->TRAINS[2], c.trains.substr(4, 1));
        EXPECT_FALSE(PlayerPrefs::HasKey("PendingCoinPurchase"));
        // A later start has nothing more to repair.
        Restart();
        GameManager::EnsureCreated();
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(Trains(), c.trains);
    }
}

TEST_F(CoinPurchaseTest, AKilledGatePurchaseChargesOnceOrNotAtAll) {
    for (int step : {1, 2, 3}) {
        SCOPED_TRACE("killed after write " + std::to_string(step));
        PlayerPrefs::DeleteAll();
        tl::Engine::Get().Reset();
        GameManager::EnsureCreated();
        // Set after EnsureCreated so that its starting values do not count. Gate 6 at 10000 leaves
        // 2000 of these 12000 coins.
        PlayerPrefs::SetInt("sTotalCoinsAvaliable", 12000);
        PlayerPrefs::SetInt("UnloackedLevelsCount", 5);
        PlayerPrefs::SetInt("OpenedLevelGate", 1);
        KillDuringPurchase(step, [](GameManager& gm) { gm.RequestToBuyLevelGate(6, 10000); });
        // From the second write on the coins are gone, so the start has to complete the purchase;
        // after the first there is only a note, which is dropped.
        const bool bought = step >= 2;
        EXPECT_EQ(Coins(), bought ? 2000 : 12000);
        EXPECT_EQ(GameManager::OpenedLevelGate(), bought ? 6 : 1);
        EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount", 0), bought ? 6 : 5);
        // Buying again after the repair costs nothing more.
        EXPECT_TRUE(GameManager::Instance()->RequestToBuyLevelGate(6, 10000) || !bought);
        // When the gate was not bought, the call above is a real first purchase, so only the other
        // case can expect an unchanged balance.
        if (bought) {
            EXPECT_EQ(Coins(), 2000);
        }
    }
}

TEST_F(CoinPurchaseTest, AnUnreadableNoteIsDroppedWithoutTouchingProgress) {
    GameManager::EnsureCreated();
    // The word two stands where a number belongs, so the note cannot be decoded and the start
    // neither charges nor hands over anything.
    PlayerPrefs::SetString("PendingCoinPurchase", "train#two#1500#2500");
    Restart();
    GameManager::EnsureCreated();
    EXPECT_EQ(Coins(), 2500);
    EXPECT_EQ(Trains(), "1#0#0#0#0#0#0#0#0#0");
    EXPECT_FALSE(PlayerPrefs::HasKey("PendingCoinPurchase"));
    EXPECT_TRUE(Logged("cannot be read"));
}

TEST_F(CoinPurchaseTest, GatesOpenWithStarsForFreeAndWithCoinsOnce) {
    GameManager* gm = GameManager::EnsureCreated();
    PlayerPrefs::SetInt("UnloackedLevelsCount", 5);
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", 30000);
    EXPECT_TRUE(gm->OpenLevelGate(6));
    EXPECT_EQ(Coins(), 30000);
    EXPECT_EQ(GameManager::OpenedLevelGate(), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount", 0), 6);

    // One coin more than the balance of 30000, the closest amount that must still be refused.
    EXPECT_FALSE(gm->RequestToBuyLevelGate(11, 30001)) << "short of the price";
    EXPECT_EQ(Coins(), 30000);
    EXPECT_EQ(GameManager::OpenedLevelGate(), 6);
    EXPECT_TRUE(gm->RequestToBuyLevelGate(11, 25000));
    EXPECT_TRUE(gm->RequestToBuyLevelGate(11, 25000)) << "already open";
    EXPECT_EQ(Coins(), 5000);
    EXPECT_EQ(GameManager::OpenedLevelGate(), 11);
    EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount", 0), 11);

    // The price of 0 rules out lack of coins as the reason for refusal. 51 keeps the spacing of 6
    // and 11 but is refused as well.
    for (int notAGate : {0, 5, 7, 12, 51, -3}) {
        EXPECT_FALSE(gm->OpenLevelGate(notAGate)) << notAGate;
        EXPECT_FALSE(gm->RequestToBuyLevelGate(notAGate, 0)) << notAGate;
    }
    EXPECT_EQ(Coins(), 5000);
}

}  // namespace
