// The traffic as a player meets it, through the automation driver: the fixture level
// traffic-crossing.json (an automatic boarding, a road crossing with gates, a car and a van,
// a freight train that releases a signal, a train on a parallel track) and Level1's signal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/Log.h"
#include "support/LevelDriverTest.h"
#include "world/TrafficInspectorPaths.h"

namespace {

namespace fs = std::filesystem;

// Where things are in the fixture level: the line runs straight along +Z from the origin, a
// lateral offset is +X.
constexpr double kGateCloseAt = 600.0;
constexpr double kCrossingAt = 700.0;
constexpr double kSignalAt = 1450.0;
constexpr double kBreachAt = 1445.0;
constexpr double kFreightTrackAt = 1500.0;

class TrafficRunTest : public LevelDriverTest {
protected:
    void SetUp() override {
        LevelDriverTest::SetUp();
        tl::RegisterLevelScenes(fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels", {fs::path(TRACKLINE_FIXTURE_DIR) / "levels"});
        RegisterTrafficInspectorPaths();
        tl::PlayerPrefs::SetInt("Qovra_TutorialDone", 1);
        // Whatever an earlier test left behind, the level starts from the beginning.
        GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    }

    double EngineZ() { return Get("TrainMovementScript._EngineRigidBody.position")[2].get<double>(); }
    Json Train(const std::string& name) { return Get("AIWayPointMovement.trains")[name]; }
    Json Gate() { return Get("OnTriggerFunctionalities.gates")["HornGateClose_0"]; }
    Json Vehicle(int k) { return Get("GateWaitingVehicle.vehicles")["Vehicle_0_" + std::to_string(k)]; }
    std::string Signal() { return Get("TrainSignalHandler.signals")["Signal_S1"]["mCurrentSignal"].get<std::string>(); }
    void Step(int frames) { Ok({{"cmd", "step"}, {"frames", frames}}); }
    void Throttle(double value) {
        Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 0.0}});
        Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", value}});
    }

    // The fixture level, boarded by itself and driven off at full throttle.
    void StartFixture() {
        Ok({{"cmd", "load"}, {"scene", "Level904"}});
        WaitState("GamePlay", 5);
        Throttle(1.0);
    }
};

TEST_F(TrafficRunTest, AnAutomaticBoardingWalksThePassengersInAndSetsOffWithoutTheDoorButtons) {
    Ok({{"cmd", "load"}, {"scene", "Level904"}});
    // No button is pressed: the doors open at once, the two passengers walk to them, the
    // doors close and the driver has the train a second later.
    const Json started = WaitState("GamePlay", 3);
    EXPECT_LT(started["time"].get<double>(), 2.0);
    EXPECT_FALSE(Ok({{"cmd", "find"}, {"name", "DoorOpen"}})["active"].get<bool>());
    EXPECT_FALSE(Ok({{"cmd", "find"}, {"name", "DoorClose"}})["active"].get<bool>());
    Throttle(1.0);
    Ok({{"cmd", "advance"}, {"seconds", 10}});
    EXPECT_GT(EngineZ(), 160.0) << "the train drives off";
}

TEST_F(TrafficRunTest, TheGatesComeDownBeforeTheTrainReachesTheRoadAndRiseOnceItHasCrossed) {
    StartFixture();
    struct Sample {
        double z, angle;
        bool warning;
        int lampsLit;
    };
    std::vector<Sample> samples;
    for (int i = 0; i < 60 * 70 && (samples.empty() || samples.back().z < kCrossingAt + 200.0); i += 6) {
        const Json g = Gate();
        samples.push_back({EngineZ(), g["armAngle"].get<double>(), g["warning"].get<bool>(), g["lampsLit"].get<int>()});
        Step(6);
    }
    ASSERT_GT(samples.back().z, kCrossingAt + 200.0);
    // Raised and dark until the engine reaches the closing zone.
    std::size_t first = 0;
    while (first < samples.size() && !samples[first].warning) {
        EXPECT_EQ(samples[first].angle, -50.0);
        EXPECT_EQ(samples[first].lampsLit, 0);
        ++first;
    }
    ASSERT_LT(first, samples.size());
    EXPECT_NEAR(samples[first].z, kGateCloseAt - 8.0, 12.0) << "the engine's nose enters the zone";
    // Down at an even 50 degrees a second: level within a second, well before the road.
    std::size_t level = first;
    while (level < samples.size() && samples[level].angle < 0.0) {
        if (level > first) {
            EXPECT_NEAR(samples[level].angle - samples[level - 1].angle, 5.0, 0.01);
        }
        ++level;
    }
    ASSERT_LT(level, samples.size());
    EXPECT_LE(level - first, 11u);
    EXPECT_LT(samples[level].z, kCrossingAt - 60.0);
    // Down and blinking while the train is on the road, and raised again after it.
    for (const Sample& s : samples) {
        if (s.z > kCrossingAt - 10.0 && s.z < kCrossingAt + 20.0) {
            EXPECT_EQ(s.angle, 0.0);
            EXPECT_TRUE(s.warning);
            EXPECT_EQ(s.lampsLit, 2);
        }
    }
    EXPECT_EQ(samples.back().angle, -50.0);
    EXPECT_FALSE(samples.back().warning);
    EXPECT_EQ(samples.back().lampsLit, 0);
}

