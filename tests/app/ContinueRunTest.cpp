// The continue after a crash in the real program, started in Level1: the crash pop-up's
// CONTINUE plays the rewarded video, the train backs away for twelve seconds and the level goes
// on; a later crash offers the continue again, and declining it fails the level.
//
// Level1 as shipped cannot be crashed: its crossing's gates hold the cars while the train is
// near, and its freight clears the line before even the fastest train gets there. The test
// plays Level1 with only that freight set off later, as the train passes 3300 m instead of
// 3150 m, so that a train driven flat out meets it on the crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DrivenRun.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

using app_test::Advance;
using app_test::Click;
using app_test::Drive;
using app_test::Get;
using app_test::Wait;

Json Find(const std::string& name) { return {{"cmd", "find"}, {"name", name}}; }
Json Throttle(double value) { return {{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", value}}; }
Json State(const std::string& state, double timeout) { return Wait({{"state", state}}, timeout); }
const char* kEngineZ = "TrainMovementScript._EngineRigidBody.position";

// Level1 with its freight set off as the train passes `startAt`.
void WriteLevel1(const std::filesystem::path& folder, double startAt) {
    std::ifstream in(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels" / "Level1.json");
    Json level = Json::parse(in);
    ASSERT_EQ(level["aiTrains"].size(), 1u);
    level["aiTrains"][0]["startAt"] = startAt;
    std::ofstream(folder / "Level1.json") << level.dump(2);
}

TEST(ContinueRun, ACrashInLevel1ContinuesThroughTheVideoAndTwelveSecondsBackwardsIntoGamePlay) {
    test_support::TempFolder data("trackline-continue-data");
    test_support::TempFolder levels("trackline-continue-levels");
    WriteLevel1(levels.path(), 3300);
    // A player who has been through the guided start once.
    Drive(data.path(), {}, {{{"cmd", "pref_set"}, {"key", "Qovra_TutorialDone"}, {"int", 1}}});

    // Online, with one desktop ad network whose videos last a second.
    std::vector<Json> commands{State("StartStation", 10),
                               {{"cmd", "set"}, {"path", "PluginManager.isInternetAvailable"}, {"value", true}},
                               {{"cmd", "set"},
                                {"path", "PluginManager.DesktopAdNetworks"},
                                {"value", {{"VUNGLE", {{"loadDelay", 0.5}, {"videoLength", 1.0}}}}}},
                               Click("DoorOpen"), Wait({{"active", "DoorClose"}}, 5),
                               Click("DoorClose"), State("GamePlay", 3), Throttle(1.0)};
    // Flat out, answering the hints on the way (the third asks for the brake) and stopping at
    // the middle station as the level makes the train do.
    const auto hint = [&](const char* button) {
        for (const Json& c : {State("Instruction", 120), Click(button), Throttle(0.0), Throttle(1.0)}) commands.push_back(c);
    };
    hint("InsOkButton");
    hint("InsOkButton");
    hint("Halt");
    commands.push_back(State("MiddleStation", 60));
    commands.push_back(State("GamePlay", 60));
    hint("InsOkButton");
    const std::size_t crash = commands.size();
    for (const Json& c : {State("LevelFailed", 120), Get(kEngineZ), Wait({{"visible", "LevelCrashed"}}, 1),
                          Get("GamePlayManager.levelCrashed"), Advance(1.5), Find("LevelFailed"), Click("ReverseBtn"),
                          Advance(1.0), Click("ReverseBtn"), State("GamePlay", 2), Get("GamePlayManager.isReverse"),
                          Find("LevelCrashed"),
                          Get("LevelEnabler.TrainDirection"), Advance(11.5), Get("GamePlayManager.isReverse"),
                          Get("GlobalVariables.mGameState"), Advance(0.7), Get("GamePlayManager.isReverse"),
                          Get("GamePlayManager.levelCrashed"), Get("LevelEnabler.TrainDirection"),
                          Get("GlobalVariables.mGameState"), Get(kEngineZ), {{"cmd", "log"}, {"since", 0}}})
        commands.push_back(c);
    // The freight comes round again: a second crash, and this time the player declines.
    const std::size_t second = commands.size();
    for (const Json& c : {Throttle(0.0), Advance(4.0), Throttle(1.0), State("LevelFailed", 30), Wait({{"visible", "LevelCrashed"}}, 1),
                          Advance(1.5), Find("ReverseBtn"), Click("CloseCrash"), Wait({{"visible", "LevelFailed"}}, 2)})
        commands.push_back(c);

    const std::vector<Json> a = Drive(data.path(), {"--scene", "Level1", "--levels", levels.path().string()}, commands);
    for (std::size_t i = 0; i < commands.size(); ++i) ASSERT_EQ(a[i]["ok"], true) << i << ": " << commands[i].dump() << " -> " << a[i].dump();

    const auto at = [&](std::size_t i) -> const Json& { return a[crash + i]; };
    const double crashedAt = at(1)["value"][2].get<double>();
    EXPECT_NEAR(crashedAt, 3545.0, 25.0) << "on the freight's crossing";
    EXPECT_EQ(at(3)["value"], true);
    EXPECT_EQ(at(5)["visible"], false) << "no fail pop-up while the continue is offered";
    // CONTINUE: the first press finds no video yet and asks for one; the second plays it, and
    // once it has been watched the train backs away.
    EXPECT_EQ(at(10)["value"], true);
    EXPECT_EQ(at(11)["visible"], false);
    EXPECT_EQ(at(12)["value"], -1);
    EXPECT_EQ(at(14)["value"], true) << "still backing away after 11.5 s";
    EXPECT_EQ(at(15)["value"], "GamePlay");
    EXPECT_EQ(at(17)["value"], false) << "the reverse run ends after 12 s";
    EXPECT_EQ(at(18)["value"], false);
    EXPECT_EQ(at(19)["value"], 1);
    EXPECT_EQ(at(20)["value"], "GamePlay");
    EXPECT_LT(at(21)["value"][2].get<double>(), crashedAt - 20.0);
    const std::vector<std::string> lines = at(22)["lines"];
    for (const char* line : {"--OnLevelCrashed", "--Hits with Ai Train--", "PluginManager.ShowRewardedVideoAd WatchToResume",
                             "Desktop ad network VUNGLE: Rewarded watched"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    // The second crash offered the continue again; declining it brought the fail pop-up.
    EXPECT_EQ(a[second + 6]["visible"], true);
}

}  // namespace
