#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutomationUi.h"
#include "core/PreferenceKeys.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/trains/TrainTemplates.h"
#include "core/CoreInspectorPaths.h"
#include "level/GamePlayManager.h"
#include "level/LevelControllerInspectorPaths.h"
#include "level/LevelInspectorPaths.h"
#include "level/StationInspectorPaths.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"
#include "train/TrainInspectorPaths.h"
#include "world/AIWayPointMovement.h"
#include "services/PluginManager.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class StationRunTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Tween::Reset();
        tl::SceneManager::ResetState();
        folder = test_support::NewTempFolder("trackline-run");
        fs::create_directories(folder / "levels");
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        RegisterTrainTemplates(fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "trains");
        tl::RegisterUiAutomation(driver);
        RegisterStationInspectorPaths();
        RegisterCoreInspectorPaths();
        RegisterLevelControllerInspectorPaths();
        RegisterLevelInspectorPaths();
        RegisterTrainInspectorPaths();
        // The services object of the first scene, which every later scene keeps.
        tl::GameObject* services = tl::GameObject::Create("PluginManager");
        services->AddComponent<PluginManager>();
        tl::DontDestroyOnLoad(services);
        tl::SceneManager::Register("Start", [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Start"));
    }
    void TearDown() override {
        tl::SceneManager::ResetState();
        tl::Tween::Reset();
        EngineTest::TearDown();
        tl::PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void Register() {
        tl::RegisterLevelScenes(fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels",
                                {fs::path(TRACKLINE_FIXTURE_DIR) / "levels", folder / "levels"});
    }
    Json Ask(const Json& command) { return Json::parse(driver.HandleLine(command.dump())); }
    Json Get(const std::string& path) { return Ask({{"cmd", "get"}, {"path", path}}); }

    // Asks and expects the answer to be ok.
    Json Must(const Json& command) {
        Json a = Ask(command);
        EXPECT_EQ(a["ok"], true) << command.dump() << " -> " << a.dump();
        return a;
    }
    Json Value(const std::string& path) { return Must({{"cmd", "get"}, {"path", path}})["value"]; }
    bool WaitFor(const Json& condition, double timeout) {
        Json a = Ask({{"cmd", "wait"}, {"for", condition}, {"timeout", timeout}});
        EXPECT_EQ(a["ok"], true) << condition.dump() << " -> " << a.dump();
        return a["ok"] == true;
    }
    void Advance(double seconds) { Must({{"cmd", "advance"}, {"seconds", seconds}}); }
    int PrefInt(const std::string& key) {
        Json a = Must({{"cmd", "pref"}, {"key", key}});
        return a.contains("int") ? a["int"].get<int>() : -1;
    }
    void WriteLevel(const std::string& file, const Json& level) { std::ofstream(folder / "levels" / file) << level.dump(2); }

    // Loads the level as the level selection would, lets the opening sweep end, boards at the
    // first station with the door buttons and waits for the driving to start.
    void StartLevel(int number) {
        tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, number);
        Register();
        Must({{"cmd", "load"}, {"scene", "Level" + std::to_string(number)}});
        ASSERT_TRUE(WaitFor({{"state", "StartStation"}}, 30));
        Must({{"cmd", "click"}, {"name", "DoorOpen"}});
        ASSERT_TRUE(WaitFor({{"active", "DoorClose"}}, 5));
        Must({{"cmd", "click"}, {"name", "DoorClose"}});
        ASSERT_TRUE(WaitFor({{"state", "GamePlay"}}, 5));
    }
    // Where a door panel stands relative to the locomotive body (the train runs along +Z).
    glm::vec3 PanelOffset(const std::string& panel) {
        const Json p = Must({{"cmd", "find"}, {"name", panel}})["position"];
        const Json e = Value("TrainMovementScript._EngineRigidBody.position");
        return glm::vec3(p[0].get<float>() - e[0].get<float>(), p[1].get<float>() - e[1].get<float>(),
                         p[2].get<float>() - e[2].get<float>());
    }
    float TimeLeft() { return Value("GameTimerHandler.mf_LevelCompleteTimer").get<float>(); }
    float TrainZ() { return Value("TrainMovementScript._EngineRigidBody.position")[2].get<float>(); }

    fs::path folder;
    tl::AutomationDriver driver{1.0 / 60.0};
};