TEST_F(TrafficRunTest, ACarCrossesTheRoadAheadOfTheTrainAndAVanWaitsAtTheClosedGate) {
    StartFixture();
    struct Sample {
        double z, carX, vanX;
        bool vanWaiting, warning;
    };
    std::vector<Sample> samples;
    for (int i = 0; i < 60 * 80 && (samples.empty() || samples.back().vanX > -89.0); i += 30) {
        samples.push_back({EngineZ(), Vehicle(0)["position"][0].get<double>(), Vehicle(1)["position"][0].get<double>(),
                           Vehicle(1)["waiting"].get<bool>(), Gate()["warning"].get<bool>()});
        Step(30);
    }
    ASSERT_LE(samples.back().vanX, -89.0) << "the van reaches the far end of its road";
    // The car: 60 m left of the line to 60 m right at 10 m/s, 5 m a sample while it drives,
    // over the line before the train gets there.
    bool carMoved = false;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double dx = samples[i].carX - samples[i - 1].carX;
        if (samples[i - 1].carX > -60.0 && samples[i].carX < 60.0) {
            EXPECT_NEAR(dx, 5.0, 0.01);
        }
        carMoved = carMoved || dx > 0.0;
        if (samples[i].carX > 0.0 && samples[i - 1].carX <= 0.0) {
            EXPECT_LT(samples[i].z, kCrossingAt - 100.0);
        }
    }
    EXPECT_TRUE(carMoved);
    EXPECT_EQ(samples.back().carX, 60.0);
    // The van: it pulls up short of the barrier on its side while the gate is down, stays
    // there while the train crosses, and drives over once the lamps stop.
    std::size_t waited = 0;
    for (const Sample& s : samples) {
        if (!s.vanWaiting) continue;
        ++waited;
        EXPECT_TRUE(s.warning);
        EXPECT_GT(s.vanX, 7.0);
        EXPECT_LT(s.vanX, 7.0 + 2.25 + 2.5);
    }
    EXPECT_GE(waited, 4u) << "two seconds at least";
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].vanX < 3.0 && samples[i - 1].vanX >= 3.0) {
            EXPECT_FALSE(samples[i].warning) << "the van crosses only after the gate has opened";
            EXPECT_GT(samples[i].z, kCrossingAt + 30.0);
        }
    }
}

