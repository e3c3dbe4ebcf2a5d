/*
 * Checks the store's everyday contract through its static calls: values of three types, defaults,
 * deletion, switching files and use from several threads. The round-trip tests write, call Reopen
 * and read back with a default that differs from what was written, so a lost value can't pass as a
 * stored one. The open store and the app data folder are shared static state, so the test that
 * redirects the folder closes the store and puts the folder back before it ends.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/AppData.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/StorageTestSupport.h"

using storage_test::PrefsTest;
using tl::PlayerPrefs;
using Kind = tl::PlayerPrefs::Kind;

namespace {

using namespace std::string_literals;

// Keys that would break a store that pasted them into its SQL, or that cut strings at NUL.
const std::vector<std::string> kAwkwardKeys = {
    "", "StarsGainedInEachLevel10", "it's", "k\"; DROP TABLE prefs; --", "Zürich 東京", "a\0b"s, "a",
};

TEST_F(PrefsTest, IntsRoundTripThroughReopen) {
    // The two limits would expose a value narrowed or changed in sign on its way through the
    // store.
    const std::vector<int> values = {0, 1, -1, 2500, INT_MAX, INT_MIN};
    for (std::size_t i = 0; i < values.size(); ++i) PlayerPrefs::SetInt("int" + std::to_string(i), values[i]);
    Reopen();
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 42), values[i]) << "value #" << i;
    }
}

TEST_F(PrefsTest, FloatsRoundTripThroughReopenBitForBit) {
    // Zero comes in both signs, and the smallest subnormal would turn into 0 if it were flushed or
    // rounded on the way.
    const std::vector<float> values = {0.0f, -0.0f, 0.5f, -1.25f, 3.14159274f, FLT_MAX, -FLT_MAX, FLT_MIN,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < values.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
    // Kept out of the list because NaN is unequal to itself and would fail the comparison there.
    // SQLite turns a bound NaN into NULL, so the kind is checked as well as the value.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Reopen();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f);
        EXPECT_EQ(back, values[i]) << "value #" << i;
        // 0.0f == -0.0f is true, so the comparison above can't notice a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(values[i])) << "value #" << i;
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 42.0f)));
    EXPECT_EQ(PlayerPrefs::KindOf("nan"), Kind::Float);
}

TEST_F(PrefsTest, StringsRoundTripThroughReopenByteForByte) {
    // The s suffix keeps the text behind the NUL: that value is 8 bytes long and would come back
    // as 4 if it were cut there. The empty string must come back as stored and not as the default,
    // and the bytes that are not valid UTF-8 must pass unchanged.
    const std::vector<std::string> values = {
        "", "Done", "1#0#0#1#0#0#0#0#0#0", "Zürich 東京", "with\0nul"s, "\xff\xfe not utf-8", std::string(200000, 'x'),
    };
    for (std::size_t i = 0; i < values.size(); ++i) PlayerPrefs::SetString("s" + std::to_string(i), values[i]);
    Reopen();
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "default"), values[i]) << "value #" << i;
    }
}

TEST_F(PrefsTest, AwkwardKeysAreKeptApart) {
    // Values run from 100 to 106, so none equals the default of 0. The three-byte key with the NUL
    // gets 105 and the key "a" gets 106; a store that cut keys at NUL would overwrite the first
    // and answer 106 for both.
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) PlayerPrefs::SetInt(kAwkwardKeys[i], static_cast<int>(i) + 100);
    Reopen();
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt(kAwkwardKeys[i]), static_cast<int>(i) + 100) << "key #" << i;
    }
    // The deletion must match the full length of the key too, or "a" would disappear with it.
    PlayerPrefs::DeleteKey("a\0b"s);
    EXPECT_FALSE(PlayerPrefs::HasKey("a\0b"s));
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
}

TEST_F(PrefsTest, MissingKeysAnswerTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("nothing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("nothing", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("nothing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("nothing", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("nothing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("nothing", "fallback"), "fallback");
    EXPECT_FALSE(PlayerPrefs::HasKey("nothing"));
    // Missing is a kind of its own, which lets a caller tell an absent key from one holding 0 or
    // an empty string.
    EXPECT_EQ(PlayerPrefs::KindOf("nothing"), Kind::Missing);
    EXPECT_FALSE(Logged("PlayerPrefs")) << "a missing key is not an error";
}

TEST_F(PrefsTest, OverwritingKeepsOnlyTheLastValue) {
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", 2500);
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", 0);
    PlayerPrefs::SetString("TRAINS", "1#0#0");
    PlayerPrefs::SetString("TRAINS", "1#1");
    Reopen();
    // The last value written is 0, so the default of 7 shows that the zero was stored and not that
    // the key is gone.
    EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable", 7), 0);
    // The new string is shorter than the old one, so any remainder of the old text would show.
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#1");
}

// Each row: what the key was last written as; every other type must read as its default.
struct TypeCase {
    const char* name;
    Kind kind;
    void (*write)(const std::string& key);
};

// The same number is written in all three types, so a store that converted between them would
// answer 3, 3.0 or "3" where the default is expected.
const TypeCase kTypeCases[] = {
    {"int", Kind::Int, [](const std::string& k) { PlayerPrefs::SetInt(k, 3); }},
    {"float", Kind::Float, [](const std::string& k) { PlayerPrefs::SetFloat(k, 3.0f); }},
    {"string", Kind::String, [](const std::string& k) { PlayerPrefs::SetString(k, "3"); }},
};

TEST_F(PrefsTest, ReadingAnotherTypeAnswersTheDefault) {
    for (const TypeCase& c : kTypeCases) {
        SCOPED_TRACE(c.name);
        const std::string key = std::string("typed-") + c.name;
        c.write(key);
        EXPECT_EQ(PlayerPrefs::KindOf(key), c.kind);
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        // For the row "int" the three reads give 3, -7.5 and "def": the type that matches answers
        // the value, the other two their defaults.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -7), c.kind == Kind::Int ? 3 : -7);
        EXPECT_EQ(PlayerPrefs::GetFloat(key, -7.5f), c.kind == Kind::Float ? 3.0f : -7.5f);
        EXPECT_EQ(PlayerPrefs::GetString(key, "def"), c.kind == Kind::String ? "3" : "def");
    }
}

// Runs through the nine ordered pairs, including a type followed by itself, under a separate key
// for each pair. A value kept per type would leave the first write readable beside the second.
TEST_F(PrefsTest, WritingAnotherTypeReplacesTheValue) {
    for (const TypeCase& first : kTypeCases) {
        for (const TypeCase& second : kTypeCases) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            const std::string key = std::string("k-") + first.name + "-" + second.name;
            first.write(key);
            second.write(key);
            Reopen();
            EXPECT_EQ(PlayerPrefs::KindOf(key), second.kind);
            EXPECT_EQ(PlayerPrefs::GetInt(key, -7), second.kind == Kind::Int ? 3 : -7);
            EXPECT_EQ(PlayerPrefs::GetFloat(key, -7.5f), second.kind == Kind::Float ? 3.0f : -7.5f);
            EXPECT_EQ(PlayerPrefs::GetString(key, "def"), second.kind == Kind::String ? "3" : "def");
        }
    }
}

TEST_F(PrefsTest, DeleteKeyRemovesOnlyThatKeyAndSurvivesReopen) {
    PlayerPrefs::SetString("FBlike", "Done");
    PlayerPrefs::SetInt("LanguageIndex", 3);
    PlayerPrefs::DeleteKey("FBlike");
    PlayerPrefs::DeleteKey("never-written");  // deleting a missing key is fine
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("FBlike"));
    EXPECT_EQ(PlayerPrefs::GetString("FBlike", "absent"), "absent");
    EXPECT_EQ(PlayerPrefs::GetInt("LanguageIndex"), 3);
    // Deleting a key that was never written must not be logged as a problem either.
    EXPECT_FALSE(Logged("PlayerPrefs"));
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    for (int i = 1; i <= 30; ++i) PlayerPrefs::SetInt("StarsGainedInEachLevel" + std::to_string(i), i % 4);
    PlayerPrefs::SetString("TRAINS", "1#0");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("TRAINS"));
    // Written after DeleteAll and before the reopen, so both the deletion and a later write have
    // to reach the file, in that order.
    PlayerPrefs::SetInt("PlayerPref", -1);
    Reopen();
    for (int i = 1; i <= 30; ++i) EXPECT_FALSE(PlayerPrefs::HasKey("StarsGainedInEachLevel" + std::to_string(i)));
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPref"), -1);
}

TEST_F(PrefsTest, OpeningAnotherFileSwitchesStores) {
    PlayerPrefs::SetInt("which", 1);
    const auto other = folder / "other" / "prefs.sqlite3";  // its folder does not exist yet
    PlayerPrefs::Open(other);
    EXPECT_EQ(PlayerPrefs::Path(), other);
    // The new store starts empty; a value remembered from the first file would show here.
    EXPECT_FALSE(PlayerPrefs::HasKey("which"));
    PlayerPrefs::SetInt("which", 2);
    // Changes files without a Close in between. The same key holds 1 in one file and 2 in the
    // other, so a write that went to the wrong file would be seen.
    PlayerPrefs::Open(StoreFile());
    EXPECT_EQ(PlayerPrefs::GetInt("which"), 1);
    PlayerPrefs::Open(other);
    EXPECT_EQ(PlayerPrefs::GetInt("which"), 2);
}

TEST_F(PrefsTest, WithoutOpenTheFirstCallUsesTheAppDataFolder) {
    PlayerPrefs::SetInt("which", 1);
    // Closed first, so that the next access has to choose a file by itself.
    PlayerPrefs::Close();
    const auto previous = tl::AppData::Folder();
    const auto data = folder / "data";
    tl::AppData::SetFolder(data);
    EXPECT_EQ(PlayerPrefs::Path(), data / "prefs.sqlite3");
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite3")) << "asking for the path opens nothing";
    PlayerPrefs::SetInt("which", 2);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite3"));
    // Closed while the temporary folder is still set; the original store is then opened by its
    // explicit path.
    PlayerPrefs::Close();
    tl::AppData::SetFolder(previous);
    PlayerPrefs::Open(StoreFile());
    // Still 1, so the 2 written through the default location did not reach the first store.
    EXPECT_EQ(PlayerPrefs::GetInt("which"), 1);
}

TEST_F(PrefsTest, SaveIsHarmlessAnywhere) {
    // Save is called before anything has been written, and later twice in a row, to show that it
    // needs no pending change.
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

// Four threads write 120 keys of their own, 60 numbers and 60 strings, and compete for one shared
// key. A wrong value under a thread's own key means that calls got mixed up, since no other thread
// writes it.
TEST_F(PrefsTest, CallsFromSeveralThreadsAreSerialised) {
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 60;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kKeysEach; ++i) {
                const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
                PlayerPrefs::SetInt(key, i);
                PlayerPrefs::SetString(key + "s", key);
                // Reads its own key back while the other threads are still writing, which would
                // reveal a statement or result shared between calls.
                if (PlayerPrefs::GetInt(key, -1) != i) ADD_FAILURE() << key;
                PlayerPrefs::GetInt("shared");
                PlayerPrefs::SetInt("shared", i);
            }
        });
    }
    // The threads must be finished before the store is reopened under them, and destroying a
    // thread that was not joined would end the process.
    for (auto& th : threads) th.join();
    Reopen();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeysEach; ++i) {
            const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(PlayerPrefs::GetInt(key, -1), i);
            EXPECT_EQ(PlayerPrefs::GetString(key + "s"), key);
        }
    }
    // A call that failed because another thread held the store would be expected to leave a log
    // line, even if the values came out right.
    EXPECT_FALSE(Logged("PlayerPrefs"));
}

}  // namespace
