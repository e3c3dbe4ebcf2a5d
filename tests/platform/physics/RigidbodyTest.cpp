/*
 * Checks how bodies move under forces, torque, drag, constraints and kinematic moves, one fixed
 * step of 0.02 s at a time. Forces and torques collect on the body between steps, and the next
 * step turns them into velocity and uses them up. Some tests step the physics directly, others run
 * whole frames to see how frame time is cut into fixed steps. Most expected values come from force
 * / mass x 0.02.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/physics/PhysicsTestSupport.h"

using tl::ForceMode;
using tl::RigidbodyConstraints;

namespace {

struct DragCase {
    float drag;
    // The factor is 1 - drag x 0.02, held at 0 from a drag of 50 upwards: drag 3 gives 0.94, drag
    // 25 gives 0.5.
    float expectedFactorPerStep;
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, MultipliesVelocityEachFixedStep) {
    const DragCase c = GetParam();
    tl::GameObject* g = tl::GameObject::Create("Body");
    tl::Rigidbody* b = Body(g);
    b->drag = c.drag;
    b->SetVelocity(glm::vec3(0, 0, 10));
    Step();
    EXPECT_NEAR(b->velocity().z, 10.0f * c.expectedFactorPerStep, 1e-4f);
    Step();
    // The factor applies again to what is left: with drag 25 the speed goes 10, 5, 2.5.
    EXPECT_NEAR(b->velocity().z, 10.0f * c.expectedFactorPerStep * c.expectedFactorPerStep, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{0.0f, 1.0f}, DragCase{1.0f, 0.98f}, DragCase{3.0f, 0.94f},
                                           DragCase{25.0f, 0.5f}, DragCase{50.0f, 0.0f}, DragCase{100.0f, 0.0f},
                                           DragCase{1000.0f, 0.0f}));

TEST_F(PhysicsTest, DragOfFiftyHoldsABodyStillAgainstForces) {
    tl::GameObject* g = tl::GameObject::Create("Body");
    g->transform().SetPosition(glm::vec3(1, 2, 3));
    tl::Rigidbody* b = Body(g);
    b->drag = 50.0f;
    b->SetVelocity(glm::vec3(4, 0, 9));
    for (int i = 0; i < 20; ++i) {
        // Drag has to act after the force is added and before the body moves. In another order
        // each push would leave some speed or a small shift, and the exact comparisons below would
        // fail.
        b->AddForce(glm::vec3(0, 0, 500));
        Step();
    }
    EXPECT_EQ(b->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(g->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(PhysicsTest, TorqueAddedOverSeveralFramesActsTogetherAtTheNextFixedStep) {
    tl::GameObject* g = tl::GameObject::Create("Wheel");
    tl::Rigidbody* b = Body(g);
    b->mass = 6.0f;  // inertia 1 for the cube model
    // Without angular drag the spin reached in the step must stay unchanged in the frames after
    // it.
    b->angularDrag = 0.0f;
    b->maxAngularVelocity = 100.0f;
    // Frames of 5 ms: a fixed step only every fourth frame.
    const double dt = 0.005;
    int framesWithoutStep = 0;
    for (int i = 0; i < 3; ++i) {
        b->AddTorque(glm::vec3(2, 0, 0));
        // The step count proves that no fixed step ran in this frame, so the torque must still be
        // pending.
        const auto before = tl::PhysicsWorld::Get().stepCount();
        tl::Engine::Get().Frame(dt);
        if (tl::PhysicsWorld::Get().stepCount() == before) ++framesWithoutStep;
    }
    ASSERT_EQ(framesWithoutStep, 3);
    EXPECT_EQ(b->angularVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(b->pendingTorque(), glm::vec3(6, 0, 0));
    tl::Engine::Get().Frame(dt);  // the fixed step falls in this frame
    // Three frames of torque 2 make 6. With inertia 1 over 0.02 s that gives a spin of 0.12.
    EXPECT_NEAR(b->angularVelocity().x, 6.0f * 0.02f, 1e-5f);
    EXPECT_EQ(b->pendingTorque(), glm::vec3(0.0f));
    // Nothing more is added: the spin stays.
    Frames(8, dt);
    EXPECT_NEAR(b->angularVelocity().x, 0.12f, 1e-5f);
}

TEST_F(PhysicsTest, ForcesAreUsedUpByTheFirstOfTwoStepsInOneFrame) {
    tl::GameObject* g = tl::GameObject::Create("Body");
    tl::Rigidbody* b = Body(g);
    b->mass = 2.0f;
    b->AddForce(glm::vec3(0, 0, 10));
    tl::Engine::Get().Frame(0.04);  // two fixed steps
    EXPECT_EQ(tl::PhysicsWorld::Get().stepCount() > 0, true);
    // One step gives 10 / 2 x 0.02 = 0.05. If the second step used the force again, the speed
    // would be 0.1.
    EXPECT_NEAR(b->velocity().z, 10.0f / 2.0f * 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, ForceModesScaleAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        float expected;
    };
    // For a value of 10 on mass 2: Force is 10 / 2 x 0.02, Acceleration leaves out the mass,
    // Impulse leaves out the time (10 / 2), and VelocityChange leaves out both.
    for (const Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                         Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        tl::GameObject* g = tl::GameObject::Create("Body");
        tl::Rigidbody* b = Body(g);
        b->mass = 2.0f;
        b->AddForce(glm::vec3(10, 0, 0), c.mode);
        Step();
        EXPECT_NEAR(b->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        tl::Destroy(g);
        Frames(1);
    }
}

TEST_F(PhysicsTest, ConstraintsFreezeTheirWorldAxes) {
    tl::GameObject* g = tl::GameObject::Create("Body");
    tl::Rigidbody* b = Body(g);
    b->useGravity = true;
    b->constraints = RigidbodyConstraints::FreezePositionY;
    b->SetVelocity(glm::vec3(1, 5, 2));
    Step(10);
    EXPECT_FLOAT_EQ(g->transform().position().y, 0.0f);
    // Ten steps last 0.2 s, so the free axes travel 1 x 0.2 and 2 x 0.2.
    EXPECT_NEAR(g->transform().position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(g->transform().position().z, 0.4f, 1e-5f);

    b->constraints = RigidbodyConstraints::None;
    Step(10);
    // The frozen axis must have lost its upward 5 as well. Had that speed been kept, the body
    // would rise in these 0.2 s, as gravity takes off only about 2 m/s in that time.
    EXPECT_LT(g->transform().position().y, 0.0f);

    b->constraints = RigidbodyConstraints::FreezeAll;
    const glm::vec3 held = g->transform().position();
    // The body is still falling when everything is frozen, so this tests that existing motion
    // stops as well as that new torque has no effect.
    b->AddTorque(glm::vec3(0, 50, 0));
    Step(5);
    EXPECT_EQ(g->transform().position(), held);
    EXPECT_EQ(b->angularVelocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsTest, MaxAngularVelocityCapsSpin) {
    tl::GameObject* g = tl::GameObject::Create("Wheel");
    tl::Rigidbody* b = Body(g);
    b->angularDrag = 0.0f;
    b->maxAngularVelocity = 3.0f;
    b->AddRelativeTorque(glm::vec3(1000, 0, 0));
    Step();
    // The cap applies to the length of the spin vector, whatever its direction.
    EXPECT_NEAR(glm::length(b->angularVelocity()), 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, RelativeTorqueTurnsWithTheBody) {
    tl::GameObject* g = tl::GameObject::Create("Wheel");
    g->transform().SetEulerAngles(glm::vec3(0, 90, 0));  // local X now points along world -Z
    tl::Rigidbody* b = Body(g);
    // The torque is turned into world axes when it is added, so the pending value can be read
    // before a step runs.
    b->AddRelativeTorque(glm::vec3(5, 0, 0));
    EXPECT_NEAR(b->pendingTorque().z, -5.0f, 1e-4f);
    EXPECT_NEAR(b->pendingTorque().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowMovePositionAndReportTheirVelocity) {
    tl::GameObject* g = tl::GameObject::Create("Car");
    tl::Rigidbody* b = Body(g, true);
    b->AddForce(glm::vec3(1000, 0, 0));  // forces do not move kinematic bodies
    Step();
    EXPECT_EQ(g->transform().position(), glm::vec3(0.0f));
    b->MovePosition(glm::vec3(0, 0, 0.3f));
    Step();
    EXPECT_EQ(g->transform().position(), glm::vec3(0, 0, 0.3f));
    // The velocity of a kinematic body is its distance moved over the step: 0.3 / 0.02 = 15.
    EXPECT_NEAR(b->velocity().z, 15.0f, 1e-4f);
    // Moved by its transform (as a path follower does): the step measures that too.
    g->transform().SetPosition(glm::vec3(0, 0, 0.5f));
    Step();
    // Only the part since the last step counts: (0.5 - 0.3) / 0.02 = 10.
    EXPECT_NEAR(b->velocity().z, 10.0f, 1e-3f);
}

TEST_F(PhysicsTest, NoStepsWhileTimeStands) {
    tl::GameObject* g = tl::GameObject::Create("Body");
    tl::Rigidbody* b = Body(g);
    b->SetVelocity(glm::vec3(0, 0, 1));
    // At scale 0 the frames go by but no game time builds up for fixed steps. The scale is global,
    // so it is set back to 1 before the test goes on.
    tl::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(g->transform().position(), glm::vec3(0.0f));
    tl::Time::SetTimeScale(1.0f);
    Frames(3);
    EXPECT_GT(g->transform().position().z, 0.0f);
}

}  // namespace
