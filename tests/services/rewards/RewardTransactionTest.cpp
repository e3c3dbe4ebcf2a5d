// A reward that stores more than one value stores all of them or none: a run killed half-way
// through the payment, or a write that fails, leaves the player's store as it was before.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/TrainSelectionHandler.h"
#include "progress/GameManager.h"
#include "services/rewards/RewardsFixture.h"
#include "support/KillRunner.h"

namespace {

using tl::PlayerPrefs;

const std::string kFirstRunTrains = "1#0#0#0#0#0#0#0#0#0";
const std::string kTrain2Unlocked = "1#0#1#0#0#0#0#0#0#0";

// The train selection page with the last video towards train 2 to go.
class RewardTransactionTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        savedTrain = GlobalVariables::i_CurrentTrainSelected;
        savedKind = TrainSelectionHandler::selectedVideoType;
        PlayerPrefs::SetInt(TrainSelectionHandler::videosKey, 1);
        OpenPage();
    }
    void TearDown() override {
        RewardsTest::TearDown();
        GlobalVariables::i_CurrentTrainSelected = savedTrain;
        TrainSelectionHandler::selectedVideoType = savedKind;
    }
    void OpenPage() {
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("TrainSelectionPage"));
        BridgeManager_Velmora::EnsureCreated();
        GameManager::EnsureCreated();
        tl::GameObject::Create("TrainSelection")->AddComponent<TrainSelectionHandler>();
        Frames(1);
        GlobalVariables::i_CurrentTrainSelected = 2;
        TrainSelectionHandler::selectedVideoType = 0;
    }
    // A new run on what the store holds now.
    void Restart() {
        tl::Engine::Get().Reset();
        PlayerPrefs::Close();
        PlayerPrefs::Open(folder / "prefs.sqlite3");
    }
    // The value under `key` as a second connection to the store's file sees it.
    std::optional<long long> OnDisk(const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<long long> value;
        if (sqlite3_open_v2((folder / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return value;
    }
    int Counter() const { return PlayerPrefs::GetInt(TrainSelectionHandler::videosKey, -1); }
    std::string Trains() const { return PlayerPrefs::GetString("TRAINS", "<absent>"); }

    int savedTrain = 0;
    int savedKind = 0;
};

TEST_F(RewardTransactionTest, TheUnlockingVideoStoresCounterAndTrainTogether) {
    ASSERT_EQ(Trains(), kFirstRunTrains);
    std::vector<std::string> written;
    std::optional<long long> counterSeenOutside;
    PlayerPrefs::AfterWrite = [&](const std::string& key) {
        written.push_back(key);
        if (key == TrainSelectionHandler::videosKey) counterSeenOutside = OnDisk(key);
    };
    Finish(RewardType_Velmora::None);
    PlayerPrefs::AfterWrite = nullptr;

    // The count the every-train achievement reads follows the list.
    EXPECT_EQ(written, (std::vector<std::string>{TrainSelectionHandler::videosKey, "TRAINS", "UnlockedTrainCount"}));
    // Half-way, the file still held the counter from before the video.
    EXPECT_EQ(counterSeenOutside, 1);
    EXPECT_EQ(OnDisk(TrainSelectionHandler::videosKey), 0);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Congratulations! train unlocked. Play with more trains..!"});
    Restart();
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(Trains(), kTrain2Unlocked);
}

TEST_F(RewardTransactionTest, AKillBetweenTheWritesKeepsNeither) {
    const std::vector<int> reports = test_support::RunAndKill(
        [&](const std::function<void(int)>& report) {
            // A store connection does not cross a fork: the child opens its own.
            PlayerPrefs::Close();
            PlayerPrefs::Open(folder / "prefs.sqlite3");
            PlayerPrefs::AfterWrite = [&](const std::string& key) {
                if (key != TrainSelectionHandler::videosKey) return;
                report(1);
                for (;;) ::pause();  // killed here, with the counter written and the train not
            };
            Finish(RewardType_Velmora::None);
            report(99);  // the payment ran past the first write: the test is wrong
        },
        1);
    ASSERT_EQ(reports, std::vector<int>{1});
    Restart();
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(Trains(), kFirstRunTrains);
    // The video is still owed: the next one unlocks the train.
    OpenPage();
    Finish(RewardType_Velmora::None);
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(Trains(), kTrain2Unlocked);
}

TEST_F(RewardTransactionTest, AFailedWriteUndoesTheRewardAndTellsNothing) {
    PlayerPrefs::AfterWrite = [](const std::string& key) {
        if (key == "TRAINS") throw std::runtime_error("disk gone");
    };
    EXPECT_THROW(Finish(RewardType_Velmora::None), std::runtime_error);
    PlayerPrefs::AfterWrite = nullptr;
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(OnDisk(TrainSelectionHandler::videosKey), 1);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_TRUE(Logged("the reward was not paid: disk gone"));
    Restart();
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(Trains(), kFirstRunTrains);
}

}  // namespace
