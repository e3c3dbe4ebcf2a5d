// The game finds everything it needs from where the program is, never from the working
// directory or the source tree: an installed copy (<prefix>/bin/trackline with
// <prefix>/share/trackline/assets) started from anywhere plays Level1 with a train that drives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "platform/storage/Files.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string Lines(std::initializer_list<Json> commands) {
    std::string text;
    for (const Json& c : commands) text += c.dump() + "\n";
    return text;
}

TEST(InstalledLayout, TheGamePlaysLevel1FromAnyWorkingDirectory) {
    test_support::TempFolder prefix("trackline-prefix");
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "trackline");
    // The program itself, not a link to it: the game looks beside the file it runs from.
    std::error_code ec;
    fs::create_hard_link(TRACKLINE_BINARY, prefix / "bin" / "trackline", ec);
    if (ec) fs::copy_file(TRACKLINE_BINARY, prefix / "bin" / "trackline");
    // The installed assets hold a level the source tree does not, so a game that looked
    // anywhere but beside itself would not know it.
    const fs::path source = fs::path(TRACKLINE_SOURCE_DIR) / "assets";
    const fs::path assets = prefix / "share" / "trackline" / "assets";
    fs::create_directories(assets / "levels");
    for (const char* folder : {"trains", "sounds"}) fs::create_directory_symlink(source / folder, assets / folder);
    fs::copy_file(source / "levels" / "Level1.json", assets / "levels" / "Level1.json");
    std::string level = tl::Files::ReadAll(source / "levels" / "Level1.json").value();
    const std::string number = "\"_LevelNo\": 1,";
    ASSERT_NE(level.find(number), std::string::npos);
    level.replace(level.find(number), number.size(), "\"_LevelNo\": 2,");
    ASSERT_TRUE(tl::Files::WriteAtomically(assets / "levels" / "Level2.json", level));

    app_test::ProgramRun run;
    run.args = {(prefix / "bin" / "trackline").string(), "--headless", "--automation", "--scene", "GameUI",
                "--seed", "3", "--data-dir", (prefix / "data").string()};
    run.workingDirectory = "/";
    run.input = Lines({
        {{"cmd", "pref_set"}, {"key", "Qovra_TutorialDone"}, {"int", 1}},
        {{"cmd", "load"}, {"scene", "Level2"}},
        {{"cmd", "load"}, {"scene", "Level1"}},
        {{"cmd", "wait"}, {"for", {{"state", "StartStation"}}}, {"timeout", 20}},
        {{"cmd", "click"}, {"name", "DoorOpen"}},
        {{"cmd", "wait"}, {"for", {{"active", "DoorClose"}}}, {"timeout", 10}},
        {{"cmd", "click"}, {"name", "DoorClose"}},
        {{"cmd", "wait"}, {"for", {{"state", "GamePlay"}}}, {"timeout", 10}},
        {{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}},
        {{"cmd", "advance"}, {"seconds", 12}},
        {{"cmd", "get"}, {"path", "TrainMovementScript.m_fTrainSpeed"}},
        {{"cmd", "quit"}},
    });
    const app_test::ProgramResult r = app_test::Run(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto answers = app_test::Lines(r.out);
    ASSERT_EQ(answers.size(), 12u) << r.out;
    for (const auto& a : answers) EXPECT_EQ(a.rfind("{\"ok\":true", 0), 0u) << a;
    EXPECT_GT(Json::parse(answers[10])["value"].get<double>(), 2.0) << "the train drives off";
}

}  // namespace