// A straight line with a station in the middle: two stops, the first a middle station.
Json ThreeStations(int number) {
    Json level = Json::parse(R"({
      "format": 1,
      "name": "Three stations",
      "level": { "_LevelSec": 300, "_LevelStop": 2, "_LevelMinRewards": 300, "_LevelMaxRewards": 1000 },
      "line": [ { "kind": "straight", "length": 1800 } ],
      "startAt": 150,
      "stations": [
        { "name": "Start", "at": 120, "platformLength": 200, "side": "Left",
          "waiting": [ { "at": 140 }, { "at": 160, "figure": 2, "side": "Right" } ] },
        { "name": "Middle", "at": 700, "platformLength": 150, "side": "Right",
          "stopZone": { "from": 690, "to": 730 }, "waiting": [ { "at": 705, "figure": 3 } ] },
        { "name": "End", "at": 1400, "platformLength": 150, "side": "Left",
          "stopZone": { "from": 1390, "to": 1430 } }
      ],
      "leaving": [ { "side": "Right", "end": { "at": 712, "lateral": 15 }, "figure": 4 } ],
      "speedLimits": [ { "at": 155, "limit": 120 } ],
      "scenery": { "theme": "plains" }
    })");
    level["level"]["_LevelNo"] = number;
    return level;
}


TEST_F(StationRunTest, AFullRunStopsAtEachStationAndCompletesWithTheStarsItsXpEarned) {
    WriteLevel("three-stations.json", ThreeStations(5));
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 2500);
    tl::PlayerPrefs::SetInt(PreferenceKeys::UnlockedLevels, 5);
    tl::PlayerPrefs::SetInt("StarsGainedInEachLevel2", 3);
    tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, 5);
    Register();
    Must({{"cmd", "load"}, {"scene", "Level5"}});
    ASSERT_TRUE(WaitFor({{"state", "StartStation"}}, 30));
    EXPECT_EQ(Value("GameTimerHandler.text"), "05:00");

    // The first station: the waiting passengers board, then the driving starts.
    Must({{"cmd", "click"}, {"name", "DoorOpen"}});
    Advance(0.6);
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "Passenger_0_0"}})["active"], true);
    ASSERT_TRUE(WaitFor({{"active", "DoorClose"}}, 5));
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "Passenger_0_0"}})["active"], false);
    EXPECT_EQ(Value("GameTimerHandler.isTimmerUpdate"), false);
    Must({{"cmd", "click"}, {"name", "DoorClose"}});
    ASSERT_TRUE(WaitFor({{"state", "GamePlay"}}, 5));
    EXPECT_EQ(Value("GameTimerHandler.isTimmerUpdate"), true);

    Must({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    ASSERT_TRUE(WaitFor({{"state", "MiddleStation"}}, 120));
    EXPECT_EQ(Value("LevelData._levelInfo[0]._LevelStop"), 1);
    EXPECT_NEAR(TrainZ(), 710.0f, 25.0f);
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "WarningText"}})["text"], "Station Reached");
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "Catch-LeaveTrain"}})["visible"], true);
    EXPECT_EQ(Value("GameTimerHandler.isTimmerUpdate"), false);
    // The passenger who gets off here appears at the train's door and walks away.
    const float stoppedAt = TimeLeft();
    Advance(1.0);
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "LeavingPassenger_0(Clone)"}})["found"], true);
    Advance(1.5);
    EXPECT_FLOAT_EQ(TimeLeft(), stoppedAt);  // the timer stands still during the stop

    // Three seconds after the stop the train is sent on, and the timer runs again.
    ASSERT_TRUE(WaitFor({{"state", "GamePlay"}}, 2));
    EXPECT_EQ(Value("GameTimerHandler.isTimmerUpdate"), true);
    EXPECT_EQ(Value("GamePlayManager._iCurrentStationIndex"), 0);
    ASSERT_TRUE(WaitFor({{"text", "WarningText"}, {"equals", "Go Ahead for Next Station"}}, 2));
    EXPECT_EQ(Value("GamePlayManager._iCurrentStationIndex"), 1);
    Advance(2.0);
    EXPECT_LT(TimeLeft(), stoppedAt - 1.0f);

    ASSERT_TRUE(WaitFor({{"state", "LastStation"}}, 120));
    EXPECT_EQ(Value("LevelData._levelInfo[0]._LevelStop"), 0);
    EXPECT_NEAR(TrainZ(), 1410.0f, 25.0f);
    ASSERT_TRUE(WaitFor({{"state", "LevelComplete"}}, 4));
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "LevelComplete"}})["visible"], true);

    // The stars of the XP earned, under both keys, the total, the next level and the coins.
    const int xp = Value("GamePlayManager.mi_XPPoint").get<int>();
    const int stars = xp >= Value("LevelData.mi_XPRequired3").get<int>()   ? 3
                      : xp >= Value("LevelData.mi_XPRequired2").get<int>() ? 2
                      : xp >= Value("LevelData.mi_XPRequired1").get<int>() ? 1
                                                                             : 0;
    EXPECT_GT(xp, 0);
    EXPECT_GE(stars, 1) << xp << " XP";
    EXPECT_EQ(Value("GamePlayManager.unlockedStars"), stars);
    Advance(1.5);
    EXPECT_EQ(PrefInt("StarsGainedInEachLevel5"), stars);
    EXPECT_EQ(PrefInt("Qovra_StarLevel5"), stars);
    EXPECT_EQ(PrefInt("TotalStarsGainedInAllLevels"), 3 + stars);
    EXPECT_EQ(PrefInt("UnloackedLevelsCount"), 6);
    const int reward = Value(std::string("LevelData.mi_CoinReward") + std::to_string(stars)).get<int>();
    EXPECT_EQ(PrefInt("sTotalCoinsAvaliable"), 2500 + reward);
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "LC_RewardEarned"}})["text"], std::to_string(reward));
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "LC_XPEarned"}})["text"], std::to_string(xp) + " XP");
}

