/*
 * Builds trains from the JSON assets and checks them against the descriptions read from the same
 * files, then drives one on a straight rail. The fixture registers the templates after the engine
 * is up, and each test instantiates by name or reads a description directly. Expected counts of
 * wheels, doors and bodies are worked out from the description, so the assets can change without
 * edits here as long as the built train agrees with them. The last two tests need no engine: they
 * feed damaged or absent input to the description reader and look for its log lines and standard
 * values.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "data/trains/TrainDescription.h"
#include "scenes/trains/TrainTemplates.h"
#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/RailVehicle.h"
#include "platform/physics/RailWheel.h"
#include "platform/scene/Templates.h"
#include "support/EngineFixture.h"
#include "train/TrainMovementScript.h"
#include "train/TrainWheels.h"
#include "train/TrainWheelsScript.h"
#include "world/TrainCollisionHandler.h"

namespace {

// The source directory is joined in at compile time, so the tests find the assets whatever the
// working directory is.
const std::filesystem::path kTrains = TRACKLINE_SOURCE_DIR "/assets/trains";

// Holds the two pieces of global state the driving test changes, the game state and the train
// direction, and puts them back so that later tests don't inherit them.
class TrainTemplatesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Templates are registered after the base set-up, and before any test body asks for one by
        // name.
        RegisterTrainTemplates(kTrains);
        savedState_ = GlobalVariables::mGameState;
    }
    void TearDown() override {
        GlobalVariables::mGameState = savedState_;
        // The direction isn't saved like the game state; it goes back to the fixed value 1.
        LevelEnabler::TrainDirection = 1;
        EngineTest::TearDown();
    }

private:
    eGAME_STATE savedState_{};
};

TEST_F(TrainTemplatesTest, EveryTemplateIsACompleteTrain) {
    int offered = 0;
    for (int n = 1; n <= 10; ++n) {
        const std::string name = "Train_" + std::to_string(n);
        // The description is read apart from the template, so what was built can be compared with
        // what the file says.
        const TrainDescription d = TrainDescription::Read(kTrains / (name + ".json"), name);
        // Problem lines from the reader begin with the file name, so a single log line naming this
        // file is enough to fail here.
        EXPECT_FALSE(Logged(name + ".json")) << "the asset file of " << name << " has problems";
        offered += d.offered ? 1 : 0;
        // Offered trains must be the lowest numbers without gaps. Together with the final count of
        // 5 this ties the global total to 5: trains 1 to 5 are offered, 6 to 10 are not.
        EXPECT_EQ(d.offered, n <= GlobalVariables::iTotalTrainsAvalaiable) << name;

        // The identity rotation and x = 0 matter: they make world x the same as the train's own
        // left and right, which the door point checks below rely on.
        tl::GameObject* train = tl::Templates::Instantiate(name, glm::vec3(0, 0, 100), glm::quat(1, 0, 0, 0));
        ASSERT_NE(train, nullptr) << name;
        EXPECT_EQ(train->name, name);
        EXPECT_EQ(train->tag, "TrainDriver");
        auto* movement = train->GetComponent<TrainMovementScript>();
        ASSERT_NE(movement, nullptr);
        EXPECT_NE(train->GetComponent<tl::RailVehicle>(), nullptr);
        EXPECT_EQ(movement->_fMaxSpeedOfTrain, d._fMaxSpeedOfTrain);
        EXPECT_EQ(movement->_iConstantForMoveVelocity, d._iConstantForMoveVelocity);
        // Spinning at its cap, a wheel rolls faster than the train's top speed.
        EXPECT_GT(movement->maxAngularVelocity * d.wheelRadius, d.topSpeedMetresPerSecond()) << name;

        ASSERT_TRUE(movement->_EngineRigidBody);
        EXPECT_EQ(movement->_EngineRigidBody->gameObject()->name, "Engine");
        ASSERT_TRUE(movement->_scrEngineColliderScript);
        EXPECT_TRUE(movement->_scrEngineColliderScript->IsEngine);
        EXPECT_NE(train->transform().FindDeep("EngineTrigger"), nullptr);

        ASSERT_EQ(static_cast<int>(movement->_WheelRigidBodys.size()), d.drivenWheels);
        for (const auto& w : movement->_WheelRigidBodys) {
            EXPECT_NE(w->GetComponent<tl::RailWheel>(), nullptr);
            EXPECT_NE(w->GetComponent<TrainWheelsScript>(), nullptr);
        }
        auto* wheels = train->GetComponent<TrainWheels>();
        ASSERT_NE(wheels, nullptr);
        EXPECT_EQ(wheels->_WheelColliders.size(), wheels->_Wheels.size());
        EXPECT_EQ(static_cast<int>(wheels->_Wheels.size()), d.drivenWheels);

        // The carriage count is held to 1 to 4 first, because the loop below only looks for four
        // names.
        ASSERT_GE(d.compartments, 1);
        ASSERT_LE(d.compartments, 4);
        for (int c = 1; c <= 4; ++c) {
            // Two truth values are compared, so surplus carriages fail as well as absent ones:
            // with a count of 2, Compartment1 and Compartment2 must exist and Compartment3 and
            // Compartment4 must not.
            EXPECT_EQ(train->transform().Find("Compartment" + std::to_string(c)) != nullptr, c <= d.compartments);
        }
        // Each carriage brings two entries of four leaves: 3 carriages make 6 entries and 24
        // leaves.
        EXPECT_EQ(static_cast<int>(movement->_CompartmentDoors.size()), 2 * d.compartments);
        for (const Doors& doors : movement->_CompartmentDoors) {
            // This has to be a fatal check, since the lines after it go through all four pointers.
            ASSERT_TRUE(doors._DoorLF && doors._DoorLB && doors._DoorRF && doors._DoorRB);
            // The leaves of an opening: front ahead of back, left on -X, right on +X.
            EXPECT_GT(doors._DoorLF->transform().localPosition().z, doors._DoorLB->transform().localPosition().z);
            EXPECT_GT(doors._DoorRF->transform().localPosition().z, doors._DoorRB->transform().localPosition().z);
            EXPECT_LT(doors._DoorLF->transform().localPosition().x, 0.0f);
            EXPECT_GT(doors._DoorRF->transform().localPosition().x, 0.0f);
        }
        EXPECT_GT(movement->_fDoorOpenZVal, 0.0f);
        EXPECT_EQ(movement->_LeftSideDoorPoints.size(), movement->_RightSideDoorPoints.size());
        // Each carriage has two points on either side, so index 0 used below exists for any
        // carriage count of at least 1.
        EXPECT_EQ(static_cast<int>(movement->_LeftSideDoorPoints.size()), 2 * d.compartments);
        // The left points lie on the left (-X) of the train, the right ones on the right.
        EXPECT_LT(movement->_LeftSideDoorPoints[0]->transform().position().x, -1.0f);
        EXPECT_GT(movement->_RightSideDoorPoints[0]->transform().position().x, 1.0f);
        EXPECT_GE(movement->_TrainLights.size(), 2u);
        for (const char* anchor : {"DriverView", "FreeHandDriverView", "FreeDoorView", "BridgeView_1", "TrainFullView",
                                   "TrainFrontView"}) {
            EXPECT_NE(train->transform().FindDeep(anchor), nullptr) << name << " " << anchor;
        }
        // Every body can be let loose after a race crash.
        EXPECT_EQ(static_cast<int>(movement->_rigidBodiesToRemoveConsrtrain.size()), 1 + d.drivenWheels + d.compartments);
        // The train is removed and a frame run before the next one is made at the same spot.
        tl::Destroy(train);
        Frames(1);
    }
    EXPECT_EQ(offered, 5);
}

// Two trains count as the same only if speed, power and length are all equal, so a difference in
// one of the three is enough.
TEST_F(TrainTemplatesTest, TheOfferedTrainsDifferInSpeedPowerAndLength) {
    std::vector<TrainDescription> offered;
    for (int n = 1; n <= 5; ++n) {
        offered.push_back(TrainDescription::Read(kTrains / ("Train_" + std::to_string(n) + ".json"), "Train"));
    }
    for (std::size_t i = 0; i < offered.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a train with itself: five trains
        // give 10 pairs.
        for (std::size_t j = i + 1; j < offered.size(); ++j) {
            const TrainDescription& a = offered[i];
            const TrainDescription& b = offered[j];
            const bool same = a._fMaxSpeedOfTrain == b._fMaxSpeedOfTrain &&
                              a._iConstantForMoveVelocity == b._iConstantForMoveVelocity && a.compartments == b.compartments;
            EXPECT_FALSE(same) << "trains " << i + 1 << " and " << j + 1;
        }
    }
}

// Goes through one whole run in order: accelerate, brake to a reported stop, then hold still. Each
// stage starts from the state the one before it left.
TEST_F(TrainTemplatesTest, ATemplateDrivesOnTheRailsAndStopsAtAStation) {
    tl::GameObject* line = tl::GameObject::Create("Line");
    line->AddComponent<tl::RailTrack>()->AddStraight(5000);
    GamePlayManager* controller = nullptr;
    {
        // The controller is created and disabled inside one batch scope. The test writes its
        // control values by hand from here on.
        tl::Engine::Batch batch;
        controller = tl::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
        controller->SetEnabled(false);
    }
    // The instance, game state and direction are all set before the train is instantiated, so it
    // starts out with them in place.
    GamePlayManager::SetInstance(controller);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    LevelEnabler::TrainDirection = 1;
    tl::GameObject* train = tl::Templates::Instantiate("Train_2", glm::vec3(0, 0, 100), glm::quat(1, 0, 0, 0));
    auto* movement = train->GetComponent<TrainMovementScript>();
    controller->controls.f_DiffInSpeed = 1.0f;
    // 1800 frames, which is thirty seconds at sixty frames a second.
    Frames(60 * 30);
    EXPECT_GT(movement->m_fTrainSpeed, 20.0f);
    // The train was placed at z = 100, so it must have covered about 50 units along the rail.
    EXPECT_GT(movement->_EngineRigidBody->position().z, 150.0f);
    // Every body rides the same rail, one behind the other.
    EXPECT_NEAR(movement->_EngineRigidBody->position().x, 0.0f, 1e-3f);

    // Braking inside an armed stop zone: the stop is reported once the train is at rest.
    movement->_scrEngineColliderScript->mb_IsStationTriggered = true;
    controller->controls.f_DiffInSpeed = -1.0f;
    controller->controls.mb_IsBreak = true;
    bool stopped = false;
    // Waits at most 3600 frames, a minute of driving, so a train that never stops fails the test
    // instead of hanging it.
    for (int i = 0; i < 60 * 60 && !stopped; ++i) {
        Frames(1);
        stopped = !movement->_scrEngineColliderScript->mb_IsStationTriggered;
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(Logged("--OnStationStop.. isReverseFalse"));
    EXPECT_LE(glm::length(movement->_WheelRigidBodys.front()->velocity()), 1.0f);
    // A station hold: wheel drag 50 and engine drag 100 keep it there.
    GlobalVariables::mGameState = eGAME_STATE::Station;
    movement->RequestToRigiDrag(100);
    // With the brake released, the hold can't be credited to the brake control.
    controller->controls.mb_IsBreak = false;
    // Half a second to settle comes first; the position is then compared over the next 120 frames,
    // two seconds.
    Frames(30);
    const glm::vec3 held = movement->_EngineRigidBody->position();
    Frames(120);
    EXPECT_NEAR(glm::length(movement->_EngineRigidBody->position() - held), 0.0f, 1e-3f);
}

// One damaged document: a label for failure messages, the JSON text, and the log line it must
// cause.
struct DamagedCase {
    const char* what;
    const char* text;
    const char* logLine;
};

TEST(TrainDescriptionTest, DamagedValuesAreLoggedAndTakeTheStandardValue) {
    // A default-built description supplies the expected values. The log lines below also spell
    // some of them out (120, 2, 8, 9000), so a changed default needs its row changed too.
    const TrainDescription standard;
    // Most rows leave out other fields as well, which are reported in their turn, so the test
    // looks for one line among those logged and doesn't compare the whole output.
    const DamagedCase cases[] = {
        {"not json", "{ this is not", "t.json: not a JSON object; Train_7 is built as the standard train"},
        {"a list", "[1, 2]", "t.json: not a JSON object; Train_7 is built as the standard train"},
        {"text for a number", R"({"_fMaxSpeedOfTrain": "fast"})", "t.json: _fMaxSpeedOfTrain must be a number; using 120"},
        {"too many carriages", R"({"compartments": {"count": 9}})",
         "t.json: compartments.count must be between 1 and 4; using 2"},
        {"fractional wheels", R"({"engine": {"drivenWheels": 2.5}})",
         "t.json: engine.drivenWheels must be a whole number; using 8"},
        {"negative mass", R"({"engine": {"mass": -4}})", "t.json: engine.mass must be between 100 and 500000; using 9000"},
        {"engine not an object", R"({"engine": 5})", "t.json: engine must be an object; using the standard values"},
        {"missing value", R"({})", "t.json: _iConstantForMoveVelocity is missing; using the standard value"},
    };
    for (const DamagedCase& c : cases) {
        // Only lines logged after this mark count. The first two rows expect the same text, so
        // without it the second could pass on the first one's line.
        const std::size_t from = tl::Log::LineCount();
        const TrainDescription d = TrainDescription::Parse(c.text, "Train_7", "t.json");
        EXPECT_TRUE(tl::Log::Contains(c.logLine, from)) << c.what;
        // The name comes from the argument, so it survives even when the text can't be parsed.
        EXPECT_EQ(d.templateName, "Train_7");
        EXPECT_EQ(d._fMaxSpeedOfTrain, standard._fMaxSpeedOfTrain) << c.what;
        EXPECT_EQ(d.compartments, standard.compartments) << c.what;
        EXPECT_EQ(d.drivenWheels, standard.drivenWheels) << c.what;
        EXPECT_EQ(d.engineMass, standard.engineMass) << c.what;
    }
}

// An unreadable path isn't fatal: the caller still gets a usable description under the requested
// name, and the log gives the path as it was passed.
TEST(TrainDescriptionTest, AMissingFileGivesTheStandardTrain) {
    const std::size_t from = tl::Log::LineCount();
    const TrainDescription d = TrainDescription::Read("/nonexistent/Train_3.json", "Train_3");
    EXPECT_TRUE(tl::Log::Contains("Cannot read /nonexistent/Train_3.json; Train_3 is built as the standard train", from));
    EXPECT_EQ(d.templateName, "Train_3");
    EXPECT_EQ(d.compartments, TrainDescription().compartments);
}

}  // namespace
