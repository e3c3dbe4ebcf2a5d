// A data folder that cannot be written (read-only, or on a full disk) must not hide what the
// player has: the store is read as it is, changes are kept in memory and reported, and they
// reach the file as soon as it can take them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/storage/Files.h"
#include "platform/storage/FullDiskVfs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SaveStatus.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/storage/Unprivileged.h"

using storage_test::PrefsTest;
using tl::PlayerPrefs;
using tl::SaveStatus;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCoins = "sTotalCoinsAvaliable";

// Checks that run where gtest cannot report (a child process): failures are collected as text.
struct Report {
    std::ostringstream text;
    template <class A, class B>
    void Equal(const A& actual, const B& expected, const char* what) {
        if (!(actual == expected)) text << what << ": got " << actual << ", expected " << expected << "; ";
    }
    void True(bool condition, const char* what) {
        if (!condition) text << what << "; ";
    }
    std::string str() const { return text.str(); }
};

class PrefsUnwritableTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        SaveStatus::Reset();
        PlayerPrefs::SetInt(kCoins, 1234);
        PlayerPrefs::SetString("TRAINS", "1#1#0");
        PlayerPrefs::SetFloat("Volume", 0.5f);
    }
    void TearDown() override {
        storage_test::SetWritable(folder.path(), true);
        PrefsTest::TearDown();
        disk.reset();  // after the store that used it is closed
        SaveStatus::Reset();
    }
    // The bytes of every file in the folder, to show nothing was touched.
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> files;
        for (const auto& name : folder.Entries()) {
            if (!name.ends_with("-shm")) files[name] = tl::Files::ReadAll(folder / name).value_or("?");
        }
        return files;
    }

    std::optional<storage_test::FullDiskVfs> disk;
};

// How a store can be left in a folder: closed by a game that quit, or with the write-ahead
// log of a game that was killed (with or without the log's index beside it).
enum class Left { Closed, Killed, KilledWithoutIndex };

class PrefsReadOnlyFolderTest : public PrefsUnwritableTest, public ::testing::WithParamInterface<Left> {
protected:
    void LeaveStore() {
        if (GetParam() == Left::Closed) {
            PlayerPrefs::Close();
            ASSERT_FALSE(fs::exists(folder / "prefs.sqlite3-wal"));
            return;
        }
        // A process that ends without closing leaves its latest writes in the log alone.
        PlayerPrefs::Close();
        const pid_t pid = ::fork();
        if (pid == 0) {
            PlayerPrefs::Open(StoreFile());
            PlayerPrefs::SetInt(kCoins, 1234);
            PlayerPrefs::SetString("TRAINS", "1#1#0");
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_GT(fs::file_size(folder / "prefs.sqlite3-wal"), 0u);
        if (GetParam() == Left::KilledWithoutIndex) fs::remove(folder / "prefs.sqlite3-shm");
    }
};

TEST_P(PrefsReadOnlyFolderTest, TheStoredProgressIsReadAndChangesAreKeptInMemory) {
    LeaveStore();
    const auto before = Contents();
    storage_test::GiveToChild(folder.path());
    storage_test::SetWritable(folder.path(), false);
    const fs::path file = StoreFile();
    const std::string failures = storage_test::RunUnprivileged([file] {
        Report r;
        PlayerPrefs::Open(file);
        r.Equal(PlayerPrefs::GetInt(kCoins), 1234, "the stored balance");
        r.Equal(PlayerPrefs::GetString("TRAINS"), std::string("1#1#0"), "the stored trains");
        r.True(!PlayerPrefs::Saving(), "the store says it cannot save");
        const auto problem = SaveStatus::Current();
        r.True(problem && problem->cause == SaveStatus::Cause::ReadOnly && problem->file == file.string(),
               "the read-only folder is reported");
        PlayerPrefs::SetInt(kCoins, 1300);
        PlayerPrefs::DeleteKey("TRAINS");
        r.Equal(PlayerPrefs::GetInt(kCoins), 1300, "a change made in the session");
        r.True(!PlayerPrefs::HasKey("TRAINS"), "a key deleted in the session");
        r.Equal(PlayerPrefs::UnsavedChanges(), std::size_t{2}, "changes waiting for the file");
        r.True(!PlayerPrefs::Save(), "saving is still impossible");
        PlayerPrefs::Close();
        return r.str();
    });
    storage_test::SetWritable(folder.path(), true);
    EXPECT_EQ(failures, "");
    EXPECT_EQ(Contents(), before) << "nothing in a read-only folder is changed or set aside";
    PlayerPrefs::Open(StoreFile());
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1234);
}

