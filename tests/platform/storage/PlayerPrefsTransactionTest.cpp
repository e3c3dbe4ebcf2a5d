// Writes made in one transaction reach the store together or not at all, also when the file
// cannot take them.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/storage/FullDiskVfs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SaveStatus.h"
#include "platform/storage/StorageTestSupport.h"

using storage_test::PrefsTest;
using tl::PlayerPrefs;

namespace {

constexpr const char* kCoins = "sTotalCoinsAvaliable";

class PrefsTransactionTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        tl::SaveStatus::Reset();
        PlayerPrefs::SetInt(kCoins, 1000);
        PlayerPrefs::SetString("TRAINS", "1#0#0");
    }
    void TearDown() override {
        PrefsTest::TearDown();
        disk.reset();  // after the store that used it is closed
        tl::SaveStatus::Reset();
    }
    void UseDiskThatFills() {
        disk.emplace(folder.path());
        Reopen();
    }

    std::optional<storage_test::FullDiskVfs> disk;
};

TEST_F(PrefsTransactionTest, ReadsInsideSeeTheWritesAndAThrowUndoesThemAll) {
    EXPECT_THROW(PlayerPrefs::Transaction([] {
                     PlayerPrefs::SetInt(kCoins, PlayerPrefs::GetInt(kCoins) + 500);
                     EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1500);
                     // A transaction inside joins this one and goes with it.
                     PlayerPrefs::Transaction([] { PlayerPrefs::SetString("TRAINS", "1#1#0"); });
                     throw std::runtime_error("stopped");
                 }),
                 std::runtime_error);
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1000);
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#0#0");
    // The store goes on as before.
    PlayerPrefs::Transaction([] {
        PlayerPrefs::SetInt(kCoins, 1500);
        PlayerPrefs::SetString("TRAINS", "1#1#0");
    });
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1500);
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#1#0");
}

TEST_F(PrefsTransactionTest, ATransactionTheFullDiskRefusesWaitsInMemoryWhole) {
    UseDiskThatFills();
    PlayerPrefs::Transaction([this] {
        PlayerPrefs::SetInt(kCoins, 1500);
        PlayerPrefs::SetString("TRAINS", "1#1#0");
        disk->SetFull(true);  // before the transaction is stored
    });
    EXPECT_FALSE(PlayerPrefs::Saving());
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1500) << "the player keeps what they earned";
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#1#0");
    EXPECT_EQ(PlayerPrefs::UnsavedChanges(), 2u);

    // Undone in memory as it would be in the file.
    EXPECT_THROW(PlayerPrefs::Transaction([] {
                     PlayerPrefs::SetInt(kCoins, 9999);
                     throw std::runtime_error("stopped");
                 }),
                 std::runtime_error);
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1500);
    EXPECT_EQ(PlayerPrefs::UnsavedChanges(), 2u);

    disk->SetFull(false);
    EXPECT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1500);
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#1#0");
}

}  // namespace
