// A damaged store must never stop the game: the damaged file is kept aside (nothing the
// player earned is deleted), the event is logged, and the game carries on with a working
// store. Damage confined to the write-ahead log keeps the database itself.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/storage/AppData.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/StorageTestSupport.h"

using storage_test::PrefsTest;
using storage_test::RunAndKill;
using tl::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

// At 400 bytes a value this gives 80000 bytes of strings, so the damage done at fixed offsets
// further down lands inside the file.
constexpr int kKeys = 200;

// A file that can't be read comes back as an empty string, so a comparison with non-empty bytes
// fails instead of throwing.
std::string Bytes(const fs::path& p) { return tl::Files::ReadAll(p).value_or(""); }

// Replaces the whole content, creating the file if needed. The temporary stream is closed at the
// end of the statement, so the bytes are written out before the caller opens the store.
void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The fixed seed gives the same bytes on every run, so a failing damage case can be repeated
// exactly.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Opening for both reading and writing keeps the rest of the file; writing alone would truncate
// it. The file must already exist, and its length stays the same as long as the bytes end inside
// it.
void Overwrite(const fs::path& p, std::uintmax_t offset, const std::string& bytes) {
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(offset));
    f << bytes;
}

// Produces a sound SQLite file with a table called prefs that has the single column x. A check of
// the file format alone would accept it, so the store has to notice that the table is not its own.
void MakeForeignDatabase(const fs::path& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(x); INSERT INTO prefs VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class PrefsRecoveryTest : public PrefsTest {
protected:
    // A store with enough data to span many pages, closed so that all of it sits in the
    // database file itself.
    void FillStore() {
        for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetString("k" + std::to_string(i), std::string(400, 'v'));
        PlayerPrefs::SetInt("sTotalCoinsAvaliable", 2500);
        PlayerPrefs::Close();
        // Closing the last connection cleanly copies the log into the database and removes it. A
        // log left here could bring back pages that a test is about to damage.
        ASSERT_FALSE(fs::exists(WithSuffix("-wal")));
    }
    fs::path WithSuffix(const std::string& s) const { return fs::path(StoreFile().string() + s); }
    // The databases set aside (their logs travel with them under the same name + "-wal").
    std::vector<std::string> Aside() const {
        // Skips the log and shared-memory companions, so the size of the result counts databases
        // and one recovery adds one entry.
        std::vector<std::string> dbs;
        for (const auto& name : folder.Entries("prefs.sqlite3.damaged-")) {
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) dbs.push_back(name);
        }
        return dbs;
    }

    // The store in use afterwards works and is a file, not a stand-in in memory.
    void ExpectWorkingFileStore() {
        // The value has to survive a close and a reopen, which a store held in memory could not
        // manage. The count is taken between the two, so a second recovery during the reopen would
        // show up as one more entry. The store is left open for the caller.
        PlayerPrefs::SetInt("after", 11);
        PlayerPrefs::Close();
        const auto asideBefore = Aside().size();
        PlayerPrefs::Open(StoreFile());
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 11);
        EXPECT_EQ(Aside().size(), asideBefore) << "the store made after the damage is itself sound";
        EXPECT_FALSE(Logged("in memory"));
    }
};

// The damage function runs while the store is closed and gets the path of the database file, which
// it may change, shorten or replace.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> damage;
};

// The cases reach different depths. Cutting the file to 50 bytes leaves half of SQLite's 100-byte
// header, while the overwritten page keeps the header intact: 4096 * 3 + 100 = 12388, and 3000
// bytes from there end before 16384, inside the fourth 4096-byte block. That damage shows only
// when the content is examined.
const std::vector<DamageCase> kDamagedStores = {
    {"random garbage", [](const fs::path& f) { Put(f, RandomBytes(8192, 7)); }},
    {"text file", [](const fs::path& f) { Put(f, "sTotalCoinsAvaliable=2500\n"); }},
    {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"truncated inside the header", [](const fs::path& f) { fs::resize_file(f, 50); }},
    {"a page overwritten", [](const fs::path& f) { Overwrite(f, 4096 * 3 + 100, RandomBytes(3000, 9)); }},
    {"header overwritten", [](const fs::path& f) { Overwrite(f, 0, RandomBytes(100, 3)); }},
    {"a folder in its place",
     [](const fs::path& f) {
         // The file has to go before a folder can take its name. The file put inside later proves
         // that the folder was moved with its content.
         fs::remove(f);
         fs::create_directory(f);
         Put(f / "inside", "x");
     }},
    {"another database", [](const fs::path& f) {
         // Without the removal sqlite3_open would open the filled store, and the new table would
         // be created in that one.
         fs::remove(f);
         MakeForeignDatabase(f);
     }},
};

