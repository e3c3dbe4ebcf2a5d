#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "race/RaceOpponentDriver.h"
#include "race/TrainMultiPlayerManager.h"
#include "scenes/race/RaceDriverTest.h"
#include "train/PointerHandler.h"

namespace {

class RaceSceneTest : public RaceDriverTest {
protected:
    const TrainMovementScript* OpponentMotion() {
        TrainMultiPlayerManager* race = TrainMultiPlayerManager::Instance();
        tl::GameObject* train = race ? race->newPlayerObject2.get() : nullptr;
        return train ? train->GetComponent<TrainMovementScript>() : nullptr;
    }
    float OpponentFront() {
        const TrainMovementScript* motion = OpponentMotion();
        if (!motion) return 0.0f;
        return motion->_scrEngineColliderScript->transform()->position().z + 1.0f;
    }
    // Steps until the opponent exists; answers the scene's time then.
    double UntilOpponent() {
        Ok({{"cmd", "wait"}, {"for", {{"active", "AIPlayer"}}}, {"timeout", 12}});
        return Elapsed();
    }
    // Steps until the opponent's driver has taken over; answers the scene's time then.
    double UntilDriving() {
        if (Ok({{"cmd", "find"}, {"name", "AIPlayer"}})["found"] != true) UntilOpponent();
        for (int i = 0; i < 60 * 8; ++i) {
            if (Get("RaceOpponentDriver.driving") == true) break;
            Ok({{"cmd", "step"}, {"frames", 1}});
        }
        return Elapsed();
    }
};

// The search panel's dots grow but never past 16 characters; the opponent appears 6 to 10 s
// in, the countdown shows 3, 2, 1 and Go a second apart, and only a second after "Go" does the
// opponent get a throttle, although the player has been driving all along.
TEST_F(RaceSceneTest, SearchThenOpponentThenCountdownThenTheOpponentSetsOff) {
    for (const std::uint64_t seed : {1u, 2u, 7u, 40u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartRace(seed);
        const float standing = PlayerFront();
        EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "SearchingText"}})["visible"], true);
        EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "AIPlayer"}})["found"], false);
        bool drivingSet = false;
        double created = -1.0;
        std::string shown;
        while (created < 0.0) {
            const Json text = Ok({{"cmd", "find"}, {"name", "SearchingText"}});
            const std::string label = text["text"];
            EXPECT_LE(label.size(), 16u);
            EXPECT_EQ(label.rfind("Searching", 0), 0u) << label;
            if (!drivingSet && Ok({{"cmd", "find"}, {"name", "Accelerometer"}})["visible"] == true) {
                Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
                drivingSet = true;
            }
            Ok({{"cmd", "step"}, {"frames", 1}});
            if (Ok({{"cmd", "find"}, {"name", "AIPlayer"}})["found"] == true) created = Elapsed();
            ASSERT_LT(Elapsed(), 11.0);
        }
        EXPECT_GE(created, 6.0);
        EXPECT_LE(created, 10.1);
        EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "SearchPanel"}})["active"], false);
        EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "CountDownText"}})["text"], "3");
        const Json start = Ok({{"cmd", "find"}, {"name", "AIPlayer"}})["position"];
        for (const char* step : {"2", "1", "Go"}) {
            Ok({{"cmd", "wait"}, {"for", {{"text", "CountDownText"}, {"equals", step}}}, {"timeout", 1.05}});
        }
        const double go = Elapsed();
        EXPECT_GE(go, 9.0);
        EXPECT_LE(go, 13.1);
        EXPECT_NEAR(go - created, 3.0, 0.05);
        EXPECT_FLOAT_EQ(Get("GamePlayManager.f_DiffInSpeed_AI").get<float>(), 0.0f);
        EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "AIPlayer"}})["position"], start);
        EXPECT_GT(PlayerFront(), standing + 1.0f) << "the player was driving during the search";
        const double off = UntilDriving();
        EXPECT_NEAR(off - go, 1.0, 0.05);
        EXPECT_GT(Get("GamePlayManager.f_DiffInSpeed_AI").get<float>(), 0.0f);
        EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "MultiplayerUICanvas"}})["visible"], false);
        // Strength 0 is never drawn; the throttle is the strength's.
        const int level = Get("TrainMultiPlayerManager.inteligenceLevel");
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 4);
        EXPECT_FLOAT_EQ(Get("RaceOpponentDriver.throttleCap").get<float>(),
                        (std::array<float, 5>{0.5f, 0.6f, 0.8f, 1.0f, 1.0f})[static_cast<std::size_t>(level)]);
    }
}

// A player who never moves loses once the opponent touches the finish; the loss writes only
// the coin balance (the stars reached so far, none here).
TEST_F(RaceSceneTest, APlayerWhoNeverMovesLosesAtTheOpponentsFinish) {
    StartRace(7);
    const float standing = PlayerFront();
    EXPECT_EQ(RunRace(400, false), "LevelFailed");
    EXPECT_GE(OpponentFront(), finishAt - 2.0f);
    EXPECT_NEAR(PlayerFront(), standing, 0.5f);
    Ok({{"cmd", "wait"}, {"for", {{"visible", "LevelFailed"}}}, {"timeout", 2}});
    EXPECT_EQ(Get("GamePlayManager.IsGameResult"), true);
    EXPECT_EQ(StoredKeys(), (std::set<std::string>{PreferenceKeys::Coins}));
    // Both markers on the progress bar: the opponent's at the top, the player's at the start.
    EXPECT_NEAR(Get("PointerHandler.opponentProgress").get<float>(), 1.0f, 0.01f);
    EXPECT_TRUE(PointerHandler::Instance()->_pointerOpponent->enabled());
    const float travel = Get("PointerHandler.pointerToTravel");
    const Json player = Get("PointerHandler._currentPointerPosition");
    const Json opponent = Get("PointerHandler._currentOppPointPos");
    EXPECT_NEAR(opponent[1].get<float>() - player[1].get<float>(), travel, 0.01f * travel);
}