// A straight line with a freight train standing across it at 500 m. Its path ends across the
// line too, so restarting it after a crash leaves it in the way.
Json CrossingFreight(int number) {
    Json level = Json::parse(R"({
      "format": 1,
      "name": "Freight across the line",
      "level": { "_LevelSec": 300, "_LevelStop": 1, "_LevelMinRewards": 1500, "_LevelMaxRewards": 1000 },
      "line": [ { "kind": "straight", "length": 1200 } ],
      "startAt": 150,
      "stations": [
        { "name": "Start", "at": 120, "platformLength": 200, "side": "Left" },
        { "name": "End", "at": 1000, "platformLength": 150, "side": "Right", "stopZone": { "from": 990, "to": 1030 } }
      ],
      "aiTrains": [
        { "id": "T1", "look": "freight", "cars": 1, "speed": 10,
          "waypoints": [ { "at": 500, "lateral": -4 }, { "at": 500, "lateral": 4 } ] }
      ],
      "speedLimits": [ { "at": 155, "limit": 120 } ],
      "scenery": { "theme": "plains" }
    })");
    level["level"]["_LevelNo"] = number;
    return level;
}

TEST_F(StationRunTest, ACrashOffersAContinueThatBacksAwayForTwelveSecondsAndDrivesOn) {
    WriteLevel("crossing-freight.json", CrossingFreight(6));
    StartLevel(6);
    Must({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    ASSERT_TRUE(WaitFor({{"state", "LevelFailed"}}, 120));
    const float crashedAt = TrainZ();
    EXPECT_NEAR(crashedAt, 500.0f, 10.0f);
    ASSERT_TRUE(WaitFor({{"visible", "LevelCrashed"}}, 1));
    EXPECT_EQ(Value("GamePlayManager.levelCrashed"), true);
    EXPECT_TRUE(tl::Log::Contains("--OnLevelCrashed", logStart));
    EXPECT_TRUE(tl::Log::Contains("--Hits with Ai Train--", logStart));
    // The clock stands still while the crash pop-up is up, and no fail pop-up comes.
    const float left = TimeLeft();
    Advance(2.0);
    EXPECT_FLOAT_EQ(TimeLeft(), left);
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "LevelFailed"}})["visible"], false);

    // The continue: a rewarded video, then twelve seconds backing away.
    Must({{"cmd", "click"}, {"name", "ReverseBtn"}});
    EXPECT_TRUE(tl::Log::Contains("ShowRewardedVideoAd WatchToResume", logStart));
    // This world has no ad network: pay the continue as a watched video pays it.
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->failure.VWatchedContinue();
    ASSERT_TRUE(WaitFor({{"state", "GamePlay"}}, 2));
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "LevelCrashed"}})["visible"], false);
    EXPECT_EQ(Value("LevelEnabler.TrainDirection"), -1);
    Advance(6.0);
    EXPECT_EQ(Value("GamePlayManager.isReverse"), true);
    EXPECT_FLOAT_EQ(TimeLeft(), left);  // the reverse run does not count either
    Advance(6.2);
    EXPECT_EQ(Value("GamePlayManager.isReverse"), false);
    EXPECT_EQ(Value("GamePlayManager.levelCrashed"), false);
    EXPECT_EQ(Value("LevelEnabler.TrainDirection"), 1);
    const float backedTo = TrainZ();
    EXPECT_LT(backedTo, crashedAt - 1.0f);

    // The driver takes over again and drives on, the clock running; the freight still stands
    // across the line, and the second crash offers the continue again.
    Must({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 0.0}});
    Must({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    Advance(1.0);
    EXPECT_EQ(Value("GlobalVariables.mGameState"), "GamePlay");
    EXPECT_LT(TimeLeft(), left - 0.9f);
    ASSERT_TRUE(WaitFor({{"state", "LevelFailed"}}, 60));
    EXPECT_GT(TrainZ(), backedTo + 1.0f);
    ASSERT_TRUE(WaitFor({{"visible", "LevelCrashed"}}, 1));
    EXPECT_EQ(Value("GamePlayManager.levelCrashed"), true);
    // Declining this time loses the level.
    Must({{"cmd", "click"}, {"name", "CloseCrash"}});
    ASSERT_TRUE(WaitFor({{"visible", "LevelFailed"}}, 2));
}

TEST_F(StationRunTest, LettingTheTimeRunOutFailsTheLevelOnce) {
    Json level = ThreeStations(7);
    level["level"]["_LevelSec"] = 8;
    WriteLevel("short.json", level);
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 400);
    StartLevel(7);
    ASSERT_TRUE(WaitFor({{"state", "LevelFailed"}}, 10));
    EXPECT_EQ(Value("GamePlayManager.mb_isTimeUp"), true);
    EXPECT_EQ(Value("GameTimerHandler.isTimmerUpdate"), false);
    EXPECT_EQ(Value("GameTimerHandler.text"), "00:00");
    ASSERT_TRUE(WaitFor({{"visible", "LevelFailed"}}, 1));
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "TimesUpText"}})["visible"], true);
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "LevelCrashed"}})["visible"], false);
    Advance(3.0);
    std::size_t fails = 0;
    for (const std::string& line : tl::Log::Lines(logStart)) fails += line.rfind(" show fail ", 0) == 0;
    EXPECT_EQ(fails, 1u);
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "LF_Coins"}})["text"], "0");
    EXPECT_EQ(PrefInt("sTotalCoinsAvaliable"), 400);
}