TEST_F(PrefsRecoveryTest, DamagedStoreIsSetAsideAndReplacedByAnEmptyOne) {
    for (const DamageCase& c : kDamagedStores) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case set aside, so that exactly one entry is expected below.
        for (const auto& name : folder.Entries()) fs::remove_all(folder / name);
        PlayerPrefs::Open(StoreFile());
        FillStore();
        c.damage(StoreFile());
        // Recorded after the damage and before Open, which moves the file away. A folder has no
        // bytes to compare, so its inner file is checked instead.
        const bool isFolder = fs::is_directory(StoreFile());
        const std::string damagedBytes = isFolder ? "" : Bytes(StoreFile());
        logStart = tl::Log::LineCount();

        PlayerPrefs::Open(StoreFile());

        const auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        if (isFolder) {
            EXPECT_TRUE(fs::exists(folder / aside[0] / "inside"));
        } else {
            // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary
            // data.
            EXPECT_TRUE(Bytes(folder / aside[0]) == damagedBytes) << "the damaged file is kept as it was";
        }
        EXPECT_TRUE(Logged("Moved damaged file " + StoreFile().string() + " aside"));
        EXPECT_TRUE(Logged("started a fresh empty store"));
        EXPECT_FALSE(PlayerPrefs::HasKey("k0"));
        EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 0);
        ExpectWorkingFileStore();
        PlayerPrefs::Close();
    }
}

TEST_F(PrefsRecoveryTest, DamageIsAlsoFoundByTheFirstCallWithoutOpen) {
    FillStore();
    Put(StoreFile(), RandomBytes(4096, 1));
    PlayerPrefs::Open(StoreFile());  // recovers at once ...
    PlayerPrefs::Close();
    Put(StoreFile(), RandomBytes(4096, 2));
    logStart = tl::Log::LineCount();
    // ... and a store damaged between runs is recovered by whichever call comes first.
    const auto previous = tl::AppData::Folder();
    // Points the default location at the same folder, so the read below opens the damaged file
    // without a call to Open.
    tl::AppData::SetFolder(folder.path());
    // The unusual default tells a missing key from a stored number: the fresh store answers -3,
    // and the old one would have answered 2500.
    EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable", -3), -3);
    // One database from the explicit Open and one from this implicit one; the second recovery must
    // not replace what the first set aside.
    EXPECT_EQ(Aside().size(), 2u);
    EXPECT_TRUE(Logged("started a fresh empty store"));
    PlayerPrefs::SetInt("x", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
    PlayerPrefs::Close();
    // The folder is shared static state. The checks since it was changed are EXPECTs, which carry
    // on after a failure, so this line is still reached.
    tl::AppData::SetFolder(previous);
}

TEST_F(PrefsRecoveryTest, GarbageLogFileIsSetAsideAndTheDatabaseKept) {
    FillStore();
    const std::string garbage = RandomBytes(5000, 5);
    // The database was closed cleanly and holds everything, so losing this log costs no data.
    Put(WithSuffix("-wal"), garbage);
    Put(WithSuffix("-shm"), RandomBytes(32768, 6));

    PlayerPrefs::Open(StoreFile());

    EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 2500);
    EXPECT_EQ(PlayerPrefs::GetString("k" + std::to_string(kKeys - 1)), std::string(400, 'v'));
    EXPECT_TRUE(Aside().empty()) << "the database itself is sound";
    // A log moved on its own keeps -wal before the damaged suffix, whereas one moved with its
    // database has it at the end. Aside therefore does not list this file.
    const auto walAside = folder.Entries("prefs.sqlite3-wal.damaged-");
    ASSERT_EQ(walAside.size(), 1u);
    EXPECT_TRUE(Bytes(folder / walAside[0]) == garbage);
    EXPECT_TRUE(Logged("not a write-ahead log"));
    ExpectWorkingFileStore();
}

