/*
 * Drives a TrainMovementScript step by step and checks its read-out, drive, brake, constraints and
 * station stops. A typical test builds a train with MakeTrain, sets the throttle, brake, game
 * state or direction in shared objects, gives wheel body 0 a speed and calls Tick. The read-out,
 * the cap on the drive and the station stop follow from that speed, while throttle and brake steer
 * a ramp value that reaches the wheels as torque. The order of steps inside a test matters, since
 * the ramp, the read-out and the constraint regime carry over from one Tick to the next.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "race/TrainCollisionMultiPlayerHandler.h"
#include "train/TrainFixture.h"

namespace {

using S = eGAME_STATE;
using tl::RigidbodyConstraints;

class TrainMovementScriptTest : public TrainFixture {};

TEST_F(TrainMovementScriptTest, TheReadOutIsTheSquaredSpeedOverFiveCutToAWholeNumber) {
    struct Case {
        float speed;
        float shows;
    };
    MakeTrain(2);
    // The fraction is dropped, not rounded: 3 m/s gives 9 / 5 = 1.8 and shows 1. The sign is lost
    // in the square, so -10 shows 20 like 10. The value 31.6227766 is about the root of 1000 and
    // lands just short of 200, so it shows 199, which rounding would turn into 200.
    for (const Case c : {Case{10, 20}, Case{20, 80}, Case{2.2f, 0}, Case{3, 1}, Case{2, 0}, Case{-10, 20},
                         Case{31.6227766f, 199}, Case{0, 0}}) {
        SetSpeedOfWheel0(c.speed);
        Tick();
        EXPECT_EQ(train->m_fTrainSpeed, c.shows) << "at " << c.speed << " m/s";
    }
    // Only wheel body 0 is measured.
    SetSpeedOfWheel0(0);
    // A fast second wheel must not change the read-out, or a single spinning wheel elsewhere in
    // the list would alter cap and stops.
    wheels[1]->SetVelocity(glm::vec3(0, 0, 30));
    Tick();
    EXPECT_EQ(train->m_fTrainSpeed, 0.0f);
}

TEST_F(TrainMovementScriptTest, TheRampMovesOncePerWheelBody) {
    const float dt = 1.0f / 60.0f;
    for (int n : {1, 2, 8}) {
        MakeTrain(n, 1000);
        controller->controls.f_DiffInSpeed = 1.0f;
        Tick();
        float expected = 0.0f;
        // Each wheel body closes 0.005 * dt of the gap that is left. With a target of 1000 the
        // ramp stands at about 0.0833 after one wheel and 0.1667 after two, so a train with more
        // wheels gathers drive faster.
        for (int i = 0; i < n; ++i) expected += (1000.0f - expected) * 0.005f * dt;
        EXPECT_NEAR(train->_fTrainMoveVelocity, expected, 1e-4f) << n << " wheels";
        EXPECT_FLOAT_EQ(train->dragSpeed, 0.005f);
        // Each wheel got the value the ramp had reached at its turn: the last wheel the most.
        EXPECT_NEAR(wheels.back()->pendingTorque().x, expected, 1e-4f);
        // Less or equal, because with a single wheel front and back are the same body.
        EXPECT_LE(wheels.front()->pendingTorque().x, wheels.back()->pendingTorque().x);
    }
}

TEST_F(TrainMovementScriptTest, WithinFiftyOfTopSpeedTheRampQuickens) {
    MakeTrain(1, 1000, 100);
    controller->controls.f_DiffInSpeed = 1.0f;
    SetSpeedOfWheel0(std::sqrt(5.0f * 49.0f));  // shows 49: below 100 - 50
    Tick();
    EXPECT_FLOAT_EQ(train->dragSpeed, 0.005f);
    // The extra half under the root keeps the result away from the cut: 50.5 shows 50 for certain,
    // where exactly 50 could come out as 49.
    SetSpeedOfWheel0(std::sqrt(5.0f * 50.5f));  // shows 50
    Tick();
    EXPECT_FLOAT_EQ(train->dragSpeed, 0.007f);
}

TEST_F(TrainMovementScriptTest, NoTorqueAtThrottleZeroNorAtTheCap) {
    MakeTrain(2, 1000, 100);
    // A ramp well above 0 shows that it is the throttle that holds the torque back, not an empty
    // ramp.
    train->_fTrainMoveVelocity = 500.0f;
    controller->controls.f_DiffInSpeed = 0.0f;
    Tick();
    EXPECT_EQ(train->currentMaxSpeed, 0.0f);
    for (tl::Rigidbody* w : wheels) EXPECT_EQ(w->pendingTorque(), glm::vec3(0.0f));
    EXPECT_LT(train->_fTrainMoveVelocity, 500.0f);  // the ramp still heads for 0

    // Half throttle caps the drive at half the top speed: exactly 50 gets nothing, 49 does.
    controller->controls.f_DiffInSpeed = 0.5f;
    // The small addition lifts the speed just past the root of 250, so that rounding in the square
    // cannot turn the shown 50 into 49 and let the drive through.
    SetSpeedOfWheel0(std::sqrt(5.0f * 50.0f) + 1e-4f);
    Tick();
    EXPECT_EQ(train->m_fTrainSpeed, 50.0f);
    EXPECT_EQ(train->currentMaxSpeed, 50.0f);
    for (tl::Rigidbody* w : wheels) EXPECT_EQ(w->pendingTorque(), glm::vec3(0.0f));
    SetSpeedOfWheel0(std::sqrt(5.0f * 49.0f) + 1e-4f);
    Tick();
    for (tl::Rigidbody* w : wheels) EXPECT_GT(w->pendingTorque().x, 0.0f);
    // Throttle beyond the range still caps at the top speed.
    controller->controls.f_DiffInSpeed = 3.0f;
    Tick();
    // Throttle 3 counts as 1 here, otherwise the cap would read 300.
    EXPECT_EQ(train->currentMaxSpeed, 100.0f);
}

TEST_F(TrainMovementScriptTest, TheBrakeReplacesTheDriveAndTheRampRestartsFromMinusOne) {
    MakeTrain(3, 1000, 100);
    controller->controls.f_DiffInSpeed = 1.0f;
    train->_fTrainMoveVelocity = 300.0f;
    controller->controls.mb_IsBreak = true;
    // The lowest throttle together with the brake: the cap goes to 0 and not to -100.
    controller->controls.f_DiffInSpeed = -1.0f;
    SetSpeedOfWheel0(10);
    Tick();
    EXPECT_TRUE(train->ISBreak);
    // The 300 built up before is thrown away at once. The ramp is set to -1 instead of easing
    // down, and that same value is the torque each wheel gets.
    EXPECT_EQ(train->_fTrainMoveVelocity, -1.0f);
    EXPECT_EQ(train->currentMaxSpeed, 0.0f);
    for (tl::Rigidbody* w : wheels) EXPECT_EQ(w->pendingTorque(), glm::vec3(-1, 0, 0));
    // The brake pushes backwards whichever way the train runs.
    LevelEnabler::TrainDirection = -1;
    Tick();
    // Still -1 and not -2 or +1: the torque does not add up over two Ticks, and the direction,
    // which turns the sign of the drive, leaves the brake alone.
    for (tl::Rigidbody* w : wheels) EXPECT_EQ(w->pendingTorque(), glm::vec3(-1, 0, 0));

    LevelEnabler::TrainDirection = 1;
    controller->controls.mb_IsBreak = false;
    controller->controls.f_DiffInSpeed = 1.0f;
    Tick();
    EXPECT_FALSE(train->ISBreak);
    // After the release the ramp goes on from -1, not from 0. One wheel closes 1001 * 0.005 / 60,
    // about 0.083, so after three wheels the ramp is still near -0.75.
    float expected = -1.0f;
    for (int i = 0; i < 3; ++i) expected += (1000.0f - expected) * 0.005f / 60.0f;
    EXPECT_NEAR(train->_fTrainMoveVelocity, expected, 1e-4f);
}

TEST_F(TrainMovementScriptTest, BackwardsTheRampIsFastAndAfterReverseDoneDrivesOnlyBelowFive) {
    MakeTrain(1, 1000, 100);
    LevelEnabler::TrainDirection = -1;
    controller->controls.f_DiffInSpeed = 1.0f;
    // Rolling back at 4 shown, not yet ReverseDone: rate 5, capped by the throttle only.
    SetSpeedOfWheel0(std::sqrt(5.0f * 4.5f));
    Tick();
    EXPECT_FLOAT_EQ(train->dragSpeed, 5.0f);
    // Running backwards halves the torque of 1000 given to MakeTrain, and the ramp heads for this
    // 500. From 0, one step at rate 5 gives 500 * 5 / 60, about 41.7.
    EXPECT_FLOAT_EQ(train->fTrainMaximumTorque, 500.0f);
    EXPECT_NEAR(train->_fTrainMoveVelocity, 500.0f * 5.0f / 60.0f, 1e-3f);
    EXPECT_LT(wheels[0]->pendingTorque().x, 0.0f);  // drive times direction -1
    // Shows 60, far above the limit of 5 that applies later but below the cap of 100, so the
    // wheels are still driven.
    SetSpeedOfWheel0(std::sqrt(5.0f * 60.5f));
    Tick();
    EXPECT_LT(wheels[0]->pendingTorque().x, 0.0f);

    // From here the read-out must be below 5 for any drive, and the ramp rate doubles to 10. The
    // cases 4 and 5 sit on either side of that limit.
    LevelEnabler::ReverseDone = true;
    struct Case {
        float shows;
        bool drives;
    };
    for (const Case c : {Case{0, true}, Case{4, true}, Case{5, false}, Case{30, false}}) {
        SetSpeedOfWheel0(std::sqrt(5.0f * (c.shows + 0.5f)));
        Tick();
        EXPECT_EQ(train->m_fTrainSpeed, c.shows);
        EXPECT_FLOAT_EQ(train->dragSpeed, 10.0f);
        EXPECT_EQ(wheels[0]->pendingTorque().x < 0.0f, c.drives) << "showing " << c.shows;
    }
    // A direction other than 1 and -1 drives nothing.
    LevelEnabler::TrainDirection = 0;
    // Cleared, and the speed set to 0, so that neither the limit of 5 nor the cap can be the
    // reason for the missing torque.
    LevelEnabler::ReverseDone = false;
    SetSpeedOfWheel0(0);
    Tick();
    EXPECT_EQ(wheels[0]->pendingTorque(), glm::vec3(0.0f));
}

TEST_F(TrainMovementScriptTest, NoDriveOutsideGamePlay) {
    MakeTrain(2, 1000, 100);
    controller->controls.f_DiffInSpeed = 1.0f;
    for (S state : {S::Pause, S::Station, S::LevelComplete, S::Instruction, S::StartStation}) {
        GlobalVariables::mGameState = state;
        SetSpeedOfWheel0(3);
        Tick();
        // The speed is still measured in these states: 9 / 5 cut to 1. Only the drive is left out.
        EXPECT_EQ(train->m_fTrainSpeed, 1.0f) << tl::EnumToString(state);
        for (tl::Rigidbody* w : wheels) EXPECT_EQ(w->pendingTorque(), glm::vec3(0.0f)) << tl::EnumToString(state);
    }
}

TEST_F(TrainMovementScriptTest, DuringTheOpeningSweepTheReadOutHoldsAndTheDriveIsZero) {
    MakeTrain(2, 1000, 100);
    controller->controls.f_DiffInSpeed = 1.0f;
    SetSpeedOfWheel0(10);
    Tick();
    ASSERT_EQ(train->m_fTrainSpeed, 20.0f);
    GlobalVariables::mGameState = S::InitialDelay;
    // Measured, this would show 80. The read-out keeps the 20 from the GamePlay step, while the
    // ramp that step had started goes back to 0.
    SetSpeedOfWheel0(20);
    Tick();
    EXPECT_EQ(train->m_fTrainSpeed, 20.0f);
    EXPECT_EQ(train->_fTrainMoveVelocity, 0.0f);
    for (tl::Rigidbody* w : wheels) EXPECT_EQ(w->pendingTorque(), glm::vec3(0.0f));
}

TEST_F(TrainMovementScriptTest, TheEngineConstraintRegimeFollowsTheState) {
    MakeTrain(1);
    tl::Rigidbody* engine = train->_EngineRigidBody.get();
    struct Step {
        S state;
        bool kinematic;
        RigidbodyConstraints constraints;
    };
    // Starts released (false) with no constraints; GamePlay from there changes nothing.
    const Step steps[] = {
        {S::GamePlay, false, RigidbodyConstraints::None},
        {S::InitialDelay, true, RigidbodyConstraints::None},
        {S::GamePlay, false, RigidbodyConstraints::FreezePositionY},
        {S::StartStation, false, RigidbodyConstraints::FreezePositionY},  // states outside both lists keep it
        {S::Station, true, RigidbodyConstraints::None},
        {S::Share, true, RigidbodyConstraints::None},
        {S::Pause, false, RigidbodyConstraints::FreezePositionY},
        {S::LevelFailed, true, RigidbodyConstraints::None},
        {S::Instruction, false, RigidbodyConstraints::FreezePositionY},
        {S::Rate, true, RigidbodyConstraints::None},
        {S::ExitPopUp, true, RigidbodyConstraints::None},
        {S::Crash, true, RigidbodyConstraints::None},
        {S::GamePlay, false, RigidbodyConstraints::FreezePositionY},
        {S::LevelComplete, true, RigidbodyConstraints::None},
    };
    // All steps run on one train, so their order is part of the test. Constraints are written only
    // when the regime changes: the first GamePlay leaves None because the engine was already
    // released, while GamePlay after InitialDelay sets FreezePositionY. Moving a row can change
    // what the rows after it should expect.
    for (const Step& s : steps) {
        GlobalVariables::mGameState = s.state;
        Tick();
        EXPECT_EQ(train->ISKinematic, s.kinematic) << tl::EnumToString(s.state);
        EXPECT_EQ(engine->constraints, s.constraints) << tl::EnumToString(s.state);
    }
}

TEST_F(TrainMovementScriptTest, AStationStopNeedsTheTrainNearlyAtRest) {
    MakeTrain(2);
    handler->mb_IsStationTriggered = true;
    // Shows 0 but still rolls at 1.5 m/s: not yet.
    SetSpeedOfWheel0(1.5f);
    Tick();
    EXPECT_EQ(train->m_fTrainSpeed, 0.0f);
    EXPECT_TRUE(handler->mb_IsStationTriggered);
    EXPECT_TRUE(zone->enabled());
    SetSpeedOfWheel0(0.9f);
    Tick();
    EXPECT_FALSE(handler->mb_IsStationTriggered);
    EXPECT_FALSE(zone->enabled());
    EXPECT_TRUE(Logged("--OnStationStop.. isReverseFalse"));
    EXPECT_TRUE(Logged("OnStationLeaveTrain")) << "the level controller takes the stop";
    // Reported once per zone entry.
    const auto lines = tl::Log::LineCount();
    Tick();
    // Searches only the lines logged after the count was taken, so the report of the first stop
    // does not match here.
    EXPECT_FALSE(tl::Log::Contains("--OnStationStop", lines));
}

TEST_F(TrainMovementScriptTest, AStationStopOnAReverseRunOnlyLogs) {
    MakeTrain(1);
    handler->mb_IsStationTriggered = true;
    controller->controls.isReverse = true;
    Tick();
    // The trigger is used up as on a forward stop, but the zone stays enabled and the level rules
    // are not told.
    EXPECT_FALSE(handler->mb_IsStationTriggered);
    EXPECT_TRUE(Logged("--OnStationStop.. isReverseTrue"));
    EXPECT_FALSE(Logged("GamePlayManager.OnStationStopLevelBase"));
    EXPECT_TRUE(zone->enabled());
}

TEST_F(TrainMovementScriptTest, AStationStopInEndlessModeGoesToTheEndlessRules) {
    MakeTrain(1);
    GlobalVariables::isEndlessMode = true;
    handler->mb_IsStationTriggered = true;
    Tick();
    EXPECT_TRUE(Logged("GamePlayManager.OnStationStopEndless"));
    // The endless rules take the place of the normal stop handling and do not run in addition to
    // it.
    EXPECT_FALSE(Logged("--OnStationStop"));
    EXPECT_FALSE(zone->enabled());
}

TEST_F(TrainMovementScriptTest, NoStationStopOutsideGamePlayOrWhileMoving) {
    MakeTrain(1);
    handler->mb_IsStationTriggered = true;
    GlobalVariables::mGameState = S::Pause;
    Tick();
    // The train stands still here, so the state alone holds the stop back. The trigger stays set,
    // and a later Tick can still use it.
    EXPECT_TRUE(handler->mb_IsStationTriggered);
    GlobalVariables::mGameState = S::GamePlay;
    // Now the state is right and the speed alone is in the way: 3 m/s shows 1.
    SetSpeedOfWheel0(3);
    Tick();
    EXPECT_TRUE(handler->mb_IsStationTriggered);
}

TEST_F(TrainMovementScriptTest, TheRaceOpponentFollowsOnlyItsOwnThrottleAndBrake) {
    MakeTrain(1, 1000, 100);
    train->gameObject()->AddComponent<TrainCollisionMultiPlayerHandler>()->isAI = true;
    // The player's throttle and brake are set to the opposite of the opponent's, so a mix-up would
    // show: the cap would not be 0.25 * 100 = 25.
    controller->controls.f_DiffInSpeed = 1.0f;
    controller->controls.mb_IsBreak = true;
    controller->controls.f_DiffInSpeed_AI = 0.25f;
    controller->controls.mb_IsAIBreak = false;
    EXPECT_EQ(train->getSpeed(), 0.25f);
    EXPECT_FALSE(train->getBreak());
    Tick();
    EXPECT_EQ(train->currentMaxSpeed, 25.0f);
    // A race handler that is not the computer's is the player's train.
    train->gameObject()->GetComponent<TrainCollisionMultiPlayerHandler>()->isAI = false;
    // Changing isAI takes effect on the next call, so the answer is not one kept from the earlier
    // Tick.
    EXPECT_EQ(train->getSpeed(), 1.0f);
    EXPECT_TRUE(train->getBreak());
}

TEST_F(TrainMovementScriptTest, FirstTickSwitchesTheLampsOffAndSetsTheLimitToSixty) {
    MakeTrain(1);
    tl::GameObject* lamp = tl::GameObject::Create("HeadLight", train->gameObject());
    auto* light = lamp->AddComponent<tl::Light>();
    // The lamp has to be in the list before Start runs, since Start switches off the listed lamps.
    train->_TrainLights.push_back(tl::Ref<tl::Light>(light));
    EXPECT_EQ(train->m_iSpeedLimiterValue, 25);
    train->Start();
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(train->m_iSpeedLimiterValue, 60);
    train->SetLights(true);
    EXPECT_TRUE(light->enabled());
    train->RequestToRigiDrag(100);
    EXPECT_EQ(train->_EngineRigidBody->drag, 100.0f);
}

TEST_F(TrainMovementScriptTest, InstanceFindsTheTrainOrNothing) {
    // Without a train in the scene the result is null, so callers have to check it before use.
    EXPECT_EQ(TrainMovementScript::Instance(), nullptr);
    MakeTrain(1);
    EXPECT_EQ(TrainMovementScript::Instance(), train);
}

TEST_F(TrainMovementScriptTest, AnEmptyWheelListSkipsMeasuringDriveAndStops) {
    MakeTrain(0);
    handler->mb_IsStationTriggered = true;
    // A marker value: measuring a train at rest would replace it with 0. With no wheel body 0
    // there is no speed to judge, so the read-out and the station trigger stay as they were.
    train->m_fTrainSpeed = 7;
    Tick();
    EXPECT_EQ(train->m_fTrainSpeed, 7.0f);
    EXPECT_TRUE(handler->mb_IsStationTriggered);
}

TEST_F(TrainMovementScriptTest, OnCollisionDisableLimitsReleasesTheListedBodies) {
    MakeTrain(2);
    for (tl::Rigidbody* w : wheels) {
        w->constraints = RigidbodyConstraints::FreezeAll;
        train->_rigidBodiesToRemoveConsrtrain.push_back(tl::Ref<tl::Rigidbody>(w));
    }
    // The bodies are frozen fully beforehand, so None can only come from this call.
    train->OnCollisionDisableLimits();
    for (tl::Rigidbody* w : wheels) EXPECT_EQ(w->constraints, RigidbodyConstraints::None);
}

}  // namespace
