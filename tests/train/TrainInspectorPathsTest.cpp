/*
 * Reads and writes component fields by text path through the inspector, as a tool would. Paths are
 * registered first and components created afterwards, so a path has to find its component at the
 * time of the call. The tests check that listed fields can be read, then compare a few values to
 * pin down how numbers, references, lists and vectors appear as JSON.
 */
#include <gtest/gtest.h>

#include "platform/scene/Inspector.h"
#include "train/PointerHandler.h"
#include "train/TrainFixture.h"
#include "train/TrainInspectorPaths.h"

namespace {

class TrainInspectorPathsTest : public TrainFixture {};

TEST_F(TrainInspectorPathsTest, TheTrainsFieldsAreReadableAndTheNumbersWritable) {
    RegisterTrainInspectorPaths();
    EXPECT_FALSE(tl::Inspector::Get("TrainMovementScript.m_fTrainSpeed").ok);  // no train yet
    MakeTrain(2);
    SetSpeedOfWheel0(10);
    // The speed field is worked out by the tick, so the wheel velocity must be set before it.
    Tick();
    // Several of these lists are left unfilled by MakeTrain; they must still read as ok.
    for (const char* field :
         {"_scrEngineColliderScript", "_EngineRigidBody", "m_iSpeedLimiterValue", "_iConstantForMoveVelocity",
          "_fMaxSpeedOfTrain", "maxAngularVelocity", "_fDoorOpenXVal", "_fDoorOpenZVal", "doorOpenTimer",
          "m_fTrainSpeed", "_fTrainMoveVelocity", "_WheelRigidBodys", "_TrainLights", "_LeftSideDoorPoints",
          "_RightSideDoorPoints", "_CompartmentDoors", "_rigidBodiesToRemoveConsrtrain", "ISKinematic",
          "fTrainMaximumTorque", "ISBreak", "dragSpeed", "currentMaxSpeed"}) {
        EXPECT_TRUE(tl::Inspector::Get(std::string("TrainMovementScript.") + field).ok) << field;
    }
    // The wheel moves at 10 and the reported train speed is 20, twice that.
    EXPECT_EQ(tl::Inspector::Get("TrainMovementScript.m_fTrainSpeed").value, 20.0);
    // A reference reads as the name of its object, and a list of references as an array of names.
    // An index and a further field lead into the body itself, where a vector is an array of three
    // numbers.
    EXPECT_EQ(tl::Inspector::Get("TrainMovementScript._EngineRigidBody").value, "Engine");
    EXPECT_EQ(tl::Inspector::Get("TrainMovementScript._WheelRigidBodys").value, nlohmann::json({"Wheel1", "Wheel2"}));
    EXPECT_EQ(tl::Inspector::Get("TrainMovementScript._WheelRigidBodys[0].velocity").value,
              nlohmann::json({0.0, 0.0, 10.0}));
    EXPECT_EQ(tl::Inspector::Get("TrainMovementScript._EngineRigidBody.position").value,
              nlohmann::json({0.0, 0.0, 0.0}));
    // The write is checked on the component as well, to show that it reached the live train. The
    // reference below refuses a number.
    EXPECT_TRUE(tl::Inspector::Set("TrainMovementScript._fMaxSpeedOfTrain", 150).error.empty());
    EXPECT_EQ(train->_fMaxSpeedOfTrain, 150.0f);
    EXPECT_FALSE(tl::Inspector::Set("TrainMovementScript._EngineRigidBody", 1).ok);
}

TEST_F(TrainInspectorPathsTest, TheProgressBarsFieldsAreReadable) {
    RegisterTrainInspectorPaths();
    auto* pointer = tl::GameObject::Create("ProgressBar")->AddComponent<PointerHandler>();
    pointer->totalDistance = 800;
    for (const char* field : {"totalDistance", "totalDistanceOpp", "finalPosition", "finalPositionOpp", "_pointerPlayer",
                              "_pointerOpponent", "_player", "_opponent", "startPlayerPosition", "startOppPosition",
                              "_pointerInitialPos", "_pointerOppInitPos", "pointerToTravel", "_currentPointerPosition",
                              "_currentOppPointPos", "_diffPointer", "opponentProgress", "oppDistanceTravelled"}) {
        EXPECT_TRUE(tl::Inspector::Get(std::string("PointerHandler.") + field).ok) << field;
    }
    EXPECT_EQ(tl::Inspector::Get("PointerHandler.totalDistance").value, 800.0);
    // An unset reference still reads as ok, with a null value, unlike a path whose component
    // doesn't exist, which isn't ok.
    EXPECT_TRUE(tl::Inspector::Get("PointerHandler._player").value.is_null());
}

}  // namespace
