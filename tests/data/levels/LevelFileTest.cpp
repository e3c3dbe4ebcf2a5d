/*
 * Covers level files from text to verdict: syntax, form, sense, size limits and the
 * validate-levels tool. Good files are loaded from the assets and fixtures. Bad ones are mostly
 * made in memory by changing one thing in a valid fixture, then passed through ProblemsOf, which
 * runs the form check and, if that succeeds, the validator. Faults that a parsed document cannot
 * show, such as a field given twice, are made by editing the text instead and go through Parse.
 * Tests of file names, file size and folders write real files into a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "data/levels/LevelFileReader.h"
#include "data/levels/LevelValidator.h"
#include "support/DataFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tl::LevelFileReader;
using tl::LevelProblems;

const fs::path kAssetLevels = fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels";
const fs::path kFixtureLevels = fs::path(TRACKLINE_FIXTURE_DIR) / "levels";

using test_support::Describe;
using test_support::HasProblem;

// Parses directly, without the reader's checks on file name, size and duplicate fields, so that a
// test can alter the document first. Malformed or unreadable input throws, which fails the test.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// What the game would say of a document: form problems first, then sense problems.
LevelProblems ProblemsOf(const json& document) {
    // The validator needs a complete level, so it runs after a successful read and not otherwise.
    // A document with a form problem therefore never shows its sense problems, and a case meant
    // for the second group has to keep its form intact.
    auto read = LevelFileReader::FromJson(document);
    if (!read.ok()) return read.problems;
    return tl::LevelValidator::Validate(*read.level);
}

// Adds writing to the shared temporary folder, under a name of its own for these tests.
class TempFolder : public test_support::TempFolder {
public:
    TempFolder() : test_support::TempFolder("trackline-levels") {}
    fs::path Write(const std::string& name, const std::string& text) const {
        // The temporary stream is flushed and closed when this statement ends, so the returned
        // path names a finished file that can be loaded at once.
        std::ofstream(path() / name) << text;
        return path() / name;
    }
};

TEST(LevelFiles, EveryAssetLevelAndFixturePasses) {
    std::vector<fs::path> files = LevelFileReader::ListFolder(kAssetLevels);
    const auto fixtures = LevelFileReader::ListFolder(kFixtureLevels);
    // An empty or misplaced asset folder would otherwise pass, because the loop below would have
    // nothing to refuse.
    ASSERT_FALSE(files.empty()) << "no level files in " << kAssetLevels;
    // Every fixture is listed; other fixtures may join them.
    ASSERT_GE(fixtures.size(), 3u);
    files.insert(files.end(), fixtures.begin(), fixtures.end());
    for (const fs::path& file : files) {
        const auto result = LevelFileReader::Load(file);
        // EXPECT lets the loop go on, so one run shows all refused files with their problems.
        EXPECT_TRUE(result.ok()) << file << Describe(result.problems);
    }
}

TEST(LevelFiles, FirstCareerLevelHoldsWhatItPromises) {
    const auto result = LevelFileReader::Load(kAssetLevels / "Level1.json");
    ASSERT_TRUE(result.ok()) << Describe(result.problems);
    const tl::LevelFile& level = *result.level;
    EXPECT_EQ(level.SceneName(), "Level1");
    EXPECT_EQ(level.level.number, 1);
    // Three stations and two stops agree: the first station is where the train starts and does not
    // count as a stop.
    EXPECT_EQ(level.stations.size(), 3u);
    EXPECT_EQ(level.level.stops, 2);
    EXPECT_GE(level.LineLength(), 3000.0f);
    EXPECT_FALSE(level.speedLimits.empty());
    EXPECT_FALSE(level.hornZones.empty());
    EXPECT_FALSE(level.crossings.empty());
    EXPECT_FALSE(level.signals.empty());
    EXPECT_FALSE(level.scenery.items.empty());
}

// Reads one fixture that holds most kinds of entry and compares values with what the file says.
// List sizes and optional parts are asserted before they are indexed or dereferenced, so a reader
// that drops a section fails here without a crash.
TEST(LevelFiles, ReadsEveryPartOfTheFixture) {
    const auto result = LevelFileReader::Load(kFixtureLevels / "junction-signal-crossing.json");
    ASSERT_TRUE(result.ok()) << Describe(result.problems);
    const tl::LevelFile& level = *result.level;
    ASSERT_EQ(level.junctions.size(), 1u);
    const tl::LevelJunction& j = level.junctions[0];
    EXPECT_EQ(j.id, "J1");
    EXPECT_EQ(j.direction, tl::SwipeDirection::Right);
    EXPECT_FLOAT_EQ(j.offerAt, 800.0f);
    ASSERT_EQ(j.route.size(), 5u);
    EXPECT_EQ(j.route[2].kind, tl::LinePiece::Kind::Straight);
    // rejoinAt is optional, since a diverging route need not come back to the line.
    ASSERT_TRUE(j.rejoinAt.has_value());
    ASSERT_EQ(level.signals.size(), 1u);
    EXPECT_EQ(level.signals[0].kind, tl::LevelSignal::Kind::Light);
    EXPECT_EQ(level.signals[0].aspect, tl::SignalAspect::Green);  // the default
    ASSERT_TRUE(level.signals[0].release.has_value());
    EXPECT_EQ(level.signals[0].release->train, "T1");
    ASSERT_EQ(level.crossings.size(), 1u);
    EXPECT_EQ(level.crossings[0].vehicles.size(), 1u);
    EXPECT_EQ(level.crossings[0].vehicles[0].from, tl::LineSide::Left);
    EXPECT_EQ(level.scenery.theme, "hills");
    EXPECT_EQ(level.scenery.track, "ballast");  // the default
    // The starting station has no stop zone, and the validator refuses one there.
    EXPECT_FALSE(level.stations[0].stopZone.has_value());
    ASSERT_TRUE(level.stations[1].camera.has_value());
    // The sign has to survive reading, as it tells the two sides of the track apart.
    EXPECT_FLOAT_EQ(level.stations[1].camera->lateral, -14.0f);
}

// Each broken file is a small change to a valid fixture, refused for one stated reason.
struct BrokenCase {
    const char* name;
    const char* base;  // fixture file
    std::function<void(json&)> breakIt;
    // Path of the blamed field as the reader writes it: names joined by dots, list entries by
    // index from 0, as in stations[1].stopZone.
    const char* field;
    const char* reason;  // part of the reason
};

// The two bases. The straight one is short and simple and serves for general faults, while the
// other has the junction, signal, crossing and computer-driven train that their own rules need.
const char* kStraight = "straight-two-stations.json";
const char* kJunction = "junction-signal-crossing.json";

const std::vector<BrokenCase>& BrokenCases() {
    // Built once, on the first call. The form cases are refused while the document is read. The
    // sense cases read well and are refused by the validator, so their changes have to keep types
    // and field names valid.
    static const std::vector<BrokenCase> cases{
        // Form.
        {"unknown piece kind", kStraight, [](json& d) { d["line"][0]["kind"] = "spiral"; }, "line[0].kind",
         "unknown kind \"spiral\" (expected straight or curve)"},
        {"unknown scenery kind", kJunction, [](json& d) { d["scenery"]["rows"][0]["kind"] = "palm"; },
         "scenery.rows[0].kind", "unknown kind \"palm\""},
        {"unknown theme", kStraight, [](json& d) { d["scenery"]["theme"] = "moon"; }, "scenery.theme", "unknown kind \"moon\""},
        {"unknown vehicle", kJunction, [](json& d) { d["crossings"][0]["vehicles"][0]["kind"] = "rocket"; },
         "crossings[0].vehicles[0].kind", "unknown kind \"rocket\""},
        {"unknown tutorial kind", kStraight, [](json& d) { d["tutorial"] = json::parse(R"([{"at": 300, "kind": "Jump"}])"); },
         "tutorial[0].kind", "unknown kind \"Jump\""},
        {"unknown pose", kStraight, [](json& d) { d["stations"][0]["waiting"][0]["pose"] = "juggling"; },
         "stations[0].waiting[0].pose", "unknown kind \"juggling\""},
        {"unknown way of boarding", kStraight, [](json& d) { d["boarding"] = "teleport"; }, "boarding",
         "expected buttons or automatic"},
        {"unknown side", kStraight, [](json& d) { d["stations"][1]["side"] = "Up"; }, "stations[1].side",
         "expected Left or Right"},
        {"misspelt field", kStraight, [](json& d) { d["speedlimits"] = d["speedLimits"]; }, "speedlimits", "unknown field"},
        {"misspelt nested field", kStraight, [](json& d) { d["stations"][1]["stopzone"] = d["stations"][1]["stopZone"]; },
         "stations[1].stopzone", "unknown field"},
        {"missing field", kStraight, [](json& d) { d["level"].erase("_LevelSec"); }, "level._LevelSec", "missing"},
        {"missing line", kStraight, [](json& d) { d.erase("line"); }, "line", "missing"},
        {"number as text", kStraight, [](json& d) { d["startAt"] = "150"; }, "startAt",
         "expected a number, found a string"},
        {"fraction for a whole number", kStraight, [](json& d) { d["level"]["_LevelStop"] = 1.5; }, "level._LevelStop",
         "expected a whole number"},
        {"list expected", kStraight, [](json& d) { d["stations"] = json::object(); }, "stations", "expected a list"},
        {"object expected", kStraight, [](json& d) { d["speedLimits"][0] = 60; }, "speedLimits[0]", "expected an object"},
        {"unsupported format", kStraight, [](json& d) { d["format"] = 2; }, "format", "unsupported format 2"},
        // Sense.
        {"station without a stop zone", kStraight, [](json& d) { d["stations"][1].erase("stopZone"); },
         "stations[1].stopZone", "a station needs a stop zone"},
        {"first station with a stop zone", kStraight,
         [](json& d) { d["stations"][0]["stopZone"] = json::parse(R"({"from": 100, "to": 140})"); },
         "stations[0].stopZone", "the first station is where the train starts"},
        {"stop count above the stations", kStraight, [](json& d) { d["level"]["_LevelStop"] = 2; }, "level._LevelStop",
         "is 2 but the level has 1 station stop"},
        {"stop count below the stations", kStraight, [](json& d) { d["level"]["_LevelStop"] = 0; }, "level._LevelStop",
         "is 0 but the level has 1 station stop"},
        {"only one station", kStraight,
         [](json& d) {
             // Index 1 is the last station of this fixture. The stop count is lowered with it,
             // since one station and one stop would also break the rule on stop counts and blur
             // what is being tested.
             d["stations"].erase(1);
             d["level"]["_LevelStop"] = 0;
         },
         "stations", "at least one station to stop at"},
        {"stations out of driving order", kStraight, [](json& d) { d["stations"][1]["at"] = 100; }, "stations[1].at",
         "stations out of driving order"},
        {"stop marker outside the stop zone", kStraight, [](json& d) { d["stations"][1]["stopMarker"] = 1040; },
         "stations[1].stopMarker", "inside the stop zone"},
        {"road blocker inside the stop zone", kStraight, [](json& d) { d["stations"][1]["roadBlocker"] = 1000; },
         "stations[1].roadBlocker", "past the stop zone"},
        {"train starting off the platform", kStraight, [](json& d) { d["startAt"] = 600; }, "startAt",
         "first station's platform"},
        {"position beyond the line", kStraight, [](json& d) { d["speedLimits"][0]["at"] = 5000; }, "speedLimits[0].at",
         "5000 m is beyond the line, which ends at 1200 m"},
        {"position before the line", kStraight, [](json& d) { d["speedLimits"][0]["at"] = -5; }, "speedLimits[0].at",
         "before the start of the line"},
        {"stop zone beyond the line", kStraight, [](json& d) { d["stations"][1]["stopZone"]["to"] = 1300; },
         "stations[1].stopZone.to", "beyond the line"},
        {"zone across a curve", kStraight,
         [](json& d) {
             // The curve is about 209 m long (300 m radius times 40 degrees in radians), so it
             // runs from 500 m to about 709 m. The whole line comes to about 1309 m, longer than
             // the 1200 m it replaces, so the stations still fit on it.
             d["line"] = json::parse(R"([{"kind": "straight", "length": 500}, {"kind": "curve", "radius": 300, "turn": 40},
                                         {"kind": "straight", "length": 600}])");
             // Begins on the straight, 50 m before the curve, and ends about 9 m before the curve
             // does. A straight box between those two points cannot follow a bend of that size.
             d["hornZones"] = json::parse(R"([{"from": 450, "to": 700}])");
         },
         "hornZones[0]", "zone is off the track"},
        {"curve too tight", kStraight,
         [](json& d) { d["line"].push_back(json::parse(R"({"kind": "curve", "radius": 40, "turn": 10})")); }, "line[1].radius",
         "too tight"},
        {"line turning back on itself", kStraight,
         [](json& d) {
             // Two curves the same way add up: the heading is 60 degrees off after line[1] and 120
             // after line[2]. The problem is expected at the second curve, where the sum becomes
             // too large, although neither curve is sharp by itself.
             d["line"].push_back(json::parse(R"({"kind": "curve", "radius": 500, "turn": 60})"));
             d["line"].push_back(json::parse(R"({"kind": "curve", "radius": 500, "turn": 60})"));
         },
         "line[2]", "degrees away from its start direction"},
        {"scenery on the track", kJunction, [](json& d) { d["scenery"]["rows"][0]["lateral"] = 2; }, "scenery.rows[0].lateral",
         "stands on the track"},
        {"junctions out of driving order", kJunction,
         [](json& d) {
             // A copy of J1 moved to earlier positions but placed after it in the list. It is
             // offered at 500 m and J1 at 800 m, so the list no longer follows the drive. All its
             // positions move together, with rejoinAt kept 225.43 m past at, so that the order is
             // what is wrong.
             json second = d["junctions"][0];
             second["id"] = "J2";
             second["at"] = 600;
             second["offerAt"] = 500;
             second["withdrawAt"] = 590;
             second["rejoinAt"] = 825.43;
             d["junctions"].push_back(second);
         },
         "junctions[1].offerAt", "junctions out of driving order"},
        {"junction offered inside the previous junction's loop", kJunction,
         [](json& d) {
             // Offered at 1000 m, later than J1 at 800 m, so comparing the offers alone would
             // accept it. It is refused because J1's diverging route has not yet come back to the
             // line there.
             json second = d["junctions"][0];
             second["id"] = "J2";
             second["at"] = 1100;
             second["offerAt"] = 1000;
             second["withdrawAt"] = 1090;
             // The copied rejoinAt belongs to J1's position. Without it the second route counts as
             // one that does not rejoin, which is allowed.
             second.erase("rejoinAt");
             d["junctions"].push_back(second);
         },
         "junctions[1].offerAt", "junctions out of driving order"},
        {"junction thrown the wrong way", kJunction, [](json& d) { d["junctions"][0]["direction"] = "Left"; },
         "junctions[0].direction", "is Left but the diverging route leaves to the Right"},
        {"junction offer withdrawn before it is made", kJunction, [](json& d) { d["junctions"][0]["withdrawAt"] = 700; },
         "junctions[0].withdrawAt", "must be past offerAt"},
        {"diverging route that does not rejoin", kJunction, [](json& d) { d["junctions"][0]["rejoinAt"] = 1200; },
         "junctions[0].rejoinAt", "the diverging route ends"},
        {"station bypassed by a diverging route", kJunction,
         [](json& d) {
             // The three changes belong together. The longer straight carries the route past the
             // station, rejoinAt moves to where that route now ends, and the line grows to 3500 m
             // so that this point still lies on it.
             d["junctions"][0]["route"][2]["length"] = 2100;
             d["junctions"][0]["rejoinAt"] = 3125.43;
             d["line"][0]["length"] = 3500;
         },
         "stations[1].at", "would miss this station"},
        {"platform that a siding runs through", kJunction,
         [](json& d) {
             // A reference into the document, so the assignment below replaces the whole junction
             // and not a local copy.
             json& j = d["junctions"][0];
             // A turn of -6 degrees followed by 6 leaves to the left and then runs parallel to the
             // line. The offset is 2 x 300 x (1 - cos 6°), about 3.3 m, and the last 300 m of the
             // siding keep that distance, which takes them through the platform.
             j = json::parse(R"({"id": "J1", "at": 2700, "direction": "Left", "offerAt": 2600, "withdrawAt": 2695,
                                 "route": [{"kind": "curve", "radius": 300, "turn": -6}, {"kind": "curve", "radius": 300, "turn": 6},
                                           {"kind": "straight", "length": 300}]})");
         },
         "stations[1].side", "the platform stands on junction J1's diverging route"},
        {"scenery on a diverging route", kJunction,
         [](json& d) { d["scenery"]["items"] = json::parse(R"([{"kind": "house", "at": 1000, "lateral": 8}])"); },
         "scenery.items[0].lateral", "stands on junction J1's diverging route"},
        {"a row of scenery along a diverging route", kJunction,
         [](json& d) {
             // J1's route leaves to the right, so the row has to be moved to that side to meet it.
             // At 7 m it is clear of the main track, and the diverging route is what it stands on.
             d["scenery"]["rows"][0]["side"] = "Right";
             d["scenery"]["rows"][0]["lateral"] = 7;
         },
         "scenery.rows[0].lateral", "stands on junction J1's diverging route"},
        {"light signal without a release zone", kJunction, [](json& d) { d["signals"][0].erase("release"); },
         "signals[0].release", "turns green only when a computer-driven train passes"},
        {"release zone off the train's path", kJunction, [](json& d) { d["signals"][0]["release"]["at"] = 1900; },
         "signals[0].release", "zone is off the track of train T1 by 50 m"},
        {"release by an unknown train", kJunction, [](json& d) { d["signals"][0]["release"]["train"] = "T9"; },
         "signals[0].release.train", "no computer-driven train is called T9"},
        {"release train starting too late", kJunction, [](json& d) { d["aiTrains"][0]["startAt"] = 1900; },
         "signals[0].release.train", "after the player's train has passed the signal"},
        {"shuttle with a start zone", kJunction, [](json& d) { d["aiTrains"][0]["shuttle"] = true; },
         "aiTrains[0].startAt", "a shuttle runs from the start and needs no start zone"},
        {"alert after the signal", kJunction, [](json& d) { d["signals"][0]["alertAt"] = 1797; }, "signals[0].alertAt",
         "the alert zone must come before"},
        {"gate closing after the crossing", kJunction, [](json& d) { d["crossings"][0]["gateCloseAt"] = 2400; },
         "crossings[0].gateCloseAt", "before the train reaches the crossing"},
        {"vehicles without a start zone", kJunction, [](json& d) { d["crossings"][0].erase("vehiclesStartAt"); },
         "crossings[0].vehiclesStartAt", "missing"},
        {"semaphore with an alert zone", kStraight,
         [](json& d) { d["signals"] = json::parse(R"([{"id": "M1", "kind": "semaphore", "at": 700, "alertAt": 600}])"); },
         "signals[0].alertAt", "unknown field"},
        {"light signal without an alert zone", kJunction, [](json& d) { d["signals"][0].erase("alertAt"); },
         "signals[0].alertAt", "missing"},
        {"duplicate signal", kJunction, [](json& d) { d["signals"].push_back(d["signals"][0]); }, "signals[1].id",
         "already called S1"},
        {"camera zone without a point", kStraight,
         [](json& d) { d["cameras"] = json::parse(R"([{"from": 300, "to": 400, "mode": "OnPlaceView"}])"); }, "cameras[0].point",
         "needs a point"},
        {"unknown figure", kStraight, [](json& d) { d["stations"][0]["waiting"][0]["figure"] = 99; },
         "stations[0].waiting[0].figure", "unknown figure 99"},
    };
    return cases;
}

TEST(LevelFiles, BrokenFilesAreRefusedWithTheirReason) {
    for (const BrokenCase& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        json document = ReadJson(kFixtureLevels / c.base);
        // Guards the meaning of the case: if the base had a problem already, the one found below
        // might not come from the change.
        ASSERT_TRUE(ProblemsOf(document).empty()) << "the base fixture itself is broken";
        c.breakIt(document);
        const LevelProblems problems = ProblemsOf(document);
        // Looks for the expected problem among those reported and does not require it to be the
        // only one, because one change can break several rules.
        EXPECT_TRUE(HasProblem(problems, c.field, c.reason)) << "expected " << c.field << ": ..." << c.reason << "..., got" << Describe(problems);
    }
}

// The three faults lie in separate parts and are all faults of form: text for a number, a missing
// field and an unknown name. A sense fault added here would not be reported, since the validator
// does not run after a failed read.
TEST(LevelFiles, EveryProblemOfAFileIsReportedAtOnce) {
    json document = ReadJson(kFixtureLevels / kStraight);
    document["startAt"] = "far";
    document["level"].erase("_LevelNo");
    document["scenery"]["theme"] = "moon";
    const LevelProblems problems = ProblemsOf(document);
    // The exact count also shows that one fault does not cause follow-on problems elsewhere.
    EXPECT_EQ(problems.size(), 3u) << Describe(problems);
}

TEST(LevelFiles, DamagedTextNamesTheLineAndColumn) {
    const auto result = LevelFileReader::Parse("{\n  \"format\": 1,\n  \"level\": {\n}}}");
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.problems.size(), 1u);
    // "$" stands for the document as a whole, used where no single field can be blamed.
    EXPECT_EQ(result.problems[0].field, "$");
    EXPECT_NE(result.problems[0].reason.find("not valid JSON at line 4"), std::string::npos) << result.problems[0].reason;
}

// Well-formed JSON of the wrong shape: the text parses, and the refusal comes from the form check.
TEST(LevelFiles, TheWholeDocumentMustBeAnObject) {
    const auto result = LevelFileReader::Parse("[1, 2]");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.problems[0].field, "$");
    EXPECT_EQ(result.problems[0].reason, "expected an object, found a list");
}

// Text that parses, but not as anyone meant: a field given twice (the parser would keep the
// last copy), a number no double holds (the parser would stop the game).
TEST(LevelFiles, DuplicateFieldsAndHugeNumbersAreRefusedByName) {
    // Edited as text because a parsed object holds one value per name, so a duplicate would be
    // lost before it could be tested.
    const std::string text = test_support::ReadText(kFixtureLevels / kStraight);
    // A double ends near 1.8e308, so 1e400 and -1e999 cannot be held. In the speed limit the
    // second "at" is in a list entry, which shows that the path keeps the index. The last row
    // removes a brace, and plain syntax damage still has to be reported with its line.
    const std::vector<test_support::TextEdit> cases{
        {"\"startAt\": 150,", "\"startAt\": 150, \"startAt\": 160,", "startAt", "duplicate field"},
        {"\"_LevelSec\": 180,", "\"_LevelSec\": 180, \"_LevelSec\": 240,", "level._LevelSec", "duplicate field"},
        {"{ \"at\": 900, \"limit\": 30 }", "{ \"at\": 900, \"limit\": 30, \"at\": 950 }", "speedLimits[1].at", "duplicate field"},
        {"\"startAt\": 150,", "\"startAt\": 1e400,", "startAt", "number out of range"},
        {"\"stopZone\": { \"from\": 990,", "\"stopZone\": { \"from\": -1e999,", "stations[1].stopZone.from", "number out of range"},
        {"{ \"at\": 150, \"figure\": 1 }", "{ \"at\": 150, \"figure\": 1", "$", "not valid JSON at line 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replace);
        const auto result = LevelFileReader::Parse(test_support::Edited(text, c.find, c.replace));
        ASSERT_FALSE(result.ok());
        // Exactly one problem: after such a fault the document is not examined further for form or
        // sense.
        ASSERT_EQ(result.problems.size(), 1u) << Describe(result.problems);
        EXPECT_EQ(result.problems[0].field, c.field);
        EXPECT_NE(result.problems[0].reason.find(c.reason), std::string::npos) << result.problems[0].reason;
    }
    // Every field given twice is named, not only the first.
    const auto result = LevelFileReader::Parse(test_support::Edited(text, "\"format\": 1,", "\"format\": 1, \"format\": 1, \"name\": \"a\","));
    // The edit repeats format directly and puts a name in front of the one the fixture already
    // has. The two problems are expected in the order in which the fields occur.
    ASSERT_EQ(result.problems.size(), 2u) << Describe(result.problems);
    EXPECT_EQ(result.problems[0], (tl::LevelProblem{"format", "duplicate field"}));
    EXPECT_EQ(result.problems[1], (tl::LevelProblem{"name", "duplicate field"}));
}

// The largest level the validator admits builds quickly and draws in time; one more of
// anything is refused, naming the list and the limit.
TEST(LevelFiles, TheLargestAllowedLevelPassesAndOneMoreOfAnythingIsRefused) {
    const fs::path largest = fs::path(TRACKLINE_FIXTURE_DIR) / "levels-limits" / "largest.json";
    const auto result = LevelFileReader::Load(largest);
    ASSERT_TRUE(result.ok()) << Describe(result.problems);
    // Shows that the fixture really is at the limit, more than 5999 m long. The first case below
    // depends on it: adding 1 m to, say, 5999.5 m gives 6000.5 m, which is over.
    EXPECT_GT(result.level->LineLength(), tl::LevelValidator::kMaxLineLength - 1.0f);

    // Makes a change that repeats the last entry of a list. The name is captured as a pointer,
    // which is fine for the string literals passed here. A copied entry can break other rules too,
    // such as unique ids, so the loop looks for the limit among the problems.
    auto oneMore = [](const char* list) {
        return [list](json& d) {
            // "rows" is the one name passed that is not at the top level of the document, so it
            // falls through to the scenery.
            json& l = d.contains(list) ? d[list] : d["scenery"]["rows"];
            l.push_back(l.back());
        };
    };
    struct Case {
        const char* name;
        // Takes one list, or the line's length, just over its limit.
        std::function<void(json&)> growIt;
        const char* field;
        const char* reason;
    };
    // The counts in the reasons are the limit and one more, so the fixture has to be full in these
    // lists. The extra piece of line is 1 mm long in order to raise the count to 201 and hardly
    // the length. The scenery limit is a total: one house makes 601, and a closer spacing exceeds
    // it without any new entry.
    const std::vector<Case> cases{
        {"a longer line", [](json& d) { d["line"][0]["length"] = d["line"][0]["length"].get<double>() + 1.0; }, "line",
         "long; at most 6000 m"},
        {"one more piece", [](json& d) { d["line"].push_back(json::parse(R"({"kind": "straight", "length": 0.001})")); }, "line",
         "has 201 entries; at most 200"},
        {"one more station", oneMore("stations"), "stations", "has 9 entries; at most 8"},
        {"one more passenger", [](json& d) { d["stations"][3]["waiting"].push_back(d["stations"][3]["waiting"][0]); },
         "stations[3].waiting", "has 11 entries; at most 10"},
        {"one more leaving", oneMore("leaving"), "leaving", "has 11 entries; at most 10"},
        {"one more junction", oneMore("junctions"), "junctions", "has 9 entries; at most 8"},
        {"one more piece of route", [](json& d) { d["junctions"][0]["route"].push_back(d["junctions"][0]["route"].back()); },
         "junctions[0].route", "has 21 entries; at most 20"},
        {"one more speed limit", oneMore("speedLimits"), "speedLimits", "has 41 entries; at most 40"},
        {"one more horn zone", oneMore("hornZones"), "hornZones", "has 17 entries; at most 16"},
        {"one more camera", oneMore("cameras"), "cameras", "has 17 entries; at most 16"},
        {"one more tunnel", oneMore("tunnels"), "tunnels", "has 17 entries; at most 16"},
        {"one more weather", oneMore("weather"), "weather", "has 17 entries; at most 16"},
        {"one more tutorial zone", oneMore("tutorial"), "tutorial", "has 17 entries; at most 16"},
        {"one more crossing", oneMore("crossings"), "crossings", "has 9 entries; at most 8"},
        {"one more vehicle", [](json& d) { d["crossings"][2]["vehicles"].push_back(d["crossings"][2]["vehicles"][0]); },
         "crossings[2].vehicles", "has 6 entries; at most 5"},
        {"one more pedestrian", [](json& d) { d["crossings"][2]["pedestrians"].push_back(d["crossings"][2]["pedestrians"][0]); },
         "crossings[2].pedestrians", "has 6 entries; at most 5"},
        {"one more signal", oneMore("signals"), "signals", "has 13 entries; at most 12"},
        {"one more train", oneMore("aiTrains"), "aiTrains", "has 5 entries; at most 4"},
        {"one more waypoint", [](json& d) { d["aiTrains"][1]["waypoints"].push_back(d["aiTrains"][1]["waypoints"][0]); },
         "aiTrains[1].waypoints", "has 21 entries; at most 20"},
        {"one more opening view", oneMore("intro"), "intro", "has 11 entries; at most 10"},
        {"one more row", oneMore("rows"), "scenery.rows", "has 41 entries; at most 40"},
        {"one more scenery item", [](json& d) { d["scenery"]["items"] = json::parse(R"([{"kind": "house", "at": 500, "lateral": 40}])"); },
         "scenery", "places 601 things (items and every item of every row); at most 600"},
        {"a denser row", [](json& d) { d["scenery"]["rows"][0]["spacing"] = 100; }, "scenery", "at most 600"},
    };
    // The reason for the longer line spells out 6000 m, so a changed constant should fail here
    // with a clear message first.
    ASSERT_EQ(tl::LevelValidator::kMaxLineLength, 6000.0f) << "the cases below follow the limits";
    // Parsed once and copied for each case, which keeps the additions from piling up.
    const json base = ReadJson(largest);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json document = base;
        c.growIt(document);
        const LevelProblems problems = ProblemsOf(document);
        EXPECT_TRUE(HasProblem(problems, c.field, c.reason)) << "expected " << c.field << ": ..." << c.reason << "..., got" << Describe(problems);
    }
}

TEST(LevelFiles, AFileFarLargerThanAnyLevelIsNotRead) {
    TempFolder folder;
    // One byte over the limit, and all of it spaces. Such text is not valid JSON either, so the
    // reason checked below shows that the size is tested before the text is parsed.
    const auto result = LevelFileReader::Load(folder.Write("Level5.json", std::string(tl::LevelValidator::kMaxFileBytes + 1, ' ')));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.problems[0].field, "$");
    EXPECT_NE(result.problems[0].reason.find("the file is too large"), std::string::npos) << result.problems[0].reason;
}

// The fixture holds level 901. The same text is refused as Level7.json, accepted as Level901.json,
// and accepted under a name that does not follow the pattern, where there is no number to compare.
// The name with 23 digits fits no ordinary integer and has to be refused like any other mismatch,
// not crash the reader.
TEST(LevelFiles, AFileNamedAfterALevelMustHoldThatLevel) {
    TempFolder folder;
    std::ifstream in(kFixtureLevels / kStraight);
    std::stringstream text;
    text << in.rdbuf();
    const auto wrong = LevelFileReader::Load(folder.Write("Level7.json", text.str()));
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.problems[0].field, "level._LevelNo");
    EXPECT_EQ(wrong.problems[0].reason, "is 901 but the file is named Level7.json");
    EXPECT_TRUE(LevelFileReader::Load(folder.Write("Level901.json", text.str())).ok());
    EXPECT_FALSE(LevelFileReader::Load(folder.Write("Level99999999999999999999999.json", text.str())).ok());
    EXPECT_TRUE(LevelFileReader::Load(folder.Write("my-test-level.json", text.str())).ok());
}

TEST(LevelFiles, AMissingFileIsRefused) {
    // The result names the failure to read the file, not a syntax error from parsing empty text.
    const auto result = LevelFileReader::Load("/nonexistent/Level3.json");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.problems[0].field, "$");
    EXPECT_NE(result.problems[0].reason.find("cannot be read"), std::string::npos);
}

TEST(LevelFiles, ProblemsPrintAsFileFieldReason) {
    // The file name is passed in at printing time, because a problem itself holds just the field
    // and the reason. The tool's output tests below rely on this layout.
    const tl::LevelProblem p{"stations[1].stopZone", "a station needs a stop zone"};
    EXPECT_EQ(p.Format("Level3.json"), "Level3.json: stations[1].stopZone: a station needs a stop zone");
}

TEST(ValidateLevelsTool, ReportsEachRefusedFileAndFailsWhenAnyIs) {
    TempFolder folder;
    std::ifstream in(kFixtureLevels / kStraight);
    std::stringstream text;
    text << in.rdbuf();
    // A separate document, so the text itself stays good and can be written as the valid file.
    json broken = json::parse(text.str());
    broken["stations"][1].erase("stopZone");
    folder.Write("good.json", text.str());
    // The path is kept because the report begins with it in full.
    const fs::path bad = folder.Write("bad.json", broken.dump(2));
    // Not a .json file, so it should be passed over: the summary below counts two files, not
    // three.
    folder.Write("notes.txt", "not a level");

    std::ostringstream out, err;
    EXPECT_EQ(LevelFileReader::ValidatePaths({folder.path().string()}, out, err), 1);
    // Compares the whole output. The good file must leave no line, since problems go to out and
    // the summary goes to err.
    EXPECT_EQ(out.str(), bad.string() + ": stations[1].stopZone: a station needs a stop zone\n");
    EXPECT_EQ(err.str(), "2 level files checked, 1 refused\n");
}

TEST(ValidateLevelsTool, PassesValidFilesAndNamesMissingOnes) {
    // Two folders in one call, and nothing in out when all files pass.
    std::ostringstream out, err;
    EXPECT_EQ(LevelFileReader::ValidatePaths({kAssetLevels.string(), kFixtureLevels.string()}, out, err), 0);
    EXPECT_EQ(out.str(), "");

    // Fresh streams, so that the text of the earlier run is not mixed into the comparison.
    std::ostringstream out2, err2;
    // A path that does not exist counts as a failure and is reported in the same layout, with "$"
    // as its field.
    EXPECT_EQ(LevelFileReader::ValidatePaths({"/nonexistent/levels"}, out2, err2), 1);
    EXPECT_EQ(out2.str(), "/nonexistent/levels: $: no such file or folder\n");

    TempFolder empty;
    std::ostringstream out3, err3;
    // A folder without level files gives 2, distinct from 1 for a refusal, so a script that points
    // at the wrong folder does not take it for a pass.
    EXPECT_EQ(LevelFileReader::ValidatePaths({empty.path().string()}, out3, err3), 2);
}

}  // namespace