// The same seed gives the same opponent, strength and finishing frame.
TEST_F(RaceSceneTest, TheSameSeedGivesTheSameRaceToTheFrame) {
    Json first[3], second[3];
    for (Json* run : {first, second}) {
        StartRace(11);
        EXPECT_EQ(RunRace(400, false), "LevelFailed");
        run[0] = Get("TrainMultiPlayerManager.randomTrain");
        run[1] = Get("TrainMultiPlayerManager.inteligenceLevel");
        run[2] = Elapsed();
        // A second run of the game: a fresh world and clock.
        TearDown();
        SetUp();
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(first[i], second[i]);
}

// Whoever runs a race signal red decides the race against themselves: "Signal broke." and the
// player loses, or the opponent does and the player wins.
TEST_F(RaceSceneTest, RunningARaceSignalRedLosesTheRace) {
    struct Case {
        bool playerRuns;
        const char* result;
    };
    for (const Case c : {Case{true, "LevelFailed"}, Case{false, "LevelComplete"}}) {
        SCOPED_TRACE(c.playerRuns ? "the player runs it" : "the opponent runs it");
        StartRace(7, 4);
        UntilDriving();
        if (c.playerRuns) {
            Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
        } else {
            // The opponent's driver looks away: full throttle, no brake.
            Ok({{"cmd", "set"}, {"path", "RaceOpponentDriver.driving"}, {"value", false}});
            Ok({{"cmd", "set"}, {"path", "GamePlayManager.f_DiffInSpeed_AI"}, {"value", 1.0}});
        }
        EXPECT_EQ(RunRace(300, false), c.result);
        EXPECT_TRUE(Logged("-- TrainSignalAlertMP"));
        EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "WarningText"}})["text"], "Signal broke.");
        Ok({{"cmd", "load"}, {"scene", "Start"}});
    }
}

// The opponent crashing into something on its track ends the race: the player wins and is
// told, and the crash leaves a view for the camera.
TEST_F(RaceSceneTest, TheOpponentCrashingWinsTheRaceForThePlayer) {
    StartRace(7);
    UntilOpponent();
    tl::GameObject* rock = tl::GameObject::Create("Rock");
    rock->tag = "Obstacle";
    rock->transform().SetPosition(glm::vec3(-7.0f, 0.0f, 400.0f));
    auto* box = rock->AddComponent<tl::BoxCollider>();
    box->SetSize(glm::vec3(3.0f, 3.0f, 1.0f));
    box->SetCenter(glm::vec3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(RunRace(200, false), "LevelComplete");
    EXPECT_TRUE(Logged("Toast: Opponent crashed!"));
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "LevelFailedCameraView"}})["found"], true);
    Ok({{"cmd", "wait"}, {"for", {{"visible", "LevelComplete"}}}, {"timeout", 2}});
    EXPECT_LT(OpponentFront(), 401.0f);
}

// The opponent keeps its track's limits, brakes in time for a lower one, and stands before a
// red race signal until it clears.
TEST_F(RaceSceneTest, TheOpponentKeepsItsLimitsAndStopsForItsSignals) {
    StartRace(7, 0);
    UntilDriving();
    const RaceSignal* own = nullptr;
    for (const RaceSignal* s : tl::FindObjectsOfType<RaceSignal>()) {
        if (s->opponentTrack) own = s;
    }
    ASSERT_NE(own, nullptr);
    float worst = -1e9f;
    bool braked = false, sawRed = false;
    for (int frame = 0; frame < 60 * 300 && State() == "GamePlay"; ++frame) {
        Ok({{"cmd", "step"}, {"frames", 1}});
        const float at = OpponentFront();
        int limit = 60;
        for (const auto& [board, value] : limits) {
            if (board <= at) limit = value;
        }
        worst = std::max(worst, OpponentMotion()->m_fTrainSpeed - static_cast<float>(limit));
        braked = braked || Get("RaceOpponentDriver.braking") == true;
        if (own->red) {
            sawRed = true;
            EXPECT_LT(at, own->breachAt) << "ran its signal red";
        }
    }
    // The race ended at the opponent's finish, not at its signal.
    EXPECT_EQ(State(), "LevelFailed");
    EXPECT_GE(OpponentFront(), finishAt - 2.0f);
    EXPECT_LE(worst, 0.0f);
    EXPECT_TRUE(braked);
    EXPECT_TRUE(sawRed);
}

// Where the opponent's driver aims: the limit in force (a little under it), the braking
// curve down to a lower limit ahead, and to a stand before a signal's breach point.
TEST_F(RaceSceneTest, TheOpponentsTargetSpeedFollowsLimitsAhead) {
    tl::GameObject* g = tl::GameObject::Create("Driver");
    auto* driver = g->AddComponent<RaceOpponentDriver>();
    driver->speedLimits = {{500.0f, 90}, {1100.0f, 60}};
    struct Case {
        float at;
        float target;
    };
    const float margin = RaceOpponentDriver::kLimitMargin;
    const float braking = RaceOpponentDriver::kPlannedBraking;
    for (const Case c : {Case{200.0f, 58.0f}, Case{600.0f, 88.0f}, Case{1100.0f - margin - 20.0f, 60.0f + 2.0f * braking * 20.0f / 5.0f},
                         Case{1100.0f - margin, 60.0f}, Case{1200.0f, 58.0f}}) {
        EXPECT_NEAR(driver->TargetSpeed(c.at), c.target, 0.05f) << c.at;
    }
}

}  // namespace
