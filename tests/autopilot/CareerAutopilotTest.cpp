// The career played by the autopilot's program, headless, with the levels it finds in the
// game's level folder: a careful driver earns three stars within the time allowance on every
// level with every train a player can own, and a careless one (full throttle, no horn, no
// signals) loses a star or fails on every level from the third on.
//
// An optimised build plays every level with each of the five trains (well under three minutes
// on three processes). The sanitizers make a run some thirty times dearer, so the sanitized
// build plays every level with one train, a different one level after level: every level and
// every train is still driven, and a small level of the tests' own with all five.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autopilot/LevelRun.h"
#include "data/levels/LevelFileReader.h"
#include "data/themes/ThemeCatalog.h"
#include "support/DataFiles.h"
#include "support/TempFolder.h"

namespace {

using tl::autopilot::Policy;
using tl::autopilot::RunReport;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The career's level numbers, from the files in the game's level folder.
std::vector<int> CareerLevels() {
    tl::ThemeCatalog::Load({std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "themes"});
    std::vector<int> levels;
    for (const auto& file : tl::LevelFileReader::ListFolder(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels")) {
        const auto r = tl::LevelFileReader::Load(file);
        EXPECT_TRUE(r.ok()) << file;
        if (r.ok()) levels.push_back(r.level->level.number);
    }
    return levels;
}

// Runs the program with `arguments` and reads one report per line.
std::vector<RunReport> Autopilot(const std::string& arguments) {
    const std::string command = std::string(TRACKLINE_AUTOPILOT) + " --json --jobs 3 " + arguments;
    std::vector<RunReport> reports;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << command;
        return reports;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) reports.push_back(RunReport::FromJson(j));
    }
    ::pclose(pipe);
    return reports;
}

// Besides the career, a small level of the tests' own with a loop junction and a signal
// released by a computer-driven train, played as level kFixtureLevel from a folder of its own.
constexpr int kFixtureLevel = 960;
struct FixtureFolder {
    FixtureFolder() {
        std::string text = test_support::ReadText(std::filesystem::path(TRACKLINE_FIXTURE_DIR) / "levels-completable" / "completable.json");
        const std::string number = "\"_LevelNo\": 3";
        text.replace(text.find(number), number.size(), "\"_LevelNo\": " + std::to_string(kFixtureLevel));
        std::ofstream(folder / "junction-and-signal.json") << text;
    }
    std::string Option() const { return " --levels " + folder.path().string(); }
    test_support::TempFolder folder{"trackline-autopilot-levels"};
};

std::string Levels(const std::vector<int>& levels) {
    std::string out;
    for (int level : levels) out += " --level " + std::to_string(level);
    return out;
}

void ExpectThreeStarsWithinTheAllowance(const std::vector<RunReport>& reports) {
    for (const RunReport& r : reports) {
        SCOPED_TRACE(r.Line());
        EXPECT_TRUE(r.completed);
        EXPECT_EQ(r.stars, 3);
        EXPECT_LE(r.secondsUsed, static_cast<float>(r.allowance));
        EXPECT_EQ(r.penalties, 0);
        // The estimate the validator holds the allowance to is close to what driving takes.
        EXPECT_NEAR(r.estimate, r.secondsUsed, 0.1f * r.secondsUsed);
    }
}

TEST(CareerAutopilot, ACarefulDriverEarnsThreeStarsOnAJunctionAndSignalLevelWithEveryTrain) {
    const FixtureFolder fixture;
    const std::vector<RunReport> reports = Autopilot(fixture.Option() + Levels({kFixtureLevel}));
    ASSERT_EQ(reports.size(), 5u);
    ExpectThreeStarsWithinTheAllowance(reports);
}

// The career in blocks of ten levels, each a test of its own (a block's runs take a while in
// the sanitized build).
class CareerBlock : public ::testing::TestWithParam<int> {};

TEST_P(CareerBlock, ACarefulDriverEarnsThreeStarsWithinTheAllowanceEverywhere) {
    std::vector<int> levels;
    for (int level : CareerLevels())
        if (level >= GetParam() && level < GetParam() + 10) levels.push_back(level);
    if (levels.empty()) GTEST_SKIP() << "no level of this block yet";
    std::vector<RunReport> reports;
    if (!kSanitized) {
        reports = Autopilot(Levels(levels));
    } else {
        // Each level with one train, the next train at the next level.
        for (int train = 1; train <= 5; ++train) {
            std::vector<int> its;
            for (int level : levels)
                if ((level - 1) % 5 + 1 == train) its.push_back(level);
            if (its.empty()) continue;
            for (const RunReport& r : Autopilot(Levels(its) + " --train " + std::to_string(train))) reports.push_back(r);
        }
    }
    ASSERT_EQ(reports.size(), (kSanitized ? 1 : 5) * levels.size());
    ExpectThreeStarsWithinTheAllowance(reports);
}

INSTANTIATE_TEST_SUITE_P(TenLevels, CareerBlock, ::testing::Values(1, 11, 21),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "From" + std::to_string(info.param);
                         });

TEST(CareerAutopilot, ACarelessDriverLosesAStarOrFailsFromTheThirdLevelOn) {
    const FixtureFolder fixture;
    std::vector<int> levels{kFixtureLevel};
    for (int level : CareerLevels())
        if (level >= 3) levels.push_back(level);
    // The train every player has from the start.
    const std::vector<RunReport> reports = Autopilot("--policy careless --train 1" + fixture.Option() + Levels(levels));
    ASSERT_EQ(reports.size(), levels.size());
    for (const RunReport& r : reports) {
        SCOPED_TRACE(r.Line());
        EXPECT_TRUE(r.problem.empty());
        EXPECT_TRUE(!r.completed || r.stars < 3);
    }
}

}  // namespace
