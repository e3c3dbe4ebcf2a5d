#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsTestSupport.h"
#include "platform/physics/RailJunction.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/RailVehicle.h"
#include "platform/physics/RailWheel.h"

namespace {

// A small train: an engine body (4 t) with two wheels (0.5 t each, radius 0.5) under it and
// a carriage body (5 t) 15 m behind, each with a solid box.
struct TestTrain {
    tl::GameObject* root = nullptr;
    tl::RailVehicle* vehicle = nullptr;
    tl::Rigidbody* engine = nullptr;
    tl::Rigidbody* carriage = nullptr;
    std::vector<tl::Rigidbody*> wheels;
};

class RailVehicleTest : public PhysicsTest {
protected:
    tl::RailTrack* Track(const std::string& name, glm::vec3 at = glm::vec3(0)) {
        tl::GameObject* g = tl::GameObject::Create(name);
        g->transform().SetPosition(at);
        return g->AddComponent<tl::RailTrack>();
    }

    TestTrain Train(glm::vec3 at, float yawDegrees = 0) {
        TestTrain t;
        tl::Engine::Batch batch;  // wakes the parts together, as a template does
        t.root = tl::GameObject::Create("Train");
        t.root->transform().SetPosition(at);
        t.root->transform().SetEulerAngles(glm::vec3(0, yawDegrees, 0));
        t.vehicle = t.root->AddComponent<tl::RailVehicle>();
        tl::GameObject* engine = tl::GameObject::Create("Engine", t.root);
        engine->transform().SetLocalPosition(glm::vec3(0, 2, 0));
        engine->AddComponent<tl::BoxCollider>()->SetSize(glm::vec3(3, 3, 12));
        t.engine = Body(engine);
        t.engine->mass = 4000;
        for (float z : {4.0f, -4.0f}) {
            tl::GameObject* w = tl::GameObject::Create("Wheel", engine);
            w->transform().SetLocalPosition(glm::vec3(0, -1.5f, z));
            tl::Rigidbody* b = Body(w);
            b->mass = 500;
            b->maxAngularVelocity = 200;
            w->AddComponent<tl::RailWheel>()->radius = 0.5f;
            t.wheels.push_back(b);
        }
        tl::GameObject* carriage = tl::GameObject::Create("Compartment1", t.root);
        carriage->transform().SetLocalPosition(glm::vec3(0, 2, -15));
        carriage->AddComponent<tl::BoxCollider>()->SetSize(glm::vec3(3, 3, 12));
        t.carriage = Body(carriage);
        t.carriage->mass = 5000;
        return t;
    }
    void Push(TestTrain& t, float torque) {
        for (tl::Rigidbody* w : t.wheels) w->AddRelativeTorque(glm::vec3(torque, 0, 0));
    }
};

constexpr float kTotalMass = 4000 + 500 + 500 + 5000;

TEST_F(RailVehicleTest, WheelTorqueRollsTheWholeTrainAlongTheTrack) {
    Track("Line")->AddStraight(1000);
    TestTrain t = Train(glm::vec3(0, 0, 100));
    Step();  // lays it on
    ASSERT_TRUE(t.vehicle->onRails());
    Push(t, 1000);
    Step();
    // Two wheels, 1000 N m each at radius 0.5: 4000 N on 10 t for one step.
    const float expected = 4000.0f / kTotalMass * 0.02f;
    EXPECT_NEAR(t.vehicle->speed(), expected, 1e-5f);
    for (tl::Rigidbody* b : t.vehicle->bodies()) EXPECT_NEAR(b->velocity().z, expected, 1e-5f);
    EXPECT_NEAR(t.wheels[0]->angularVelocity().x, expected / 0.5f, 1e-4f);
    // Torque added in several frames between two steps adds up.
    Push(t, 1000);
    Push(t, 1000);
    Step();
    EXPECT_NEAR(t.vehicle->speed(), 3 * expected, 1e-5f);
    // Backwards torque rolls it back.
    for (int i = 0; i < 10; ++i) {
        Push(t, -1000);
        Step();
    }
    EXPECT_LT(t.vehicle->speed(), 0.0f);
}

TEST_F(RailVehicleTest, EachBodysDragTakesItsShareOfTheSpeed) {
    Track("Line")->AddStraight(1000);
    TestTrain t = Train(glm::vec3(0, 0, 100));
    Step();
    t.wheels[0]->SetVelocity(glm::vec3(0, 0, 10));
    EXPECT_FLOAT_EQ(t.vehicle->speed(), 10.0f);
    for (tl::Rigidbody* w : t.wheels) w->drag = 50;
    Step();
    // The wheels' 1 t loses all its speed, the other 9 t keep theirs.
    EXPECT_NEAR(t.vehicle->speed(), 10.0f * 9000.0f / kTotalMass, 1e-4f);
    // Every body held: the train stands.
    t.engine->drag = 100;
    t.carriage->drag = 50;
    Step();
    EXPECT_EQ(t.vehicle->speed(), 0.0f);
    const glm::vec3 held = t.engine->position();
    Push(t, 5000);
    Step(5);
    EXPECT_EQ(t.engine->position(), held);
}

TEST_F(RailVehicleTest, BodiesFollowTheRouteOneBehindTheOtherThroughACurve) {
    tl::RailTrack* line = Track("Line");
    line->AddStraight(100).AddCurve(150, 45).AddStraight(300);
    TestTrain t = Train(glm::vec3(0, 0, 60));
    Step();
    t.vehicle->SetSpeed(20);
    Step(400);  // 160 m: through the curve
    for (tl::Rigidbody* b : {t.engine, t.carriage}) {
        float sep = 0;
        line->ClosestDistance(b->position(), &sep);
        EXPECT_NEAR(sep, 2.0f, 0.05f);  // the bodies ride 2 m above the rail
    }
    const float engineAt = line->ClosestDistance(t.engine->position());
    const float carriageAt = line->ClosestDistance(t.carriage->position());
    EXPECT_NEAR(engineAt - carriageAt, 15.0f, 0.01f);
    EXPECT_NEAR(engineAt, 220.0f, 0.05f);
    // The carriage faces along the rail where it is.
    const glm::vec3 facing = t.carriage->transform()->forward();
    EXPECT_GT(glm::dot(facing, line->TangentAt(carriageAt)), 0.9999f);
    // And the wheels are wheels: they have turned.
    EXPECT_GT(std::abs(t.wheels[0]->angularVelocity().x) + std::abs(t.wheels[0]->angularVelocity().z), 1.0f);
}

TEST_F(RailVehicleTest, AtADeadEndTheTrainStopsWithItsFrontAtTheEnd) {
    tl::RailTrack* line = Track("Line");
    line->AddStraight(200);
    TestTrain t = Train(glm::vec3(0, 0, 150));
    Step();
    t.vehicle->SetSpeed(30);
    Step(200);
    EXPECT_TRUE(t.vehicle->atEndOfTrack());
    EXPECT_EQ(t.vehicle->speed(), 0.0f);
    // The front wheel (4 m ahead of the engine) stands on the last metre of rail.
    EXPECT_NEAR(t.wheels[0]->position().z, 200.0f, 1e-3f);
    // Backing away is free, and at the other end it stops again with its last body there.
    t.vehicle->SetSpeed(-30);
    Step(400);
    EXPECT_TRUE(t.vehicle->atEndOfTrack());
    EXPECT_NEAR(t.carriage->position().z, 0.0f, 1e-3f);
}

TEST_F(RailVehicleTest, TheJunctionSettingWhenTheFrontArrivesDecidesTheRoute) {
    tl::RailTrack* trunk = Track("Trunk");
    trunk->AddStraight(100);
    tl::RailTrack* main = Track("Main", glm::vec3(0, 0, 100));
    main->AddStraight(300);
    tl::RailTrack* branch = Track("Branch", glm::vec3(0, 0, 100));
    branch->AddCurve(200, 30).AddStraight(300);
    auto* junction = tl::GameObject::Create("Junction")->AddComponent<tl::RailJunction>();
    junction->Lay(trunk, tl::RailEnd::End, main, tl::RailEnd::Start, branch, tl::RailEnd::Start);

    TestTrain t = Train(glm::vec3(0, 0, 40));
    Step();
    t.vehicle->SetSpeed(20);
    Step(100);  // 40 m on: the front is not at the junction yet
    junction->Throw();
    Step(200);  // 80 m more
    EXPECT_EQ(t.vehicle->track(), branch);
    EXPECT_GT(t.engine->position().x, 1.0f);
    // Setting it back under the train changes nothing for this train.
    junction->Restore();
    Step(100);
    EXPECT_EQ(t.vehicle->track(), branch);
    // Backing up takes it back through the junction onto the trunk, whatever the setting.
    t.vehicle->SetSpeed(-20);
    Step(400);
    EXPECT_EQ(t.vehicle->track(), trunk);
    EXPECT_NEAR(t.engine->position().x, 0.0f, 1e-3f);
}

TEST_F(RailVehicleTest, ASolidColliderAcrossTheLineStopsTheTrainAtContact) {
    Track("Line")->AddStraight(1000);
    tl::GameObject* buffer = Box("BufferStop", glm::vec3(0, 2, 300), glm::vec3(4, 4, 1));
    Record(buffer);
    TestTrain t = Train(glm::vec3(0, 0, 100));
    Record(t.engine->gameObject());
    Step();
    t.vehicle->SetSpeed(25);
    Step(600);
    EXPECT_TRUE(t.vehicle->blocked());
    EXPECT_EQ(t.vehicle->speed(), 0.0f);
    // The engine's box (6 m ahead of its centre) ends at the buffer's face.
    EXPECT_NEAR(t.engine->position().z + 6.0f, 299.5f, 0.01f);
    EXPECT_LE(t.engine->position().z + 6.0f, 299.5f);
    EXPECT_EQ(Count("BufferStop collision-enter Engine"), 1);
    EXPECT_EQ(Count("Engine collision-enter BufferStop"), 1);
    EXPECT_GT(Count("Engine collision-stay BufferStop"), 0);
    // Pushing on does not get it through; backing off ends the contact.
    for (int i = 0; i < 20; ++i) {
        Push(t, 50000);
        Step();
    }
    EXPECT_LE(t.engine->position().z + 6.0f, 299.5f);
    t.vehicle->SetSpeed(-5);
    Step(5);
    EXPECT_EQ(Count("Engine collision-exit BufferStop"), 1);
    // A switched-off obstacle no longer stops it.
    buffer->GetComponent<tl::BoxCollider>()->SetEnabled(false);
    t.vehicle->SetSpeed(25);
    Step(100);
    EXPECT_GT(t.engine->position().z, 300.0f);
}

TEST_F(RailVehicleTest, TriggerZonesAlongTheLineSeeTheTrainPass) {
    Track("Line")->AddStraight(1000);
    Record(Box("Zone", glm::vec3(0, 1, 200), glm::vec3(6, 4, 2), true));
    TestTrain t = Train(glm::vec3(0, 0, 100));
    Step();
    t.vehicle->SetSpeed(20);
    Step(500);
    // Two bodies with a box each went through.
    EXPECT_EQ(Count("Zone trigger-enter Engine"), 1);
    EXPECT_EQ(Count("Zone trigger-exit Engine"), 1);
    EXPECT_EQ(Count("Zone trigger-enter Compartment1"), 1);
    EXPECT_EQ(Count("Zone trigger-exit Compartment1"), 1);
}

TEST_F(RailVehicleTest, WithNoTrackNearItATrainRunsOnAStraightLine) {
    Track("FarAway", glm::vec3(500, 0, 0))->AddStraight(100);
    TestTrain t = Train(glm::vec3(0, 0, 0), 90);
    Step();
    EXPECT_FALSE(t.vehicle->onRails());
    EXPECT_TRUE(Logged("Train Train found no track within 10 m; it runs on a straight line"));
    t.vehicle->SetSpeed(10);
    Step(50);
    EXPECT_NEAR(t.engine->position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(t.engine->position().z, 0.0f, 1e-3f);
}

TEST_F(RailVehicleTest, ATrainFacingAgainstTheTrackRunsTheOtherWay) {
    Track("Line")->AddStraight(1000);
    TestTrain t = Train(glm::vec3(0, 0, 500), 180);
    Step();
    Push(t, 1000);
    Step();
    EXPECT_GT(t.vehicle->speed(), 0.0f);
    EXPECT_LT(t.engine->velocity().z, 0.0f);
    // The carriage is behind, that is at larger Z.
    EXPECT_NEAR(t.carriage->position().z, 515.0f, 1e-2f);
}

TEST_F(RailVehicleTest, SettingABodysVelocitySetsTheTrainsSpeed) {
    Track("Line")->AddStraight(1000);
    TestTrain t = Train(glm::vec3(0, 0, 100));
    Step();
    t.vehicle->SetSpeed(12);
    Step();
    t.carriage->SetVelocity(glm::vec3(0));
    EXPECT_EQ(t.vehicle->speed(), 0.0f);
    Step();
    EXPECT_EQ(t.wheels[0]->velocity(), glm::vec3(0.0f));
}

TEST_F(RailVehicleTest, WheelsAtTheirSpinCapPushNoFurther) {
    Track("Line")->AddStraight(100000);
    TestTrain t = Train(glm::vec3(0, 0, 100));
    for (tl::Rigidbody* w : t.wheels) w->maxAngularVelocity = 20;  // 10 m/s at radius 0.5
    Step();
    for (int i = 0; i < 2000; ++i) {
        Push(t, 20000);
        Step();
    }
    EXPECT_GE(t.vehicle->speed(), 10.0f);
    EXPECT_LT(t.vehicle->speed(), 10.5f);
    EXPECT_NEAR(glm::length(t.wheels[0]->angularVelocity()), 20.0f, 1e-3f);
}

TEST_F(RailVehicleTest, AKinematicBodyHoldsTheTrain) {
    Track("Line")->AddStraight(1000);
    TestTrain t = Train(glm::vec3(0, 0, 100));
    Step();
    t.engine->isKinematic = true;
    t.vehicle->SetSpeed(10);
    Push(t, 1000);
    Step();
    EXPECT_EQ(t.vehicle->speed(), 0.0f);
}

// A standing train rides on whatever its rails do between two steps: moved, turned with what
// carries them, or laid again in another shape. Each time the engine ends up 2 m over the
// rail at the same distance along it.
TEST_F(RailVehicleTest, AStandingTrainFollowsItsRailsWhenTheyChange) {
    using Change = std::function<void(tl::RailTrack* line, tl::GameObject* ground)>;
    const std::vector<std::pair<const char*, Change>> cases = {
        {"the track is moved", [](tl::RailTrack* l, tl::GameObject*) { l->transform()->SetPosition({10, 0, 0}); }},
        {"the ground under it turns", [](tl::RailTrack*, tl::GameObject* g) { g->transform().SetEulerAngles({0, 90, 0}); }},
        {"the track is laid again",
         [](tl::RailTrack* l, tl::GameObject*) {
             l->ClearPieces();
             l->AddStraight(50).AddCurve(100, 90).AddStraight(500);
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        tl::Engine::Get().Reset();
        tl::GameObject* ground = tl::GameObject::Create("Ground");
        tl::RailTrack* line = tl::GameObject::Create("Line", ground)->AddComponent<tl::RailTrack>();
        line->AddStraight(1000);
        TestTrain t = Train(glm::vec3(0, 0, 100));
        Step(3);
        ASSERT_TRUE(t.vehicle->onRails());
        const glm::vec3 before = t.engine->position();
        change(line, ground);
        Step();
        float sep = 0;
        EXPECT_NEAR(line->ClosestDistance(t.engine->position(), &sep), 100.0f, 0.05f);
        EXPECT_NEAR(sep, 2.0f, 0.05f);
        EXPECT_GT(glm::length(t.engine->position() - before), 1.0f);
    }
}

}  // namespace
