// The endless scene played through the automation driver: the pieces it builds, a piece made
// as new after the train has been through it, and a long run at full throttle that serves
// every station.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailJunction.h"
#include "platform/physics/RailVehicle.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Random.h"
#include "platform/tween/WaypointMover.h"
#include "scenes/endless/EndlessSceneBuilder.h"
#include "support/LevelDriverTest.h"
#include "train/TrainMovementScript.h"
#include "world/AIWayPointMovement.h"
#include "world/OnTriggerFunctionalities.h"
#include "world/PatternManager.h"
#include "world/PatternScript.h"
#include "world/TrackChangeHandler.h"
#include "world/TrainSignalHandler.h"
#include "world/ValueHandler.h"

namespace {

using json = nlohmann::json;

// Loads the endless scene afresh for each test; the base class supplies the driver commands and
// the state query used throughout.
class EndlessSceneTest : public LevelDriverTest {
protected:
    void SetUp() override {
        LevelDriverTest::SetUp();
        tl::RegisterEndlessScene(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "endless");
        // Seeded before the load, so that the random choice of pieces repeats from run to run.
        tl::Random::InitState(7);
        tl::PlayerPrefs::SetInt("Qovra_TutorialDone", 1);
        Ok({{"cmd", "load"}, {"scene", "Endless"}});
        patterns = PatternManager::Instance();
        ASSERT_NE(patterns, nullptr);
    }
    void TearDown() override {
        LevelDriverTest::TearDown();
        // The global outlives the scene, and left set it would carry endless mode into later tests
        // of the same program.
        GlobalVariables::isEndlessMode = false;
    }
    PatternScript* Piece(int k) { return patterns->PieceAt(k); }