TEST_F(TrafficRunTest, TheFreightRunsItsPathReleasesTheSignalForADriverWaitingThereAndParksAtItsEnd) {
    StartFixture();
    const Json waiting = Train("AITrain_T1");
    EXPECT_FALSE(waiting["mb_IsStart"].get<bool>());
    // Drive to the alert; the signal turns red; brake to a stand short of it.
    Ok({{"cmd", "wait"}, {"for", {{"log", "-- TrainSignalAlert--"}, {"since", logStart}}}, {"timeout", 120}});
    EXPECT_EQ(Signal(), "Red");
    EXPECT_TRUE(Train("AITrain_T1")["mb_IsStart"].get<bool>()) << "the start zone lies before the alert";
    Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 0.0}});
    Ok({{"cmd", "press"}, {"name", "Halt"}});
    Ok({{"cmd", "advance"}, {"seconds", 8}});
    const double stoppedAt = EngineZ();
    ASSERT_LT(stoppedAt, kBreachAt - 10.0);
    EXPECT_EQ(Signal(), "Red");

    // The freight comes along its track across the line at 15 m/s, waypoint after waypoint;
    // the signal clears when its front reaches the release zone 20 m to the right.
    std::vector<double> xs;
    int clearedAt = -1;
    for (int i = 0; i < 60 && clearedAt < 0; ++i) {
        const Json t = Train("AITrain_T1");
        xs.push_back(t["position"][0].get<double>());
        EXPECT_EQ(t["position"][2].get<double>(), kFreightTrackAt);
        EXPECT_EQ(t["waypointID"].get<int>(), 1) << "heading for the waypoint 60 m right of the line";
        if (Signal() == "Green") clearedAt = i;
        Step(30);
    }
    ASSERT_GE(clearedAt, 1) << "the signal never cleared, or was green already";
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 7.5, 0.01);
    // Its middle is half its 64 m length behind the front: the front reached +20.
    EXPECT_GE(xs.back() + 32.0, 20.0);
    EXPECT_LT(xs[xs.size() - 2] + 32.0, 20.0 + 7.5 + 2.0);
    EXPECT_LT(EngineZ(), stoppedAt + 2.0) << "the driver waited at the signal";
    EXPECT_EQ(Get("TrainSignalHandler.signals")["Signal_S1"]["_trainAlertExitCollider"]["enabled"], false);

    // Once it has passed the line, drive on through the signal: no breach.
    Ok({{"cmd", "advance"}, {"seconds", 4}});
    Ok({{"cmd", "release"}, {"name", "Halt"}});
    const Json xp = Get("GamePlayManager.mi_XPPoint");
    Throttle(1.0);
    for (int i = 0; i < 60 * 30 && EngineZ() < kSignalAt + 80.0; i += 30) Step(30);
    ASSERT_GE(EngineZ(), kSignalAt + 80.0);
    EXPECT_EQ(State(), "GamePlay");
    EXPECT_FALSE(Logged("Signal broke"));
    EXPECT_GE(Get("GamePlayManager.mi_XPPoint").get<int>(), xp.get<int>());

    // It stops for good on its last waypoint, 150 m right of the line.
    for (int i = 0; i < 20 && !Train("AITrain_T1")["atLastWaypoint"].get<bool>(); ++i) Step(60);
    const Json parked = Train("AITrain_T1");
    EXPECT_TRUE(parked["atLastWaypoint"].get<bool>());
    EXPECT_EQ(parked["waypointID"].get<int>(), 2);
    Step(120);
    EXPECT_EQ(Train("AITrain_T1")["position"], parked["position"]);
    EXPECT_NEAR(parked["position"][0].get<double>(), 150.0, 1e-3);
}

TEST_F(TrafficRunTest, TheTrainOnTheParallelTrackRunsFromTheStartAlongsideTheLine) {
    StartFixture();
    const Json before = Train("AITrain_T2");
    EXPECT_TRUE(before["mb_IsStart"].get<bool>());
    Step(120);
    const Json after = Train("AITrain_T2");
    EXPECT_NEAR(after["position"][2].get<double>() - before["position"][2].get<double>(), -40.0, 0.05);
    EXPECT_EQ(after["position"][0], before["position"][0]);
    EXPECT_NEAR(after["position"][0].get<double>(), -16.0, 1e-3);
}

TEST_F(TrafficRunTest, AShuttleGoesThereAndBackAlongItsTrackForAsLongAsTheLevelLasts) {
    StartFixture();
    // 300 m at 8 m/s each way, turning at each end of its track; sampled every second.
    std::vector<double> zs;
    for (int i = 0; i < 100; ++i) {
        const Json p = Ok({{"cmd", "find"}, {"name", "AITrain_T3"}})["position"];
        EXPECT_EQ(p[0].get<double>(), 25.0) << "it keeps to its track";
        zs.push_back(p[2].get<double>());
        Step(60);
    }
    std::size_t far = 0;
    for (std::size_t i = 0; i < zs.size(); ++i) far = zs[i] > zs[far] ? i : far;
    EXPECT_NEAR(zs[far], 2050.0, 8.0);
    ASSERT_GT(far, 10u);
    ASSERT_LT(far, zs.size() - 10);
    for (std::size_t i = 1; i + 1 < far; ++i) EXPECT_NEAR(zs[i] - zs[i - 1], 8.0, 0.2) << "out";
    std::size_t near = far;
    for (std::size_t i = far; i < zs.size(); ++i) near = zs[i] < zs[near] ? i : near;
    EXPECT_NEAR(zs[near], 1750.0, 8.0) << "back at the first waypoint";
    for (std::size_t i = far + 2; i < near; ++i) EXPECT_NEAR(zs[i] - zs[i - 1], -8.0, 0.2) << "back";
    EXPECT_GT(zs.back(), zs[near]) << "and out again";
}

