/*
 * Checks that the core statics can be read and written through the Inspector by string path. The
 * GlobalFields table drives most of it: a row names a GlobalVariables field and its Kind, and the
 * Kind decides which JSON values a write must accept and which it must refuse. The fixture
 * registers the paths and saves the writable values before a test, then writes them back
 * afterwards, so a test may change the statics freely. The last test compares the paths with the
 * C++ variables themselves, since a path could round-trip perfectly and still be bound to the
 * wrong one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/CoreInspectorPaths.h"
#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "platform/scene/Inspector.h"

namespace {

using nlohmann::json;
using tl::Inspector;

// Key: a preference key name, read-only; the path answers the stored key's exact spelling.
enum class Kind { Int, Bool, Text, Enum, Key };

// Rows of the other kinds give only a name and a kind, which leaves key null, so key may be read
// only after checking for Kind::Key.
struct Field {
    const char* name;
    Kind kind;
    const char* key = nullptr;  // Kind::Key: the key the path answers
};

// Every GlobalVariables field the automation driver must reach.
const std::vector<Field>& GlobalFields() {
    // Built once on the first call, so the returned reference stays valid. The path test compares
    // this table with the registered paths for equality, so a field added to or dropped from the
    // registration needs the same change here.
    static const std::vector<Field> fields = {
        {"mGameState", Kind::Enum}, {"mCurrentScene", Kind::Enum}, {"mCameraMode", Kind::Enum},
        {"mInsTrigger", Kind::Enum}, {"mInsState", Kind::Enum}, {"mInsSubState", Kind::Enum},
        {"sSceneToBeLoaded", Kind::Text}, {"sSoundsString", Kind::Key, "CheckForSounds"},
        {"iVisibleLayer", Kind::Int}, {"iInvisibleLayer", Kind::Int},
        {"sTotalUnlockedLevels", Kind::Key, "UnloackedLevelsCount"}, {"iNextLevelToUnlock", Kind::Int},
        {"iCurrentLevel", Kind::Int}, {"iTotalLevels", Kind::Int},
        {"sTotalTrainsUnlocked", Kind::Key, "UnlockedTrainCount"},
        {"sTrainsUnlockedString", Kind::Key, "UnlockedTrainString"},
        {"iTotalTrainsAvalaiable", Kind::Int}, {"i_CurrentTrainSelected", Kind::Int},
        {"i_CurrentTrainOppSelected", Kind::Int}, {"iMenuEnableIndex", Kind::Int},
        {"isMultiPlayerMode", Kind::Bool}, {"isEndlessMode", Kind::Bool},
        {"isSinglePlayerMode", Kind::Bool}, {"isBackNavigation", Kind::Bool},
        {"LevelFailCoinsForVideo", Kind::Bool}, {"sTotalCoinsAvaliable", Kind::Key, "CoinsAvalaibleInGame"},
        {"sTotalScoreInGame", Kind::Key, "GameScoreforLeaderboard"},
        {"sTotalStarsGained", Kind::Key, "TotalStarsGainedInAllLevels"},
        {"sStarsGainedInEachLevel", Kind::Key, "StarsGainedInEachLevel"}, {"loadScene", Kind::Text},
        {"iRequiredCoinsForLevel6", Kind::Int}, {"iRequiredCoinsForLevel11", Kind::Int},
        {"iRequiredCoinsForLevel16", Kind::Int}, {"iRequiredCoinsForLevel21", Kind::Int},
        {"iRequiredCoinsForLevel26", Kind::Int}, {"iRequiredCoinsForLevel31", Kind::Int},
        {"iRequiredCoinsForLevel36", Kind::Int}, {"iRequiredCoinsForLevel41", Kind::Int},
        {"iRequiredCoinsForLevel46", Kind::Int}, {"iRequiredStarsForLevel6", Kind::Int},
        {"iRequiredStarsForLevel11", Kind::Int}, {"iRequiredStarsForLevel16", Kind::Int},
        {"iRequiredStarsForLevel21", Kind::Int}, {"iRequiredStarsForLevel26", Kind::Int},
        {"iRequiredStarsForLevel31", Kind::Int}, {"iRequiredStarsForLevel36", Kind::Int},
        {"iRequiredStarsForLevel41", Kind::Int}, {"iRequiredStarsForLevel46", Kind::Int},
        {"_sRatingString", Kind::Key, "DoneWithRating"},
        {"_sRatingCancel", Kind::Key, "CanclRatingForCurrentGame"},
    };
    return fields;
}

std::string PathOf(const Field& f) { return std::string("GlobalVariables.") + f.name; }

// Snapshots every writable core path and puts it back afterwards, since the statics are
// shared by the whole test process.
class CoreInspectorPathsTest : public ::testing::Test {
protected:
    // Registration has to come first, because the listing and the reads below work on registered
    // paths.
    void SetUp() override {
        RegisterCoreInspectorPaths();
        std::vector<std::string> paths = Inspector::Paths("GlobalVariables.");
        // The prefix query above answers only GlobalVariables paths, so the GameStates ones are
        // added by hand.
        for (const char* p : {"GameStates.currentState", "GameStates.previousState",
                              "GameStates.SetToCurrentState"}) {
            paths.emplace_back(p);
        }
        for (const auto& path : paths) {
            auto r = Inspector::Get(path);
            // Read-only paths (the key names) refuse even their own value and need no restoring.
            if (r.ok && Inspector::Set(path, r.value).ok) saved_[path] = r.value;
        }
    }
    // EXPECT rather than ASSERT, so one failed restore does not keep the remaining values from
    // being put back. The map walks its paths in byte order, which writes SetToCurrentState before
    // currentState and previousState; whatever that write does to those two is then overwritten by
    // their own saved values.
    void TearDown() override {
        for (const auto& [path, value] : saved_) {
            EXPECT_TRUE(Inspector::Set(path, value).ok) << "could not restore " << path;
        }
    }

private:
    // Path to the value read in SetUp, holding only paths that accepted a write. GoogleTest builds
    // a new fixture object for each test, so it starts empty.
    std::map<std::string, json> saved_;
};

}  // namespace

TEST_F(CoreInspectorPathsTest, EveryFieldHasExactlyOnePathAndRegisteringAgainChangesNothing) {
    std::vector<std::string> expected;
    for (const Field& f : GlobalFields()) expected.push_back(PathOf(f));
    // The comparison below is element by element, so Inspector::Paths has to answer in ascending
    // order, with no path missing, extra or doubled.
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(Inspector::Paths("GlobalVariables."), expected);
    // SetUp has already registered once, so this call is a repeat; a registration that appended
    // blindly would show up as doubled paths in the next comparison.
    RegisterCoreInspectorPaths();
    EXPECT_EQ(Inspector::Paths("GlobalVariables."), expected);
    for (const char* p : {"GameStates.currentState", "GameStates.previousState",
                          "GameStates.SetToCurrentState", "GameStates._currentState",
                          "GameStates.States"}) {
        EXPECT_TRUE(Inspector::Has(p)) << p;
    }
}

TEST_F(CoreInspectorPathsTest, EveryFieldRoundTripsAndRefusesWrongTypes) {
    for (const Field& f : GlobalFields()) {
        const std::string path = PathOf(f);
        SCOPED_TRACE(path);
        auto before = Inspector::Get(path);
        ASSERT_TRUE(before.ok) << before.error;

        std::vector<json> good, bad;
        switch (f.kind) {
            case Kind::Key:
                // Inside a switch, continue moves on to the next field of the outer loop, so the
                // checks after the switch are skipped for key names.
                continue;  // read-only, below
            case Kind::Int:
                ASSERT_TRUE(before.value.is_number_integer());
                // 3.0 is accepted because it is a whole number, and it compares equal to the
                // stored 3 since nlohmann::json compares numbers by value across integer and
                // float. The refused 1.5 would lose its fraction, and 1e12 does not fit a 32-bit
                // int.
                good = {4242, -7, 3.0};
                bad = {"12", true, 1.5, 1e12, nullptr};
                break;
            case Kind::Bool:
                ASSERT_TRUE(before.value.is_boolean());
                // The flipped value goes first and the original second, so both true and false are
                // written whatever the field held before.
                good = {!before.value.get<bool>(), before.value.get<bool>()};
                bad = {1, "true", nullptr};
                break;
            case Kind::Text:
                ASSERT_TRUE(before.value.is_string());
                good = {"probe", ""};
                bad = {5, false, nullptr};
                break;
            case Kind::Enum:
                // Enumerations answer by name; every one held here has a value numbered 1.
                ASSERT_TRUE(before.value.is_string());
                // The number 1 comes back as a name this table does not know, so the loop below
                // only checks that the answer is a string. The original name is written next and
                // must come back exactly.
                good = {1, before.value};
                bad = {"NotAValue", 99, -1, 1.5, true, nullptr};
                break;
        }
        for (const json& v : good) {
            auto set = Inspector::Set(path, v);
            ASSERT_TRUE(set.ok) << v << ": " << set.error;
            auto got = Inspector::Get(path);
            ASSERT_TRUE(got.ok);
            if (f.kind == Kind::Enum) {
                EXPECT_TRUE(got.value.is_string()) << got.value;
                if (v.is_string()) {
                    EXPECT_EQ(got.value, v);
                }
            } else {
                EXPECT_EQ(got.value, v);
            }
        }
        // Holds the last accepted value. Each refused write is compared with it, which catches a
        // setter that stores first and validates afterwards.
        auto settled = Inspector::Get(path).value;
        for (const json& v : bad) {
            auto set = Inspector::Set(path, v);
            EXPECT_FALSE(set.ok) << v << " was accepted";
            EXPECT_FALSE(set.error.empty());
            EXPECT_EQ(Inspector::Get(path).value, settled) << "a refused value changed " << path;
        }
    }
}

// Even the key's own spelling, json(f.key), must be refused. SetUp relies on that: its write of
// the value just read fails for these paths, which keeps them out of the saved values.
TEST_F(CoreInspectorPathsTest, KeyNamesAnswerTheirStoredKeyAndRefuseEveryWrite) {
    for (const Field& f : GlobalFields()) {
        if (f.kind != Kind::Key) continue;
        const std::string path = PathOf(f);
        SCOPED_TRACE(path);
        EXPECT_EQ(Inspector::Get(path).value, f.key);
        for (const json& v : {json("probe"), json(""), json(f.key), json(5), json(nullptr)}) {
            auto set = Inspector::Set(path, v);
            EXPECT_FALSE(set.ok) << v << " was accepted";
            EXPECT_FALSE(set.error.empty());
        }
        EXPECT_EQ(Inspector::Get(path).value, f.key);
    }
}

TEST_F(CoreInspectorPathsTest, PathsReachTheRealStatics) {
    ASSERT_TRUE(Inspector::Set("GlobalVariables.mGameState", "Pause").ok);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
    // Numbers work as well as names: 4 is GamePlay, counting InitialDelay as 0.
    ASSERT_TRUE(Inspector::Set("GlobalVariables.mGameState", 4).ok);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_EQ(Inspector::Get("GlobalVariables.mGameState").value, "GamePlay");

    ASSERT_TRUE(Inspector::Set("GlobalVariables.iCurrentLevel", 12).ok);
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 12);
    ASSERT_TRUE(Inspector::Set("GlobalVariables.sSceneToBeLoaded", "Level12").ok);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Level12");
    // The opposite direction: the static is changed directly and the path has to show it, so a
    // registration that kept a copy would fail here.
    GlobalVariables::isEndlessMode = true;
    EXPECT_EQ(Inspector::Get("GlobalVariables.isEndlessMode").value, true);

    ASSERT_TRUE(Inspector::Set("GameStates.currentState", "STORE_PAGE").ok);
    EXPECT_EQ(GameStates::currentState, GAME_STATE::STORE_PAGE);
    // These two paths stand for the current handler and the handler map. JSON cannot carry a
    // callable, so they can be looked up but not written.
    EXPECT_FALSE(Inspector::Set("GameStates._currentState", true).ok);
    EXPECT_FALSE(Inspector::Set("GameStates.States", json::array()).ok);
}