    PatternManager* patterns = nullptr;
};

TEST_F(EndlessSceneTest, TheSceneStartsOnTheStartPieceWithEveryOtherPieceParked) {
    EXPECT_TRUE(GlobalVariables::isEndlessMode);
    DriveOff();
    ASSERT_EQ(patterns->Patterns.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        PatternScript* piece = Piece(k);
        ASSERT_NE(piece, nullptr);
        EXPECT_NE(piece->firstTrack.get(), nullptr);
        EXPECT_FALSE(piece->_characterInfo.empty()) << k;
        EXPECT_NE(piece->_stationInfo._StationTrigger.get(), nullptr) << k;
        EXPECT_EQ(piece->transform()->position().x, k == 2 ? 0.0f : PatternManager::kParkedX) << k;
    }
    EXPECT_EQ(Get("PatternManager.trainPatternId"), 2);
    EXPECT_EQ(Get("PatternManager.PatternsGeneration"), "Random");
    EXPECT_EQ(patterns->skyboxes.size(), 6u);
    EXPECT_EQ(patterns->lights.size(), 6u);
    auto* vehicle = TrainMovementScript::Instance()->GetComponent<tl::RailVehicle>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_TRUE(vehicle->onRails());
    // Three parents up from the track is the piece itself, which proves that the train stands on
    // piece 2 and not merely on some rails.
    EXPECT_EQ(vehicle->track()->gameObject()->transform().parent()->parent()->parent()->gameObject(),
              Piece(2)->gameObject());
}

TEST_F(EndlessSceneTest, CrossingIntoThePlacedPieceStartsItsJunctionsAfreshUnderItsOwnSky) {
    DriveOff();
    GamePlayManager* level = GamePlayManager::Instance();
    patterns->SetToNextPattern();
    const int placed = patterns->nextPatternId;
    // A value other than 0, so that the check below can see it being set back.
    level->controls.mi_DirectionChangeArrayVal = 3;
    // The event is raised by hand in place of driving the train over to the new piece.
    ValueHandler::Entered.Raise();
    EXPECT_EQ(level->controls.mi_DirectionChangeArrayVal, 0);
    EXPECT_EQ(patterns->PieceUnderTrain(), Piece(placed));
    const tl::RenderSettings& sky = tl::RenderSettings::Current();
    EXPECT_EQ(sky.sun.get(), patterns->skyboxes[static_cast<std::size_t>(placed)].sun.get());
    EXPECT_EQ(sky.fogDensity, patterns->skyboxes[static_cast<std::size_t>(placed)].fogDensity);
    for (std::size_t k = 0; k < patterns->lights.size(); ++k)
        EXPECT_EQ(patterns->lights[k]->activeSelf(), static_cast<int>(k) == placed) << k;
}

TEST_F(EndlessSceneTest, AStationStopHoldsTheTrainSixSecondsAndPaysOnlyWhileTheClockRuns) {
    DriveOff();
    GamePlayManager* level = GamePlayManager::Instance();
    ASSERT_NE(level, nullptr);
    const json stop = Get("PatternManager.stationAhead");
    ASSERT_TRUE(stop.is_array()) << "the start piece's station lies ahead";
    struct Case {
        bool clockRunning;
        int coins;
    };
    // The second pass runs in the same scene with the clock off: the stop is held just as long but
    // pays nothing.
    for (const Case c : {Case{true, 500}, Case{false, 0}}) {
        GameTimerHandler::Instance()->isTimmerUpdate = c.clockRunning;
        // Both amounts are noted anew in each pass, since the first pass has already added 500 to
        // them.
        const int balance = tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable");
        const int collected = level->failure.InGameCoins;
        const std::size_t logged = tl::Log::LineCount();
        LevelEvents::EndlessStationStop.Raise();
        EXPECT_EQ(State(), "Station");
        EXPECT_EQ(level->failure.InGameCoins - collected, c.coins);
        EXPECT_EQ(tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable") - balance, c.coins);
        EXPECT_EQ(tl::Log::Contains("Reached in Time", logged), c.clockRunning);
        EXPECT_FALSE(GameTimerHandler::Instance()->isTimmerUpdate);
        // After 5.9 s the train still stands; the further 0.2 s makes 6.1 s, just past the
        // six-second stop.
        Ok({{"cmd", "advance"}, {"seconds", 5.9}});
        EXPECT_EQ(State(), "Station");
        // The piece's waiting passengers have walked to the doors and boarded.
        for (const CharacterInfo& passenger : patterns->PieceUnderTrain()->_characterInfo)
            EXPECT_FALSE(passenger._Character->activeSelf());
        Ok({{"cmd", "advance"}, {"seconds", 0.2}});
        EXPECT_EQ(State(), "GamePlay");
        // Departure: the piece's station is retired and the clock runs again.
        EXPECT_TRUE(Get("PatternManager.stationAhead").is_null());
        // This holds in the second pass as well, where the clock was off before the stop:
        // departure starts the clock rather than restoring its old setting.
        EXPECT_TRUE(GameTimerHandler::Instance()->isTimmerUpdate);
        // Brings back the retired station and the hidden passengers, so that the second pass
        // starts from the same piece as the first.
        patterns->PieceUnderTrain()->OnRequestToResetTrack();
    }
}

TEST_F(EndlessSceneTest, APieceLeftWithItsGateClosedAndItsSignalRedIsMadeAsNew) {
    DriveOff();
    // Piece 5 has a crossing with gates, a signal and a computer-driven train; piece 4 a junction.
    PatternScript* piece = Piece(5);
    ASSERT_EQ(piece->_RoadCrossingInfo.size(), 1u);
    ASSERT_EQ(piece->_AISignalHandler.size(), 1u);
    ASSERT_EQ(piece->_AIWayPointMovement.size(), 1u);
    OnTriggerFunctionalities* gate = piece->_RoadCrossingInfo[0].onTrigger.get();
    TrainSignalHandler* signal = piece->_AISignalHandler[0].get();
    AIWayPointMovement* train = piece->_AIWayPointMovement[0].get();
    ASSERT_TRUE(gate && signal && train);

    // What a train that went through leaves behind.
    gate->OnTriggered();
    for (auto& arm : gate->_ArrayOfGameObjects) arm->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 0.0f));
    signal->SetSignalToRed();
    signal->_trainAlertEntryCollider->SetEnabled(false);
    signal->_trainAlertExitCollider->SetEnabled(false);
    // The running flag, the waypoint number and the position are separate values, and the reset
    // has to put back each of them.
    train->mb_IsStart = true;
    train->waypointID = 1;
    train->transform()->SetPosition(train->_WayPoints[1]->transform().position());
    tl::GameObject* car = piece->_roadTraffic.front()->gameObject();
    const glm::vec3 carStart = car->transform().position();
    car->transform().SetPosition(carStart + glm::vec3(0.0f, 0.0f, 60.0f));
    piece->_stationInfo._StationTrigger->SetEnabled(false);
    piece->_stationInfo._StationStopPoint->SetActive(false);
    piece->_stationInfo._StationRoadBlocker->SetActive(false);
    std::vector<glm::vec3> waiting;
    for (CharacterInfo& c : piece->_characterInfo) {
        // Noted before the figure is moved, and in the order of _characterInfo, so that the loop
        // at the end can match them by index.
        waiting.push_back(c._Character->transform().localPosition());
        c._Character->transform().SetLocalPosition(glm::vec3(3.0f, 0.0f, 3.0f));
        c._Character->SetActive(false);
    }
    PatternScript* junctionPiece = Piece(4);
    ASSERT_EQ(junctionPiece->_scrTrackChange.size(), 1u);
    // The click throws the junction; thrown() at the end shows whether the reset took it back.
    junctionPiece->_scrTrackChange[0].trackChanger->OnChangeTrackClick();
    junctionPiece->_scrTrackChange[0].startCollider->SetActive(false);

