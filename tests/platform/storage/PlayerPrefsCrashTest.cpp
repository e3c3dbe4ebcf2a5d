// A write that has returned must survive the process being killed the next instant. Each
// test forks a child that writes and reports every write that returned through a pipe; the
// parent kills it with SIGKILL mid-stream, reopens the store and checks every reported write.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/StorageTestSupport.h"

using storage_test::PrefsTest;
using storage_test::RunAndKill;
using tl::PlayerPrefs;

namespace {

constexpr int kEndless = 1 << 30;  // the child writes until it is killed

std::string Key(int round, int i) { return "r" + std::to_string(round) + "-" + std::to_string(i); }

// Cycles through the three value types so every kind of write is covered.
void WriteNth(int round, int i) {
    const std::string key = Key(round, i);
    switch (i % 3) {
        case 0: PlayerPrefs::SetInt(key, i * 7 + round); break;
        case 1: PlayerPrefs::SetFloat(key, static_cast<float>(i) + 0.25f); break;
        default: PlayerPrefs::SetString(key, "value " + std::to_string(i)); break;
    }
}

bool HoldsNth(int round, int i) {
    const std::string key = Key(round, i);
    switch (i % 3) {
        case 0: return PlayerPrefs::GetInt(key, -1) == i * 7 + round;
        case 1: return PlayerPrefs::GetFloat(key, -1.0f) == static_cast<float>(i) + 0.25f;
        default: return PlayerPrefs::GetString(key) == "value " + std::to_string(i);
    }
}

class PrefsCrashTest : public PrefsTest {
protected:
    // Nothing in the folder may look like damage after a kill: a killed writer is the normal
    // case the log exists for, not a reason to set the store aside.
    void ExpectNoDamage() {
        EXPECT_TRUE(folder.Entries(".damaged").empty());
        EXPECT_FALSE(Logged("damaged"));
        EXPECT_FALSE(Logged("in memory"));
    }
};

TEST_F(PrefsCrashTest, EveryReportedWriteSurvivesSigkill) {
    // Several rounds on the same store, killed after different numbers of writes and after
    // different delays (so that some kills land in the middle of a commit); each round reopens
    // a store that a killed process left behind.
    struct Kill {
        std::size_t after;
        unsigned delayMicros;
    };
    const std::vector<Kill> kills = {{1, 0}, {2, 150}, {17, 0}, {90, 400}, {5, 1000}, {3, 250}, {40, 2000}};
    PlayerPrefs::Close();
    for (std::size_t round = 0; round < kills.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int r = static_cast<int>(round);
        const auto file = StoreFile();
        const std::vector<int> reports = RunAndKill(
            [&](const auto& report) {
                PlayerPrefs::Open(file);
                for (int i = 0; i < kEndless; ++i) {
                    WriteNth(r, i);
                    report(i);
                }
            },
            kills[round].after, kills[round].delayMicros);
        ASSERT_GE(reports.size(), kills[round].after);

        PlayerPrefs::Open(file);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            ASSERT_EQ(reports[i], static_cast<int>(i));
            EXPECT_TRUE(HoldsNth(r, reports[i])) << "write " << reports[i] << " was reported but is gone";
        }
        // The write in flight when the kill landed is either wholly there or wholly absent.
        const int inFlight = static_cast<int>(reports.size());
        if (PlayerPrefs::HasKey(Key(r, inFlight))) {
            EXPECT_TRUE(HoldsNth(r, inFlight));
        }
        EXPECT_FALSE(PlayerPrefs::HasKey(Key(r, inFlight + 1)));
        // Earlier rounds are still all there.
        for (int earlier = 0; earlier < r; ++earlier) EXPECT_TRUE(HoldsNth(earlier, 0));
        PlayerPrefs::Close();
    }
    PlayerPrefs::Open(StoreFile());
    ExpectNoDamage();
}

TEST_F(PrefsCrashTest, OverwrittenValuesSurviveSigkillAcrossLogCheckpoints) {
    // Large values fill the write-ahead log quickly, so the longer runs pass through several
    // checkpoints (the log copied back into the database) before the kill.
    const std::vector<std::size_t> killAfter = {3, 260, 530};
    PlayerPrefs::Close();
    int lastSeen = -1;
    for (std::size_t round = 0; round < killAfter.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto file = StoreFile();
        const int start = lastSeen + 1;
        const std::vector<int> reports = RunAndKill(
            [&](const auto& report) {
                PlayerPrefs::Open(file);
                for (int i = start; i < kEndless; ++i) {
                    PlayerPrefs::SetString("TRAINS", std::string(20000, static_cast<char>('a' + i % 26)) +
                                                         std::to_string(i));
                    PlayerPrefs::SetInt("sTotalCoinsAvaliable", i);
                    report(i);
                }
            },
            killAfter[round]);
        ASSERT_FALSE(reports.empty());
        const int last = reports.back();

        PlayerPrefs::Open(file);
        const int coins = PlayerPrefs::GetInt("sTotalCoinsAvaliable", -1);
        EXPECT_TRUE(coins == last || coins == last + 1) << "last reported " << last << ", stored " << coins;
        const std::string trains = PlayerPrefs::GetString("TRAINS");
        ASSERT_GT(trains.size(), 20000u);
        const int trainsIndex = std::stoi(trains.substr(20000));
        EXPECT_TRUE(trainsIndex == last || trainsIndex == last + 1) << "last reported " << last;
        EXPECT_EQ(trains.substr(0, 20000), std::string(20000, static_cast<char>('a' + trainsIndex % 26)));
        lastSeen = std::max(coins, trainsIndex);
        PlayerPrefs::Close();
    }
    PlayerPrefs::Open(StoreFile());
    ExpectNoDamage();
}

}  // namespace
