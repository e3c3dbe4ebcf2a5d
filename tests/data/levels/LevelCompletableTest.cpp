// A career level must be one that every train a player can own can finish with three stars:
// each fixture under levels-completable breaks one such rule of an otherwise good level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/TrainTest.h"
#include "data/levels/DrivingEstimate.h"
#include "data/levels/LevelFileReader.h"
#include "data/levels/LevelValidator.h"
#include "data/trains/TrainDescription.h"
#include "scenes/trains/TrainTemplates.h"
#include "support/DataFiles.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using tl::LevelFile;
using tl::LevelFileReader;
using tl::LevelValidator;

const fs::path kFixtures = fs::path(TRACKLINE_FIXTURE_DIR) / "levels-completable";

// A fixture that fails to load is recorded as a failure, and an empty level is returned so the
// caller can go on. EXPECT is used because ASSERT cannot return from a function with a result.
LevelFile Fixture(const std::string& name) {
    const LevelFileReader::Result r = LevelFileReader::Load(kFixtures / name);
    EXPECT_TRUE(r.ok()) << name << test_support::Describe(r.problems);
    return r.ok() ? *r.level : LevelFile{};
}

TEST(LevelCompletable, TheOfferedTrainsAreTheFiveAPlayerCanOwn) {
    const auto& trains = LevelValidator::OfferedTrains();
    ASSERT_EQ(trains.size(), 5u);
    // The order counts as well as the names: index 0 has to be Train_1 and index 4 Train_5.
    for (std::size_t i = 0; i < trains.size(); ++i) EXPECT_EQ(trains[i].name, "Train_" + std::to_string(i + 1));
}

TEST(LevelCompletable, AGoodLevelAndTheGamesOwnLevelsPass) {
    // Comparing the description with its text for an empty list, instead of testing for emptiness,
    // makes a failure print the problems themselves.
    EXPECT_EQ(test_support::Describe(LevelValidator::CheckCompletable(Fixture("completable.json"), LevelValidator::OfferedTrains())),
              " (none)");
    for (const fs::path& file : LevelFileReader::ListFolder(fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels")) {
        SCOPED_TRACE(file.string());
        const LevelFileReader::Result r = LevelFileReader::Load(file);
        ASSERT_TRUE(r.ok()) << test_support::Describe(r.problems);
        EXPECT_EQ(test_support::Describe(LevelValidator::CheckCompletable(*r.level, LevelValidator::OfferedTrains())), " (none)");
    }
}

TEST(LevelCompletable, EachBrokenRuleIsRefusedWithItsFieldAndReason) {
    struct Case {
        const char* file;
        const char* field;
        const char* reason;
    };
    // The numbers in the reasons come from the fixtures. In short-platform.json the 40 m stop zone
    // and the 50 m of platform behind it make 90 m, still less than the 103.2 m of Train_5.
    const Case cases[] = {
        {"short-platform.json", "stations[1].stopZone",
         "is 40 m long, shorter than Train_5 (103.2 m), and leaves 50 m of platform behind its start"},
        {"tight-allowance.json", "level._LevelSec", "is 110 s, but careful driving with Train_5 takes about"},
        {"late-junction.json", "junctions[0].offerAt", "the switch is offered for 35 m, 1.8 s at the line's speed (80)"},
        {"blocked-release.json", "signals[0].release",
         "train T1 crosses the line at 1250 m, where the player's train slows and waits for the signal"},
        {"unearned-stars.json", "level._LevelMinRewards", "three stars need 900 experience points, but careful driving with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const tl::LevelProblems problems = LevelValidator::CheckCompletable(Fixture(c.file), LevelValidator::OfferedTrains());
        // Exactly one problem: a fixture that broke a second rule would no longer show which rule
        // caught it.
        ASSERT_EQ(problems.size(), 1u) << test_support::Describe(problems);
        EXPECT_TRUE(test_support::HasProblem(problems, c.field, c.reason)) << test_support::Describe(problems);
    }
}

// validate-levels holds career levels to the rules; a test level of another number is free of
// them, as the game's test and demonstration levels are.
TEST(LevelCompletable, TheToolHoldsOnlyCareerLevelsToThem) {
    test_support::TempFolder folder("trackline-completable");
    std::string text = test_support::ReadText(kFixtures / "tight-allowance.json");
    const std::string career = "\"_LevelNo\": 3";
    // The text is searched for this exact spelling, spaces included. If the fixture were
    // reformatted, the replace further down would have no valid position to work on.
    ASSERT_NE(text.find(career), std::string::npos);
    std::ostringstream out, err;
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // ValidatePaths reads it.
    std::ofstream(folder / "tight.json") << text;
    EXPECT_EQ(LevelFileReader::ValidatePaths({(folder.path() / "tight.json").string()}, out, err), 1);
    EXPECT_NE(out.str().find("level._LevelSec: is 110 s"), std::string::npos) << out.str();

    // The level number is the one thing changed. The same 110 s allowance that was refused with
    // exit code 1 now passes with 0.
    text.replace(text.find(career), career.size(), "\"_LevelNo\": 950");
    std::ofstream(folder / "test-level.json") << text;
    std::ostringstream out2, err2;
    EXPECT_EQ(LevelFileReader::ValidatePaths({(folder.path() / "test-level.json").string()}, out2, err2), 0) << out2.str();
}

// The braking curve the autopilot and the estimates use is the game's own: from top speed it
// stops each train where the game's train test does.
class TrainFiguresTest : public EngineTest {};

// Runs the game's train test, reads the stopping distance from each line it prints and compares it
// with the distance computed from the train's description.
TEST_F(TrainFiguresTest, TheBrakingCurveStopsEachTrainWhereTheGameDoes) {
    RegisterTrainTemplates(TRACKLINE_SOURCE_DIR "/assets/trains");
    std::ostringstream lines;
    ASSERT_EQ(RunTrainTest(lines), 0) << lines.str();
    std::istringstream in(lines.str());
    std::string line;
    int train = 0;
    while (std::getline(in, line)) {
        SCOPED_TRACE(line);
        const auto stops = line.find("stops in ");
        ASSERT_NE(stops, std::string::npos);
        // Skips the nine characters of "stops in "; stof then reads the number and ignores what
        // follows it.
        const float measured = std::stof(line.substr(stops + 9));
        // Lines are matched to trains by position, so the test has to print them in the order of
        // the train indices, starting at 0.
        const tl::TrainFigures f = tl::TrainFigures::From(TrainDescriptionOf(train++));
        // The top speed is converted to metres per second first. The tolerance is 2% of the
        // measured distance: 10 m for a stop of 500 m.
        EXPECT_NEAR(f.BrakingDistance(tl::MetresPerSecond(f.topSpeed), 0.05f), measured, measured * 0.02f);

    }
    // Without this count an empty output would pass, since the loop would never run.
    EXPECT_EQ(train, 5);
}

}  // namespace