INSTANTIATE_TEST_SUITE_P(Left, PrefsReadOnlyFolderTest,
                         ::testing::Values(Left::Closed, Left::Killed, Left::KilledWithoutIndex),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Left::Closed: return std::string("Closed");
                                 case Left::Killed: return std::string("Killed");
                                 default: return std::string("KilledWithoutIndex");
                             }
                         });

TEST_F(PrefsUnwritableTest, ChangesReachTheFileOnceTheFolderCanBeWrittenAgain) {
    PlayerPrefs::Close();
    storage_test::GiveToChild(folder.path());
    storage_test::SetWritable(folder.path(), false);
    const fs::path file = StoreFile();
    const fs::path dir = folder.path();
    std::string failures = storage_test::RunUnprivileged([file, dir] {
        Report r;
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt(kCoins, 1300);
        r.True(!PlayerPrefs::Saving(), "read-only at first");
        // The player frees the folder while the game runs: the next write takes everything.
        storage_test::SetWritable(dir, true);
        PlayerPrefs::SetInt("Level2", 3);
        r.True(PlayerPrefs::Saving(), "the store is the file again");
        r.Equal(PlayerPrefs::UnsavedChanges(), std::size_t{0}, "nothing left waiting");
        r.True(!SaveStatus::Current(), "the report is cleared");
        PlayerPrefs::Close();
        return r.str();
    });
    EXPECT_EQ(failures, "");

    // A change made while read-only, with nothing written after it: Save writes it.
    storage_test::GiveToChild(folder.path());
    storage_test::SetWritable(folder.path(), false);
    failures = storage_test::RunUnprivileged([file, dir] {
        Report r;
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt("Level3", 1);
        r.True(!PlayerPrefs::Save(), "nothing can be saved yet");
        storage_test::SetWritable(dir, true);
        r.True(PlayerPrefs::Save(), "Save writes what waited");
        PlayerPrefs::Close();
        return r.str();
    });
    EXPECT_EQ(failures, "");
    PlayerPrefs::Open(StoreFile());
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1300);
    EXPECT_EQ(PlayerPrefs::GetInt("Level2"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Level3"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#1#0");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);
}

TEST_F(PrefsUnwritableTest, AFullDiskKeepsChangesInMemoryUntilThereIsRoomAgain) {
    disk.emplace(folder.path());
    Reopen();  // the store now goes through the disk that can fill up
    disk->SetFull(true);

    PlayerPrefs::SetInt(kCoins, 1300);
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1300) << "the player sees what they earned";
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#1#0") << "and everything stored before";
    EXPECT_FALSE(PlayerPrefs::Saving());
    const auto problem = SaveStatus::Current();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->cause, SaveStatus::Cause::Full);
    EXPECT_TRUE(Logged("changes are kept in memory and saved as soon as the file can be written again"));
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("TRAINS", "1#0");
    EXPECT_EQ(PlayerPrefs::UnsavedChanges(), 4u);
    EXPECT_FALSE(PlayerPrefs::Save());

    disk->SetFull(false);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::Saving());
    EXPECT_FALSE(SaveStatus::Current());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey(kCoins)) << "the changes reach the file in the order they were made";
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#0");
    EXPECT_TRUE(folder.Entries(".damaged").empty());
}

TEST_F(PrefsUnwritableTest, ADiskFullFromTheStartStillShowsTheStoredProgress) {
    PlayerPrefs::Close();
    disk.emplace(folder.path());
    disk->SetFull(true);
    PlayerPrefs::Open(StoreFile());
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1234);
    PlayerPrefs::SetInt(kCoins, 1250);
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1250);
    // The game ends before the disk has room: the change is lost, and the log says so.
    PlayerPrefs::Close();
    EXPECT_TRUE(Logged("1 changes of this session could not be saved"));
    disk->SetFull(false);
    PlayerPrefs::Open(StoreFile());
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1234) << "the file still holds what it held";
    EXPECT_TRUE(folder.Entries(".damaged").empty());
}

}  // namespace
