// The continue after a crash in the real program, started in Level1: with an ad network that
// fills, the crash pop-up's CONTINUE plays the rewarded video, the train backs away for twelve
// seconds and the level goes on; a later crash offers the continue again, and declining it
// fails the level. With no ad network (the packaged configuration) CONTINUE says so and the
// player fails the level as before.
//
// Level1 as shipped cannot be crashed: its crossing's gates hold the cars while the train is
// near, and its freight clears the line before even the fastest train gets there. The test
// plays Level1 with only that freight set off later, as the train passes 3300 m instead of
// 3150 m, so that a train driven flat out meets it on the crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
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

// From the start station up to the freight: `setUp` (driver commands) once the level is up,
// then flat out, answering the hints on the way (the third asks for the brake) and stopping at
// the middle station as the level makes the train do.
std::vector<Json> ToTheCrash(std::initializer_list<Json> setUp = {}) {
    std::vector<Json> commands{State("StartStation", 10)};
    commands.insert(commands.end(), setUp.begin(), setUp.end());
    for (const Json& c : {Click("DoorOpen"), Wait({{"active", "DoorClose"}}, 5), Click("DoorClose"), State("GamePlay", 3),
                          Throttle(1.0)})
        commands.push_back(c);
    const auto hint = [&](const char* button) {
        for (const Json& c : {State("Instruction", 120), Click(button), Throttle(0.0), Throttle(1.0)}) commands.push_back(c);
    };
    hint("InsOkButton");
    hint("InsOkButton");
    hint("Halt");
    commands.push_back(State("MiddleStation", 60));
    commands.push_back(State("GamePlay", 60));
    hint("InsOkButton");
    return commands;
}

TEST(ContinueRun, ACrashInLevel1ContinuesThroughTheVideoAndTwelveSecondsBackwardsIntoGamePlay) {
    test_support::TempFolder data("trackline-continue-data");
    test_support::TempFolder levels("trackline-continue-levels");
    WriteLevel1(levels.path(), 3300);
    // A player who has been through the guided start once.
    Drive(data.path(), {}, {{{"cmd", "pref_set"}, {"key", "Qovra_TutorialDone"}, {"int", 1}}});

    // Online, with a network that fills a rewarded video half a second after it is asked and
    // plays it for two seconds.
    const Json online = {{"cmd", "set"}, {"path", "PluginManager.isInternetAvailable"}, {"value", true}};
    const Json network = {{"cmd", "set"},
                          {"path", "PluginManager.DesktopAdNetworks"},
                          {"value", {{"VUNGLE", {{"result", "fill"}, {"loadDelay", 0.5}, {"videoLength", 2}}}}}};
    std::vector<Json> commands = ToTheCrash({online, network});
    const std::size_t crash = commands.size();
    for (const Json& c : {State("LevelFailed", 120), Get(kEngineZ), Wait({{"visible", "LevelCrashed"}}, 1),
                          Get("GamePlayManager.levelCrashed"), Advance(1.5), Find("LevelFailed"), Click("ReverseBtn"),
                          State("GamePlay", 4), Get("GamePlayManager.isReverse"), Find("LevelCrashed"),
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
    // CONTINUE: the crash pop-up asked for the video as it came up, so it plays at once; once
    // it has been watched the train backs away.
    EXPECT_EQ(at(8)["value"], true);
    EXPECT_EQ(at(9)["visible"], false);
    EXPECT_EQ(at(10)["value"], -1);
    EXPECT_EQ(at(12)["value"], true) << "still backing away after 11.5 s";
    EXPECT_EQ(at(13)["value"], "GamePlay");
    EXPECT_EQ(at(15)["value"], false) << "the reverse run ends after 12 s";
    EXPECT_EQ(at(16)["value"], false);
    EXPECT_EQ(at(17)["value"], 1);
    EXPECT_EQ(at(18)["value"], "GamePlay");
    EXPECT_LT(at(19)["value"][2].get<double>(), crashedAt - 20.0);
    const std::vector<std::string> lines = at(20)["lines"];
    for (const char* line : {"--OnLevelCrashed", "--Hits with Ai Train--", "PluginManager.ShowRewardedVideoAd WatchToResume",
                             "Desktop ad network VUNGLE: Rewarded watched", "PluginManager.OnRewardedVideoFinished"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    // The second crash offered the continue again; declining it brought the fail pop-up.
    EXPECT_EQ(a[second + 6]["visible"], true);
}

TEST(ContinueRun, WithoutAnAdNetworkContinueSaysSoAndTheFailPopUpStaysUsable) {
    test_support::TempFolder data("trackline-continue-data");
    test_support::TempFolder levels("trackline-continue-levels");
    WriteLevel1(levels.path(), 3300);
    Drive(data.path(), {}, {{{"cmd", "pref_set"}, {"key", "Qovra_TutorialDone"}, {"int", 1}}});

    std::vector<Json> commands = ToTheCrash();
    const std::size_t crash = commands.size();
    for (const Json& c : {State("LevelFailed", 120), Wait({{"visible", "LevelCrashed"}}, 1), Advance(1.5),
                          {{"cmd", "toasts"}}, Click("ReverseBtn"), Advance(0.5), {{"cmd", "toasts"}},
                          Get("GlobalVariables.mGameState"), Find("LevelCrashed"), Get("DesktopAdScreen.open"),
                          Click("CloseCrash"), Wait({{"visible", "LevelFailed"}}, 2), Advance(1.5), Click("Home"),
                          Wait({{"scene", "GameUI"}}, 10)})
        commands.push_back(c);

    const std::vector<Json> a = Drive(data.path(), {"--scene", "Level1", "--levels", levels.path().string()}, commands);
    for (std::size_t i = 0; i < commands.size(); ++i) ASSERT_EQ(a[i]["ok"], true) << i << ": " << commands[i].dump() << " -> " << a[i].dump();
    const auto at = [&](std::size_t i) -> const Json& { return a[crash + i]; };
    // A run started in a level has no connection: the press says so at once.
    std::vector<std::string> said;
    for (const Json& call : at(6)["calls"])
        if (call["method"] == "showMessage") said.push_back(call["args"][0]);
    EXPECT_EQ(said, std::vector<std::string>{"Network Not Available"}) << at(6).dump();
    // Nothing waits: no ad, the crash pop-up still asks, the level still failed.
    EXPECT_EQ(at(7)["value"], "LevelFailed");
    EXPECT_EQ(at(8)["visible"], true);
    EXPECT_EQ(at(9)["value"], false);
}

}  // namespace