// The fixture line with a light signal at 1800 m: its alert zone at 1600 m, its breach zone at
// 1795 m, and a release zone on the path of a freight train across the line at 1850 m.
class SignalRunTest : public StationRunTest {
protected:
    void DriveToTheAlert() {
        // A player who knows the switch slider: the junction before the signal shows no hint.
        tl::PlayerPrefs::SetInt(PreferenceKeys::SwitchHintShown, 1);
        StartLevel(902);
        Must({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
        ASSERT_TRUE(WaitFor({{"log", "-- TrainSignalAlert--"}, {"since", logStart}}, 150));
        EXPECT_EQ(Value("TrainSignalHandler.signals")["Signal_S1"]["mCurrentSignal"], "Red");
        // Driving above the limit earns nothing, so the XP only changes by the breach.
        Must({{"cmd", "set"}, {"path", "GamePlayManager.mi_XPPoint"}, {"value", 300}});
    }
    void PassTheSignal() {
        for (int i = 0; i < 40 * 60 && TrainZ() < 1810.0f; ++i) driver.Step(1);
        ASSERT_GE(TrainZ(), 1810.0f);
    }
};

TEST_F(SignalRunTest, ASignalReleasedBeforeTheTrainArrivesIsNoBreach) {
    DriveToTheAlert();
    // The freight train passes the release zone while the player is still short of the signal.
    tl::GameObject* freight = tl::GameObject::Find("AITrain_T1");
    tl::GameObject* release = tl::GameObject::Find("AISignalRelease_S1");
    ASSERT_TRUE(freight && release);
    freight->GetComponent<tl::Rigidbody>()->MovePosition(release->transform().position());
    Advance(0.1);
    ASSERT_LT(TrainZ(), 1790.0f);
    const Json signal = Value("TrainSignalHandler.signals")["Signal_S1"];
    EXPECT_EQ(signal["mCurrentSignal"], "Green");
    EXPECT_EQ(signal["_trainAlertExitCollider"]["enabled"], false);
    PassTheSignal();
    EXPECT_EQ(Value("GamePlayManager.mi_XPPoint"), 300);
    EXPECT_FALSE(tl::Log::Contains("Signal broke", logStart));
}

TEST_F(SignalRunTest, PassingTheSignalWhileRedCostsAHundredXp) {
    DriveToTheAlert();
    // The freight train is held short of the release zone, so the signal stays red.
    tl::GameObject* freight = tl::GameObject::Find("AITrain_T1");
    ASSERT_TRUE(freight);
    freight->GetComponent<AIWayPointMovement>()->mf_Speed = 0.0f;
    PassTheSignal();
    EXPECT_EQ(Value("GamePlayManager.mi_XPPoint"), 200);
    EXPECT_EQ(Must({{"cmd", "find"}, {"name", "WarningText"}})["text"], "Signal broke -100xp");
    EXPECT_EQ(Value("GlobalVariables.mGameState"), "GamePlay");
}

// Waits for the motion model's door operations to hand over to TrainDoors (they are still
// empty in the motion model): the panels must slide at the first station and at each stop.
TEST_F(StationRunTest, TheDoorsOpenAndCloseAtTheFirstStationAndOpenAtEachStop) {
    WriteLevel("three-stations.json", ThreeStations(5));
    tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, 5);
    Register();
    Must({{"cmd", "load"}, {"scene", "Level5"}});
    ASSERT_TRUE(WaitFor({{"state", "StartStation"}}, 30));
    const Json panels = Value("TrainMovementScript._CompartmentDoors");
    ASSERT_FALSE(panels.empty());
    const std::string panel = panels[0]["_DoorLF"].get<std::string>();
    const glm::vec3 closed = PanelOffset(panel);
    Must({{"cmd", "click"}, {"name", "DoorOpen"}});
    Advance(0.6);
    // The left front panel slides out (-X) and forward (+Z).
    const glm::vec3 open = PanelOffset(panel);
    EXPECT_LT(open.x, closed.x - 0.01f);
    EXPECT_GT(open.z, closed.z + 0.01f);
    ASSERT_TRUE(WaitFor({{"active", "DoorClose"}}, 5));
    Must({{"cmd", "click"}, {"name", "DoorClose"}});
    Advance(0.6);
    const glm::vec3 shut = PanelOffset(panel);
    EXPECT_NEAR(shut.x, closed.x, 1e-3f);
    EXPECT_NEAR(shut.z, closed.z, 1e-3f);
    ASSERT_TRUE(WaitFor({{"state", "GamePlay"}}, 5));
    Must({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    ASSERT_TRUE(WaitFor({{"state", "MiddleStation"}}, 120));
    Advance(0.6);
    EXPECT_LT(PanelOffset(panel).x, closed.x - 0.01f);
}

}  // namespace