    junctionPiece->OnRequestToResetTrack();
    // Piece 4 is reset directly, piece 5 through the manager, which passes the request on to the
    // piece named by nextPatternId.
    patterns->nextPatternId = 5;
    patterns->OnRequestToResetTrack();

    EXPECT_EQ(gate->mTriggerState, eTRIGGER_STATE::HornGateClose);
    for (auto& arm : gate->_ArrayOfGameObjects) EXPECT_NEAR(arm->transform().localEulerAngles().x, 310.0f, 0.01f);
    // Red is also the state after a reset, so the state alone proves little. The red object being
    // off and both colliders being on are what tell a reset signal from a used one.
    EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
    EXPECT_TRUE(signal->_trainAlertEntryCollider->enabled());
    EXPECT_TRUE(signal->_trainAlertExitCollider->enabled());
    EXPECT_FALSE(signal->mg_signalRed->activeSelf());
    EXPECT_FALSE(train->mb_IsStart);
    EXPECT_EQ(train->waypointID, 0);
    EXPECT_LT(glm::distance(train->transform()->position(), train->_WayPoints[0]->transform().position()), 1e-3f);
    EXPECT_LT(glm::distance(car->transform().position(), carStart), 1e-3f);
    EXPECT_TRUE(piece->_stationInfo._StationTrigger->enabled());
    EXPECT_TRUE(piece->_stationInfo._StationStopPoint->activeSelf());
    EXPECT_TRUE(piece->_stationInfo._StationRoadBlocker->activeSelf());
    for (std::size_t k = 0; k < waiting.size(); ++k) {
        tl::GameObject* figure = piece->_characterInfo[k]._Character.get();
        EXPECT_TRUE(figure->activeSelf());
        EXPECT_LT(glm::distance(figure->transform().localPosition(), waiting[k]), 1e-3f);
    }
    auto* rail = junctionPiece->_scrTrackChange[0].trackChanger->GetComponent<tl::RailJunction>();
    EXPECT_FALSE(rail->thrown());
    EXPECT_TRUE(junctionPiece->_scrTrackChange[0].startCollider->activeSelf());
}