// A log left by a killed writer, holding writes not yet copied into the database.
class PrefsLogRecoveryTest : public PrefsRecoveryTest {
protected:
    // Leaves 2500 coins in the database and 3000 in the log. The child writes 3000, then late0,
    // late1 and so on, and is killed after three reports, so late0 to late2 are certain to be
    // written. The kill skips the clean close that would have emptied the log.
    void LeaveHotLog() {
        FillStore();
        const auto file = StoreFile();
        RunAndKill(
            [&](const auto& report) {
                PlayerPrefs::Open(file);
                PlayerPrefs::SetInt("sTotalCoinsAvaliable", 3000);
                for (int i = 0;; ++i) {
                    PlayerPrefs::SetInt("late" + std::to_string(i), i);
                    report(i);
                }
            },
            3);
        // A write-ahead log starts with a 32-byte header, so a larger file holds frame data beyond
        // it.
        ASSERT_GT(fs::file_size(WithSuffix("-wal")), 32u);
    }
};

TEST_F(PrefsLogRecoveryTest, SoundLogLeftByAKilledWriterIsReplayed) {
    LeaveHotLog();
    PlayerPrefs::Open(StoreFile());
    EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 3000);
    // The third reported write, at index 2, is the last one guaranteed to have returned before the
    // kill.
    EXPECT_EQ(PlayerPrefs::GetInt("late2", -1), 2);
    EXPECT_TRUE(folder.Entries(".damaged").empty());
    EXPECT_FALSE(Logged("damaged"));
}

// Reads a big-endian word, the byte order of the log's header fields: 00 00 10 00 gives 4096. The
// cast to unsigned char comes first because a signed char of 0x82 would otherwise widen to a
// negative number.
std::uint32_t Be32(const std::string& b, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) | std::uint32_t{static_cast<unsigned char>(b[at + 3])};
}

// The shift runs through 24, 16, 8 and 0, so the highest byte is stored first: 3007001 becomes 00
// 2D E2 19.
void PutBe32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

// SQLite's running log checksum over `n` bytes at `at`, for a log written on a little-endian
// machine (32-bit words, little-endian).
void Checksum(const std::string& b, std::size_t at, std::size_t n, std::uint32_t& s1, std::uint32_t& s2) {
    auto le32 = [&](std::size_t i) {
        return (std::uint32_t{static_cast<unsigned char>(b[i + 3])} << 24) |
               (std::uint32_t{static_cast<unsigned char>(b[i + 2])} << 16) |
               (std::uint32_t{static_cast<unsigned char>(b[i + 1])} << 8) | std::uint32_t{static_cast<unsigned char>(b[i])};
    };
    // Takes two words at a time, so n must be a multiple of 8. Both sums are passed by reference
    // and carry on from the previous call, wrapping at 32 bits. From 0 and 0, the words 1 and 2
    // give s1 = 1 and s2 = 3; the words 3 and 4 then give 7 and 14.
    for (std::size_t i = at; i < at + n; i += 8) {
        s1 += le32(i) + s2;
        s2 += le32(i + 4) + s1;
    }
}

// Scrambles the page images in every frame of the log and rewrites the frame checksums, so
// the log still looks sound to SQLite and it replays the damaged pages.
void DamagePagesKeepingChecksums(std::string& wal) {
    // This value marks checksums over little-endian words, the order that Checksum assumes; with
    // another order the rewritten sums would be wrong.
    ASSERT_EQ(Be32(wal, 0), 0x377F0682u) << "expected a little-endian log";
    const std::size_t pageSize = Be32(wal, 8);
    // Frame sums start from the header's own checksum and run on from frame to frame. Changing one
    // page therefore changes the sums of the frames after it, so they are rewritten in file order.
    std::uint32_t s1 = Be32(wal, 24), s2 = Be32(wal, 28);
    const std::string noise = RandomBytes(pageSize, 11);
    // A frame is a 24-byte header followed by one page, so with 4096-byte pages frames start at
    // 32, 4152 and 8272. An incomplete frame at the end is left alone.
    for (std::size_t frame = 32; frame + 24 + pageSize <= wal.size(); frame += 24 + pageSize) {
        // Leaves the first and last 8 bytes of the page as they were; with 4096-byte pages, bytes
        // 8 to 4087 are replaced.
        wal.replace(frame + 24 + 8, pageSize - 16, noise, 8, pageSize - 16);
        // The sum covers the first 8 bytes of the frame header and then the page. The salts and
        // the stored checksum between them are not part of it.
        Checksum(wal, frame, 8, s1, s2);
        Checksum(wal, frame + 24, pageSize, s1, s2);
        PutBe32(wal, frame + 16, s1);
        PutBe32(wal, frame + 20, s2);
    }
}

