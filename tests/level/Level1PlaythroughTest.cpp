// The first career level played from its opening to the level-complete pop-up by a simple
// driver that reads the train's speed and position and answers with the throttle, the brake
// and the horn, as a player would. Every half second of the run goes into a trace, which must
// match the recorded one to the last digit: restructuring the game or speeding up the engine
// must never change what the player gets.
//
// After a change that is meant to alter the run, record the trace again with
//   TRACKLINE_RECORD_TRACES=1 build/debug/tests/trackline_tests --gtest_filter='Level1Playthrough*'
// and look at the difference before committing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/scene/Random.h"
#include "support/LevelDriverTest.h"

namespace {

// Level1's stop zones (middle of each) and horn zones, in metres along the line; the line runs
// almost straight along +Z, so the engine's Z is close enough to the distance for a driver.
constexpr double kStops[] = {1550.0, 4350.0};
constexpr double kHornZones[][2] = {{900.0, 1000.0}, {2480.0, 2595.0}};
// The driver pauses once, here, and resumes two seconds later.
constexpr double kPauseAt = 700.0;

class Level1PlaythroughTest : public LevelDriverTest {
protected:
    double EngineZ() { return Get("TrainMovementScript._EngineRigidBody.position")[2].get<double>(); }
    double Speed() { return Get("TrainMovementScript.m_fTrainSpeed").get<double>(); }
    int Limit() { return Get("TrainMovementScript.m_iSpeedLimiterValue").get<int>(); }

    // Presses or releases a button when the wish changes.
    void Hold(const std::string& button, bool wanted, bool& held) {
        if (wanted == held) return;
        Ok({{"cmd", wanted ? "press" : "release"}, {"name", button}});
        held = wanted;
    }

    void Line(std::ostringstream& out, int frame) {
        char z[32];
        std::snprintf(z, sizeof z, "%.4f", EngineZ());
        out << frame << ' ' << State() << " z=" << z << " v=" << Speed() << " limit=" << Limit()
            << " xp=" << Get("GamePlayManager.mi_XPPoint") << " stars=" << Get("GamePlayManager.unlockedStars")
            << " clock=" << Get("GameTimerHandler.text").get<std::string>() << '\n';
    }
};

TEST_F(Level1PlaythroughTest, TheRunFromOpeningToCompletionMatchesItsRecordedTrace) {
    tl::Random::InitState(7);
    tl::PlayerPrefs::SetInt("Qovra_TutorialDone", 1);
    tl::PlayerPrefs::SetInt("CurrentLevel_Playerpref", 1);
    tl::PlayerPrefs::SetInt("sTotalCoinsAvaliable", 2500);
    Ok({{"cmd", "load"}, {"scene", "Level1"}});
    DriveOff();

    std::ostringstream trace;
    const int framesPerSample = 30;
    bool paused = false;
    bool braking = false;
    bool atStation = false;
    bool horning = false;
    std::size_t nextStop = 0;
    int frame = 0;
    for (; frame < 60 * 60 * 8 && State() != "LevelComplete"; frame += framesPerSample) {
        if (frame % framesPerSample == 0) Line(trace, frame);
        const std::string state = State();
        if (state == "MiddleStation" && !atStation) {
            atStation = true;
            ++nextStop;
        } else if (state != "MiddleStation") {
            atStation = false;
        }
        if (state == "Instruction") {
            // A zone's hint: answered with its OK, or with the brake where it asks for one.
            const bool ok = Ok({{"cmd", "find"}, {"name", "InsOkButton"}})["visible"].get<bool>();
            trace << "hint answered with " << (ok ? "OK" : "Halt") << '\n';
            Ok({{"cmd", "click"}, {"name", ok ? "InsOkButton" : "Halt"}});
            braking = false;
        } else if (state == "GamePlay") {
            const double z = EngineZ();
            const double v = Speed();
            if (!paused && z > kPauseAt) {
                paused = true;
                Ok({{"cmd", "click"}, {"name", "PauseButton"}});
                WaitState("Pause", 2);
                trace << "paused\n";
                Ok({{"cmd", "step"}, {"frames", 120}});
                Ok({{"cmd", "click"}, {"name", "Resume"}});
                trace << "resumed " << State() << '\n';
            }
            // Braking from the displayed speed v takes roughly v² / 60 metres.
            const double toStop = nextStop < std::size(kStops) ? kStops[nextStop] - z : 1e9;
            const bool mustBrake = toStop < v * v / 60.0 + 15.0 && v > 0.0;
            const bool nearStop = toStop < 60.0;
            const double target = nearStop ? 8.0 : Limit() - 4.0;
            const bool brake = (mustBrake && !nearStop) || (nearStop && toStop < 3.0) || v > Limit() + 2;
            Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", !brake && v < target ? 1.0 : 0.0}});
            Hold("Halt", brake, braking);
            bool inHornZone = false;
            for (const auto& zone : kHornZones) inHornZone = inHornZone || (z > zone[0] + 5.0 && z < zone[1] - 5.0);
            Hold("Horn", inHornZone, horning);
        }
        Ok({{"cmd", "step"}, {"frames", framesPerSample}});
    }
    Line(trace, frame);
    Ok({{"cmd", "step"}, {"frames", 120}});
    trace << "coins=" << tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable")
          << " stars=" << tl::PlayerPrefs::GetInt("StarsGainedInEachLevel1")
          << " unlocked=" << tl::PlayerPrefs::GetInt("UnloackedLevelsCount") << '\n';
    ASSERT_EQ(State(), "LevelComplete") << trace.str();

    const std::filesystem::path recorded =
        std::filesystem::path(TRACKLINE_FIXTURE_DIR) / "traces" / "Level1-playthrough.txt";
    if (std::getenv("TRACKLINE_RECORD_TRACES")) {
        std::filesystem::create_directories(recorded.parent_path());
        std::ofstream(recorded) << trace.str();
        GTEST_SKIP() << "recorded " << recorded;
    }
    std::ifstream in(recorded);
    ASSERT_TRUE(in) << "no recorded trace at " << recorded;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(trace.str(), expected.str());
}

}  // namespace