// Thirty minutes of play at full throttle, stopping at every station: the line keeps coming,
// pieces follow the random rule, the scene does not grow, and the train never runs out of rails.
TEST_F(EndlessSceneTest, HalfAnHourAtFullThrottleServingEveryStationKeepsTheLineGoingAndTheSceneFlat) {
    // The list opens with the id held at load, so size() - 1 counts the pieces announced during
    // the run.
    std::vector<int> placed{patterns->nextPatternId};
    PatternManager::PiecePlaced.Connect(patterns, [&placed](int id) { placed.push_back(id); });
    DriveOff();
    TrainMovementScript* script = TrainMovementScript::Instance();
    auto* vehicle = script->GetComponent<tl::RailVehicle>();
    ASSERT_NE(vehicle, nullptr);

    constexpr double kDt = 1.0 / 20.0;
    // Ten frames of 0.05 s make one sample of half a second, so thirty minutes take 3600 samples.
    constexpr int kFramesPerSample = 10;
    bool braking = false;
    int stops = 0;
    bool atStation = false;
    std::size_t objectsAtFive = 0, objectsAtThirty = 0;
    double seconds = 0.0;
    int endsMet = 0;
    for (; seconds < 30.0 * 60.0; seconds += kDt * kFramesPerSample) {
        // Zero means not yet measured. The baseline is taken after five minutes, so objects made
        // early in the run are already part of it.
        if (objectsAtFive == 0 && seconds >= 5.0 * 60.0) objectsAtFive = tl::Engine::Get().objects().size();
        const std::string state = State();
        // Counted only on entering the state; a six-second stop spans about twelve samples and
        // would otherwise be counted that many times.
        if (state == "Station" && !atStation) ++stops;
        atStation = state == "Station";
        ASSERT_NE(state, "LevelFailed") << "after " << seconds << " s";
        if (state == "GamePlay") {
            const glm::vec3 engine = script->_EngineRigidBody->position();
            const glm::vec3 forward = script->_EngineRigidBody->gameObject()->transform().forward();
            // Stays this large when no station qualifies, which below means full throttle and no
            // braking.
            double toStop = 1e9;
            for (auto& ref : patterns->Patterns) {
                const StationInfo& s = ref->_stationInfo;
                // Departure retires a station, so served ones drop out here and the train does not
                // brake for them again.
                if (!s._StationTrigger->enabled() || !s._StationStopPoint->activeInHierarchy()) continue;
                // The dot product with the heading gives a signed distance, negative once the stop
                // is behind the engine. A stop 100 units ahead gives 85 after the 15 are taken
                // off.
                const double ahead = glm::dot(s._StationStopPoint->transform().position() - engine, forward) - 15.0;
                // A stop overrun by less than 10 still counts. The limit of 1500 leaves out pieces
                // far off to the side, whose forward distance alone could look small.
                if (ahead > -10.0 && ahead < toStop && glm::distance(s._StationStopPoint->transform().position(), engine) < 1500.0f)
                    toStop = ahead;
            }
            const double v = script->m_fTrainSpeed;
            // The braking distance grows with the square of the speed: at 60 it is 60 + 15 = 75,
            // at 90 it is 135 + 15 = 150. A train at rest is exempt, so that it can move off.
            const bool mustBrake = toStop < v * v / 60.0 + 15.0 && v > 0.0;
            const bool nearStop = toStop < 60.0;
            // A train arriving at speed 60 brakes from 75 down to 60 units, then rolls on with the
            // brake off, keeps going at about 8 by throttle, and brakes again below 3.
            const bool brake = (mustBrake && !nearStop) || (nearStop && toStop < 3.0);
            const double target = nearStop ? 8.0 : 1e9;
            Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", !brake && v < target ? 1.0 : 0.0}});
            // Sent only on a change, so Halt is pressed once and held. During a station stop this
            // block is skipped, and the release follows in the first sample after departure.
            if (brake != braking) Ok({{"cmd", brake ? "press" : "release"}, {"name", "Halt"}});
            braking = brake;
        }
        for (int f = 0; f < kFramesPerSample; ++f) tl::Engine::Get().Frame(kDt);
        // Looked at once per sample, so this counts samples spent at the end of the track, not
        // separate arrivals there.
        endsMet += vehicle->atEndOfTrack() ? 1 : 0;
        ASSERT_TRUE(vehicle->onRails()) << "after " << seconds << " s";
    }
    objectsAtThirty = tl::Engine::Get().objects().size();

    EXPECT_EQ(endsMet, 0) << "the train reached the end of the line";
    EXPECT_GE(placed.size() - 1, 20u);
    // Every piece passed was served: its station stop was made.
    EXPECT_GE(stops, 20);
    // Starts at the third entry because each one is compared with the two before it: 3, 1, 4, 3
    // passes, while 3, 1, 3 fails.
    for (std::size_t i = 2; i < placed.size(); ++i) {
        EXPECT_NE(placed[i], placed[i - 1]) << i;
        EXPECT_NE(placed[i], placed[i - 2]) << i;
    }
    ASSERT_GT(objectsAtFive, 0u);
    // Doubles are used because an unsigned subtraction would wrap if the scene had shrunk. With
    // 2000 objects after five minutes, up to 200 more or fewer pass.
    EXPECT_LE(std::abs(static_cast<double>(objectsAtThirty) - static_cast<double>(objectsAtFive)),
              0.1 * static_cast<double>(objectsAtFive))
        << objectsAtFive << " objects after 5 minutes, " << objectsAtThirty << " after 30";
    RecordProperty("pieces", static_cast<int>(placed.size() - 1));
}

}  // namespace