// Level1 as shipped: the freight train T1 crosses the line at 3560 m and clears signal S1
// (3500 m, alert zone at 3250 m). A driver who stops at the red signal sees it turn green
// once T1 has passed its release zone, and drives on without a breach.
TEST_F(TrafficRunTest, InLevel1ADriverWhoStopsAtTheRedSignalSeesTheFreightClearItAndDrivesOn) {
    tl::PlayerPrefs::SetInt("CurrentLevel_Playerpref", 1);
    Ok({{"cmd", "load"}, {"scene", "Level1"}});
    DriveOff();
    // A plain driver to the alert: the limit less a little, the stop at Brook Street, every
    // hint answered.
    constexpr double kStop = 1550.0;
    bool stopped = false, braking = false;
    for (int frame = 0; frame < 60 * 60 * 5 && !Logged("-- TrainSignalAlert--"); frame += 10) {
        const std::string state = State();
        if (state == "Instruction") {
            const bool ok = Ok({{"cmd", "find"}, {"name", "InsOkButton"}})["visible"].get<bool>();
            Ok({{"cmd", "click"}, {"name", ok ? "InsOkButton" : "Halt"}});
            braking = false;
        } else if (state == "MiddleStation") {
            stopped = true;
        } else if (state == "GamePlay") {
            const double z = EngineZ();
            const double v = Get("TrainMovementScript.m_fTrainSpeed").get<double>();
            const int limit = Get("TrainMovementScript.m_iSpeedLimiterValue").get<int>();
            const double toStop = stopped ? 1e9 : kStop - z;
            const bool brake = (toStop < v * v / 60.0 + 15.0 && toStop > 60.0 && v > 0.0) || (toStop < 3.0) || v > limit + 2;
            const double target = toStop < 60.0 ? 8.0 : limit - 4.0;
            Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", !brake && v < target ? 1.0 : 0.0}});
            if (brake != braking) Ok({{"cmd", brake ? "press" : "release"}, {"name", "Halt"}});
            braking = brake;
        }
        Step(10);
    }
    ASSERT_TRUE(Logged("-- TrainSignalAlert--"));
    ASSERT_TRUE(stopped) << "the station stop came first";
    EXPECT_EQ(Signal(), "Red");
    EXPECT_TRUE(Train("AITrain_T1")["mb_IsStart"].get<bool>());

    // Brake to a stand short of the signal and wait there.
    Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 0.0}});
    if (!braking) Ok({{"cmd", "press"}, {"name", "Halt"}});
    for (int i = 0; i < 40 && Get("TrainMovementScript.m_fTrainSpeed").get<double>() > 0.0; ++i) Step(15);
    EXPECT_EQ(Get("TrainMovementScript.m_fTrainSpeed").get<double>(), 0.0);
    EXPECT_LT(EngineZ(), 3480.0);
    ASSERT_EQ(Signal(), "Red") << "the driver is at the signal before the freight has passed";

    // T1 (80 m long) comes across; the signal clears as its front reaches the release zone.
    const Json zone = Ok({{"cmd", "find"}, {"name", "AISignalRelease_S1"}})["position"];
    auto distanceToZone = [&] {
        const Json p = Train("AITrain_T1")["position"];
        return std::hypot(p[0].get<double>() - zone[0].get<double>(), p[2].get<double>() - zone[2].get<double>());
    };
    double before = distanceToZone();
    bool cleared = false;
    for (int i = 0; i < 60 && !cleared; ++i) {
        before = distanceToZone();
        Step(6);
        cleared = Signal() == "Green";
    }
    ASSERT_TRUE(cleared) << "S1 never cleared";
    EXPECT_GT(before, 40.0 + 2.0 - 2.5);
    EXPECT_LE(distanceToZone(), 40.0 + 2.0);

    // Drive on once it is over the line: past the signal and over T1's track, no breach.
    Ok({{"cmd", "advance"}, {"seconds", 5}});
    Ok({{"cmd", "release"}, {"name", "Halt"}});
    const int xp = Get("GamePlayManager.mi_XPPoint").get<int>();
    Throttle(1.0);
    for (int i = 0; i < 60 * 40 && EngineZ() < 3600.0; i += 30) Step(30);
    EXPECT_GE(EngineZ(), 3600.0);
    EXPECT_EQ(State(), "GamePlay");
    EXPECT_FALSE(Logged("Signal broke"));
    EXPECT_GE(Get("GamePlayManager.mi_XPPoint").get<int>(), xp);
}

}  // namespace
