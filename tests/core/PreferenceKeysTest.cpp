/*
 * Pins the names, types and defaults under which player progress is stored, so that an edit to the
 * key table shows up as a failing build or test. Compile-time checks first require the older
 * holders' names to be constant references. The tests then compare those names with the table by
 * address, and compare the table itself with a list written out by hand. The last test looks keys
 * up as a caller would, through Find and IntWhenAbsent, including keys built from a per-level
 * prefix and a number.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/GameConstants.h"
#include "core/GameConstants_Velmora.h"
#include "core/GameEnums.h"
#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"

namespace {

using Type = PreferenceKeys::Type;

// The older holders' key names cannot be assigned: each is a reference to a constant.
template <class T>
constexpr bool kConstantReference = std::is_reference_v<T> && std::is_const_v<std::remove_reference_t<T>>;
// decltype of a named variable gives its declared type, so a const std::string& passes, while a
// plain std::string& or a const std::string held by value stops the build. The value case matters
// because a constant copy could not be assigned either, yet would be a second string beside the
// table's.
static_assert(kConstantReference<decltype(GlobalVariables::sSoundsString)>);
static_assert(kConstantReference<decltype(GlobalVariables::sTotalUnlockedLevels)>);
static_assert(kConstantReference<decltype(GlobalVariables::sTotalTrainsUnlocked)>);
static_assert(kConstantReference<decltype(GlobalVariables::sTrainsUnlockedString)>);
static_assert(kConstantReference<decltype(GlobalVariables::sTotalCoinsAvaliable)>);
static_assert(kConstantReference<decltype(GlobalVariables::sTotalScoreInGame)>);
static_assert(kConstantReference<decltype(GlobalVariables::sTotalStarsGained)>);
static_assert(kConstantReference<decltype(GlobalVariables::sStarsGainedInEachLevel)>);
static_assert(kConstantReference<decltype(GlobalVariables::_sRatingString)>);
static_assert(kConstantReference<decltype(GlobalVariables::_sRatingCancel)>);
static_assert(kConstantReference<decltype(GameConstants::COINS_PLAYERPREF)>);
static_assert(kConstantReference<decltype(GameConstants_Velmora::RATED)>);
static_assert(kConstantReference<decltype(GameEnums::FB_Like)>);
static_assert(kConstantReference<decltype(GameEnums::Subscribe)>);
static_assert(kConstantReference<decltype(GameEnums::Follow)>);

}  // namespace

// The number follows the prefix in plain decimal, so level 9 gives one digit and level 10 gives
// two. Padding to "09" would produce a key that no store holds, and the stars saved under the old
// key would read as absent. The last case passes a bare literal, so the prefix need not come from
// one of the older holders.
TEST(PreferenceKeys, PerLevelKeysAreNeverPadded) {
    EXPECT_EQ(PreferenceKeys::ForLevel(GlobalVariables::sStarsGainedInEachLevel, 9), "StarsGainedInEachLevel9");
    EXPECT_EQ(PreferenceKeys::ForLevel(GlobalVariables::sStarsGainedInEachLevel, 10), "StarsGainedInEachLevel10");
    EXPECT_EQ(PreferenceKeys::ForLevel("Qovra_StarLevel", 1), "Qovra_StarLevel1");
}

// Every older name is the table's own string, not a copy that could drift from it.
TEST(PreferenceKeys, TheOlderHoldersNameTheTablesStrings) {
    // Both names are kept as pointers because the test is about identity: two separate strings
    // with equal text have to count as different. The holder text serves the failure message.
    struct Case {
        const char* holder;
        const std::string* name;
        const std::string* entry;
    };
    const Case cases[] = {
        {"GameConstants::COINS_PLAYERPREF", &GameConstants::COINS_PLAYERPREF, &PreferenceKeys::Coins},
        {"GameConstants_Velmora::RATED", &GameConstants_Velmora::RATED, &PreferenceKeys::Rated},
        {"GameEnums::FB_Like", &GameEnums::FB_Like, &PreferenceKeys::FbLike},
        {"GameEnums::Subscribe", &GameEnums::Subscribe, &PreferenceKeys::Subscribe},
        {"GameEnums::Follow", &GameEnums::Follow, &PreferenceKeys::Follow},
        {"sSoundsString", &GlobalVariables::sSoundsString, &PreferenceKeys::Sounds},
        {"sTotalUnlockedLevels", &GlobalVariables::sTotalUnlockedLevels, &PreferenceKeys::UnlockedLevels},
        {"sTotalTrainsUnlocked", &GlobalVariables::sTotalTrainsUnlocked, &PreferenceKeys::UnlockedTrains},
        {"sTrainsUnlockedString", &GlobalVariables::sTrainsUnlockedString, &PreferenceKeys::UnlockedTrainsText},
        {"sTotalCoinsAvaliable", &GlobalVariables::sTotalCoinsAvaliable, &PreferenceKeys::UnusedCoins},
        {"sTotalScoreInGame", &GlobalVariables::sTotalScoreInGame, &PreferenceKeys::LeaderboardScore},
        {"sTotalStarsGained", &GlobalVariables::sTotalStarsGained, &PreferenceKeys::TotalStars},
        {"sStarsGainedInEachLevel", &GlobalVariables::sStarsGainedInEachLevel, &PreferenceKeys::StarsInLevelPrefix},
        {"_sRatingString", &GlobalVariables::_sRatingString, &PreferenceKeys::DoneWithRating},
        {"_sRatingCancel", &GlobalVariables::_sRatingCancel, &PreferenceKeys::CancelRating},
    };
    for (const Case& c : cases) {
        // Compares addresses, not text. A holder that had its own string with the same spelling
        // would pass a comparison of values today and drift apart at the next edit of the table.
        EXPECT_EQ(c.name, c.entry) << c.holder << " is a copy of " << *c.entry;
        bool listed = false;
        // An entry counts as the same when its key points at the very characters of the constant,
        // so an entry spelled alike but stored elsewhere does not match. Once found, listed stays
        // true for the rest of the loop.
        for (const auto& e : PreferenceKeys::All()) listed = listed || e.key.data() == c.entry->data();
        EXPECT_TRUE(listed) << c.holder << " has no table entry";
    }
}

// The keys as the players' stores hold them. A change here loses stored progress: a key
// must never be renamed, retyped or given another default.
TEST(PreferenceKeys, EveryStoredKeyKeepsItsSpellingTypeAndDefault) {
    // What has to stay fixed for a key besides its spelling. The defaulted comparison covers all
    // three members, and the map comparison at the end relies on it.
    struct Stored {
        Type type;
        // True when the key is a prefix that is completed with a level number before it is stored.
        bool perLevel;
        // The number read when the store lacks the key. It is empty for String and IntArray
        // entries, which is different from a default of 0.
        std::optional<int> whenAbsent;
        bool operator==(const Stored&) const = default;
    };
    // The spellings are literals on purpose, odd ones such as "UnloackedLevelsCount" included.
    // Using the PreferenceKeys constants here would let a renamed constant change both sides at
    // once and pass. Being a sorted map, it ignores the order of the table.
    const std::map<std::string, Stored> expected = {
        {"sTotalCoinsAvaliable", {Type::Int, false, 0}},
        {"TRAINS", {Type::String, false, std::nullopt}},
        {"UnloackedLevelsCount", {Type::Int, false, 0}},
        {"StarsGainedInEachLevel", {Type::Int, true, 0}},
        {"Qovra_StarLevel", {Type::Int, true, 0}},
        {"TotalStarsGainedInAllLevels", {Type::Int, false, 0}},
        {"CurrentLevel_Playerpref", {Type::Int, false, 0}},
        {"videosWatched", {Type::Int, false, 5}},
        {"videosWatched2", {Type::Int, false, 7}},
        {"videosWatched3", {Type::Int, false, 10}},
        {"UnlockedTrainCount", {Type::Int, false, 0}},
        {"UnlockedTrainString", {Type::String, false, std::nullopt}},
        {"GameScoreforLeaderboard", {Type::Int, false, 0}},
        {"CoinsAvalaibleInGame", {Type::Int, false, 0}},
        {"OpenedLevelGate", {Type::Int, false, 0}},
        {"PendingCoinPurchase", {Type::String, false, std::nullopt}},
        {"CheckForSounds", {Type::Int, false, 0}},
        {"LanguageIndex", {Type::Int, false, 0}},
        {"Qovra_TutorialDone", {Type::Int, false, 0}},
        {"TutorialComplete", {Type::Int, false, 0}},
        {"SwitchHintShown", {Type::Int, false, 0}},
        {"DoneWithRating", {Type::Int, false, 0}},
        {"CanclRatingForCurrentGame", {Type::Int, false, 0}},
        {"RATED", {Type::Int, false, 0}},
        {"FBlike", {Type::String, false, std::nullopt}},
        {"subscribe", {Type::String, false, std::nullopt}},
        {"follow", {Type::String, false, std::nullopt}},
        {"PlayerPref", {Type::Int, false, 0}},
        {"objCollectedCount", {Type::IntArray, false, std::nullopt}},
        {"NotificationIds", {Type::String, false, std::nullopt}},
        {"player_name", {Type::String, false, std::nullopt}},
        {"login_page_authetication_type", {Type::Int, false, 0}},
        {"previous_pkg", {Type::String, false, std::nullopt}},
        {"last_download_time", {Type::String, false, std::nullopt}},
        {"CountIncreasedOnInstall", {Type::String, false, std::nullopt}},
        {"AnalyticsOff", {Type::Int, false, 0}},
    };
    std::map<std::string, Stored> actual;
    for (const auto& e : PreferenceKeys::All()) {
        const std::string key(e.key);
        // emplace keeps the first entry and reports false for a second one with the same key.
        // Without this check a duplicate would vanish in the map, and the comparison below could
        // still succeed.
        EXPECT_TRUE(actual.emplace(key, Stored{e.type, e.perLevel, e.whenAbsent}).second) << key << " is listed twice";
        EXPECT_FALSE(e.meaning.empty()) << key << " has no meaning";
        // Works in both directions: an Int entry without a default fails, and so does a String or
        // IntArray entry that has one.
        EXPECT_EQ(e.whenAbsent.has_value(), e.type == Type::Int) << key << ": only int keys read a default";
    }
    // One comparison catches a removed key, an added key and a changed type, flag or default. A
    // new key therefore has to be entered in the list above as well.
    EXPECT_EQ(actual, expected);

    // A key that starts with a per-level prefix could be read as one of that prefix's level
    // keys ("StarsGainedInEachLevel" + "12" against a key "StarsGainedInEachLevel12").
    for (const auto& prefix : PreferenceKeys::All()) {
        // Ordinary keys may begin alike: "videosWatched2" starts with "videosWatched", which is
        // harmless because no number is ever appended to that one as a level.
        if (!prefix.perLevel) continue;
        for (const auto& e : PreferenceKeys::All()) {
            // The address check skips the prefix's own entry, which would otherwise always start
            // with itself.
            if (&e != &prefix && e.key.starts_with(prefix.key)) {
                ADD_FAILURE() << e.key << " starts with the per-level prefix " << prefix.key;
            }
        }
    }
}

// Lookups take the full stored key. "StarsGainedInEachLevel12" has no entry of its own, so its
// default of 0 comes from the prefix entry, while "videosWatched2" matches an entry directly and
// gives 7.
TEST(PreferenceKeys, DefaultsOfAbsentKeys) {
    struct Case {
        std::string key;
        int whenAbsent;
    };
    const std::vector<Case> cases = {
        {"videosWatched", 5},        {"videosWatched2", 7},       {"videosWatched3", 10},
        {"sTotalCoinsAvaliable", 0}, {"StarsGainedInEachLevel12", 0}, {"Qovra_StarLevel3", 0},
        {"PlayerPref", 0},           {"UnloackedLevelsCount", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PreferenceKeys::IntWhenAbsent(c.key), c.whenAbsent) << c.key;

    // A per-level entry matches its prefix followed by a number as ForLevel writes it. "07" is
    // refused because ForLevel would write 7, and the bare prefix is refused because it names no
    // level. "videosWatched4" fails since "videosWatched" is not a per-level entry.
    EXPECT_NE(PreferenceKeys::Find("StarsGainedInEachLevel30"), nullptr);
    EXPECT_EQ(PreferenceKeys::Find("StarsGainedInEachLevel07"), nullptr) << "per-level keys have no leading zeros";
    EXPECT_EQ(PreferenceKeys::Find("StarsGainedInEachLevel"), nullptr);
    EXPECT_EQ(PreferenceKeys::Find("videosWatched4"), nullptr);
    // Asserted first because the next line dereferences the result.
    ASSERT_NE(PreferenceKeys::Find("objCollectedCount"), nullptr);
    EXPECT_EQ(PreferenceKeys::Find("objCollectedCount")->type, PreferenceKeys::Type::IntArray);
    EXPECT_EQ(PreferenceKeys::Find("TRAINS")->type, PreferenceKeys::Type::String);
}