// The damage is done to a copy of the log in memory, and logLine is the message expected for it,
// which shows at which stage the log was turned down.
struct LogDamageCase {
    const char* name;
    void (*damage)(std::string& wal);
    const char* logLine;
};

// The first two rows break the header: the exclusive or is sure to change a checksum byte, and the
// new version number is written without renewing the checksum.
const LogDamageCase kDamagedLogs[] = {
    {"header checksum wrong", [](std::string& wal) { wal[24] = static_cast<char>(wal[24] ^ 0x55); },
     "not a write-ahead log"},
    {"header of another version, checksum wrong",
     [](std::string& wal) { PutBe32(wal, 4, 3007001u); }, "not a write-ahead log"},
    // Damage SQLite only meets once it has replayed the log.
    {"damaged pages behind sound checksums", [](std::string& wal) { DamagePagesKeepingChecksums(wal); },
     "without its damaged write-ahead log"},
};

TEST_F(PrefsLogRecoveryTest, DamagedLogIsSetAsideAndTheDatabaseKept) {
    for (const LogDamageCase& c : kDamagedLogs) {
        SCOPED_TRACE(c.name);
        for (const auto& name : folder.Entries()) fs::remove_all(folder / name);
        PlayerPrefs::Open(StoreFile());
        LeaveHotLog();
        // The edited bytes are kept, since the file set aside must match the damaged log and not
        // the one the child left.
        std::string wal = Bytes(WithSuffix("-wal"));
        c.damage(wal);
        Put(WithSuffix("-wal"), wal);
        logStart = tl::Log::LineCount();

        PlayerPrefs::Open(StoreFile());

        // What was checkpointed before the killed run is all there; the log's writes are not.
        EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 2500);
        EXPECT_EQ(PlayerPrefs::GetString("k0"), std::string(400, 'v'));
        EXPECT_FALSE(PlayerPrefs::HasKey("late0"));
        EXPECT_TRUE(Aside().empty());
        const auto walAside = folder.Entries("prefs.sqlite3-wal.damaged-");
        ASSERT_EQ(walAside.size(), 1u);
        EXPECT_TRUE(Bytes(folder / walAside[0]) == wal) << "the log is kept as it was";
        EXPECT_TRUE(Logged(c.logLine));
        ExpectWorkingFileStore();
        PlayerPrefs::Close();
    }
}

TEST_F(PrefsLogRecoveryTest, DamagedDatabaseIsSetAsideTogetherWithItsLog) {
    LeaveHotLog();
    // Ruins the database while its log stays as the killed child left it. Left behind, that log
    // would lie beside the new database under the very name SQLite looks for.
    Put(StoreFile(), RandomBytes(8192, 8));

    PlayerPrefs::Open(StoreFile());

    const auto aside = Aside();
    ASSERT_FALSE(aside.empty());
    // The pair keeps matching names, so it can still be opened together for a look.
    const auto db = std::find_if(aside.begin(), aside.end(), [](const std::string& n) {
        return n.find("-wal") == std::string::npos && n.find("-shm") == std::string::npos;
    });
    ASSERT_NE(db, aside.end());
    // The log must carry the database's new name plus -wal, because SQLite finds a log by that
    // name.
    EXPECT_TRUE(fs::exists(folder / (*db + "-wal")));
    EXPECT_FALSE(PlayerPrefs::HasKey("k0"));
    ExpectWorkingFileStore();
}

TEST_F(PrefsRecoveryTest, UnusableFolderKeepsPreferencesInMemoryAndTouchesNothing) {
    const auto blocker = folder / "blocker";
    // A regular file stands where the store needs a folder, so no database can be created beneath
    // it.
    Put(blocker, "not a folder");
    PlayerPrefs::Open(blocker / "prefs.sqlite3");

    EXPECT_TRUE(Logged("kept in memory for this session only"));
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", 2500);
    PlayerPrefs::SetString("TRAINS", "1#0");
    EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 2500);
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#0");
    // Path still answers the location asked for, although nothing is stored there.
    EXPECT_EQ(PlayerPrefs::Path(), blocker / "prefs.sqlite3");
    EXPECT_EQ(Bytes(blocker), "not a folder");
    EXPECT_TRUE(folder.Entries(".damaged").empty());
}

}  // namespace
