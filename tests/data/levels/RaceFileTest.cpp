/*
 * Puts the game's race file through the level reader and validator, first as it stands and then
 * with one edit at a time. The whole file goes through Load; the broken races start from JSON
 * parsed here and pass through ProblemsOf, which runs the reader and then the validator. The
 * distances in the edits lean on the race file's own numbers, so moving its start, finish,
 * stations or signals can change which rule an edit meets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/levels/LevelFileReader.h"
#include "data/levels/LevelValidator.h"
#include "support/DataFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRace = fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "race" / "Multiplayer_Scenes.json";

// The reader's problems end the check early, since read.level is dereferenced only once ok()
// holds. A broken form therefore hides any range problem in the same document.
tl::LevelProblems ProblemsOf(const json& document) {
    auto read = tl::LevelFileReader::FromJson(document);
    if (!read.ok()) return read.problems;
    return tl::LevelValidator::Validate(*read.level);
}

TEST(RaceFile, TheGamesRaceIsValidAndBuildsTheRaceScene) {
    const auto result = tl::LevelFileReader::Load(kRace);
    ASSERT_TRUE(result.ok()) << test_support::Describe(result.problems);
    ASSERT_TRUE(result.level->race.has_value());
    EXPECT_EQ(result.level->SceneName(), "Multiplayer_Scenes");
    EXPECT_FALSE(result.level->race->signals.empty());
}

// Each broken race is one change to the game's race, refused for its reason.
TEST(RaceFile, BrokenRacesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* field;
        const char* reason;
    };
    // Rows that append rely on the counts in the file: with one line piece the added curve is
    // line[1], and with one signal the copy is signals[1]. Three finishes meet three different
    // rules: 200 is too near the start, 1895 reaches the last stop zone and 5000 runs off the
    // line.
    const std::vector<Case> cases{
        {"no finish", [](json& d) { d["race"].erase("finishAt"); }, "race.finishAt", "missing"},
        {"unknown field", [](json& d) { d["race"]["lanes"] = 2; }, "race.lanes", "unknown field"},
        {"a curve", [](json& d) { d["line"].push_back({{"kind", "curve"}, {"radius", 400}, {"turn", 5}}); }, "line[1]",
         "a race runs on straight track"},
        {"tracks too close", [](json& d) { d["race"]["opponentLateral"] = -2; }, "race.opponentLateral", "4 m to 20 m beside"},
        {"opponent through the platform", [](json& d) { d["race"]["opponentLateral"] = 7; }, "race.opponentLateral",
         "runs through the first station's platform"},
        {"finish at the start", [](json& d) { d["race"]["finishAt"] = 200; }, "race.finishAt", "at least 100 m past the start"},
        {"finish past the stop zone", [](json& d) { d["race"]["finishAt"] = 1895; }, "race.finishAt",
         "before the last station's stop zone"},
        {"finish off the line", [](json& d) { d["race"]["finishAt"] = 5000; }, "race.finishAt", "beyond the line"},
        {"breach before alert", [](json& d) { d["race"]["signals"][0]["breachAt"] = 800; }, "race.signals[0].breachAt",
         "must be past alertAt"},
        {"breach past the finish", [](json& d) {
             // The signal moves with its breach point, both to 1700, which leaves the finish as
             // the rule to be met and not the order of the two.
             d["race"]["signals"][0]["breachAt"] = 1700;
             d["race"]["signals"][0]["at"] = 1700;
         }, "race.signals[0].breachAt", "must be before the finish"},
        {"negative wait", [](json& d) { d["race"]["signals"][0]["clearAfter"] = -1; }, "race.signals[0].clearAfter", "must not be negative"},
        {"duplicate signal", [](json& d) { d["race"]["signals"].push_back(d["race"]["signals"][0]); }, "race.signals[1].id",
         "duplicate id"},
        {"scenery on the opponent's track", [](json& d) { d["scenery"]["items"][0]["lateral"] = -8; },
         "scenery.items[0].lateral", "stands on the opponent's track"},
        {"a junction", [](json& d) {
             d["junctions"] = json::array({{{"id", "J"}, {"at", 700}, {"direction", "Right"}, {"offerAt", 600}, {"withdrawAt", 690},
                                            {"route", json::array({{{"kind", "curve"}, {"radius", 300}, {"turn", 5}}})}}});
         }, "junctions", "a race has no junctions"},
    };
    std::ifstream in(kRace);
    const json base = json::parse(in);
    // The unbroken base must give no problems, or a row could pass on a fault that was there
    // before its edit.
    ASSERT_TRUE(ProblemsOf(base).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json document = base;
        c.breakIt(document);
        const tl::LevelProblems problems = ProblemsOf(document);
        EXPECT_TRUE(test_support::HasProblem(problems, c.field, c.reason)) << test_support::Describe(problems);
    }
}

}  // namespace
