/*
 * Steps small physics scenes and checks which trigger and collision callbacks are heard, by whom
 * and in what order. Recorders on the objects write lines such as "Zone trigger-enter Probe"
 * (hearer, callback, other object) into the shared list events, which the tests compare, count or
 * search. A test places its objects, attaches recorders, moves a body or sets its velocity, steps,
 * then reads the list. Lines stay until events.clear(), so a count covers every step since then.
 */
#include <gtest/gtest.h>

#include "platform/physics/PhysicsTestSupport.h"
#include "platform/scene/Engine.h"

namespace {

// A zone on the line and a probe that a kinematic body carries through it.
class ZoneTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The zone is 4 deep around z = 10, so it spans 8 to 12, and the probe reaches 0.5 either
        // side of the carrier. At 5 the probe is clear of it, at 9 it overlaps, and at 20 it is
        // out again.
        zone = Box("Zone", glm::vec3(0, 0, 10), glm::vec3(4, 4, 4), true);
        zoneRecorder = Record(zone);
        carrier = tl::GameObject::Create("Carrier");
        carrierBody = Body(carrier, true);
        Record(carrier);
        // The probe gets a collider but no body of its own. It hangs under the carrier, whose
        // recorder therefore hears the probe's triggers too.
        probe = Box("Probe", glm::vec3(0), glm::vec3(1, 1, 1), true, carrier);
        Record(probe);
    }
    void MoveTo(float z) {
        carrierBody->MovePosition(glm::vec3(0, 0, z));
        Step();
    }

    tl::GameObject* zone = nullptr;
    CallbackRecorder* zoneRecorder = nullptr;
    tl::GameObject* carrier = nullptr;
    tl::Rigidbody* carrierBody = nullptr;
    tl::GameObject* probe = nullptr;
};

TEST_F(ZoneTest, EnterStayExitReachBothSidesAndTheBodysObject) {
    MoveTo(5);
    EXPECT_TRUE(events.empty());
    MoveTo(9);
    // Whole lists are compared, so the order counts as well: zone, probe, then the object that
    // holds the body.
    EXPECT_EQ(events, (std::vector<std::string>{"Zone trigger-enter Probe", "Probe trigger-enter Zone",
                                                "Carrier trigger-enter Zone"}));
    events.clear();
    MoveTo(10);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone trigger-stay Probe", "Probe trigger-stay Zone",
                                                "Carrier trigger-stay Zone"}));
    events.clear();
    MoveTo(20);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone trigger-exit Probe", "Probe trigger-exit Zone",
                                                "Carrier trigger-exit Zone"}));
}

TEST_F(ZoneTest, SwitchingTheZoneOffSendsNoExitAndOnAgainSendsANewEnter) {
    MoveTo(10);
    ASSERT_EQ(Count("Zone trigger-enter Probe"), 1);
    zone->GetComponent<tl::BoxCollider>()->SetEnabled(false);
    MoveTo(10);
    MoveTo(10.5f);
    EXPECT_EQ(Count("Zone trigger-exit Probe"), 0);
    EXPECT_EQ(Count("Probe trigger-exit Zone"), 0);
    // Without this the first enter would still be listed and the count below would be 2.
    events.clear();
    zone->GetComponent<tl::BoxCollider>()->SetEnabled(true);
    MoveTo(10.5f);
    EXPECT_EQ(Count("Zone trigger-enter Probe"), 1);
    EXPECT_EQ(Count("Probe trigger-enter Zone"), 1);
}

TEST_F(ZoneTest, DeactivatingTheProbeSendsNoExit) {
    MoveTo(10);
    probe->SetActive(false);
    MoveTo(30);
    EXPECT_EQ(Count("Zone trigger-exit Probe"), 0);
    probe->SetActive(true);
    MoveTo(10);
    // The list was not cleared, so 2 is the first enter plus a new one: the probe came back at z =
    // 30, outside the zone, and was carried in again.
    EXPECT_EQ(Count("Zone trigger-enter Probe"), 2);
}

TEST_F(ZoneTest, DisabledComponentsHearNothing) {
    zoneRecorder->SetEnabled(false);
    MoveTo(10);
    EXPECT_FALSE(Saw("Zone trigger-enter Probe"));
    EXPECT_TRUE(Saw("Probe trigger-enter Zone"));
}

// Switching the zone off from inside its own enter callback stops the rest of that pair's
// callbacks, and no exit ever follows.
class SwitchOffOnEnter : public tl::Component {
public:
    void OnTriggerEnter(tl::Collider*) override { GetComponent<tl::BoxCollider>()->SetEnabled(false); }
};

TEST_F(ZoneTest, AZoneSwitchedOffByItsOwnCallbackIsNotReportedFurther) {
    zone->AddComponent<SwitchOffOnEnter>();
    // The recorder was added first, so it still hears the enter; the probe side does not.
    MoveTo(10);
    EXPECT_TRUE(Saw("Zone trigger-enter Probe"));
    EXPECT_FALSE(Saw("Probe trigger-enter Zone"));
    MoveTo(30);
    EXPECT_EQ(Count("Zone trigger-exit Probe"), 0);
}

class Throws : public tl::Component {
public:
    void OnTriggerEnter(tl::Collider*) override { throw std::runtime_error("boom"); }
};

TEST_F(ZoneTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    zone->AddComponent<Throws>();
    MoveTo(10);
    EXPECT_TRUE(Logged("Throws.OnTriggerEnter failed: boom"));
    // The zone's side is told before the probe's, so this line shows that the exception did not
    // end the round of callbacks.
    EXPECT_TRUE(Saw("Probe trigger-enter Zone"));
}

TEST_F(PhysicsTest, StaticTriggersNeverReportEachOther) {
    Record(Box("A", glm::vec3(0), glm::vec3(2), true));
    // B covers x from -0.5 to 1.5 and A from -1 to 1: they do overlap, but neither has a body.
    Record(Box("B", glm::vec3(0.5f, 0, 0), glm::vec3(2), true));
    Step(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(PhysicsTest, SolidContactsReportCollisionsWithAContactPoint) {
    tl::GameObject* wall = Box("Wall", glm::vec3(0, 0, 10), glm::vec3(10, 10, 1));
    wall->tag = "Obstacle";
    Record(wall);
    tl::GameObject* ball = tl::GameObject::Create("Ball");
    auto* sphere = ball->AddComponent<tl::SphereCollider>();
    sphere->SetRadius(0.5f);
    tl::Rigidbody* b = Body(ball);
    CallbackRecorder* rec = Record(ball);
    b->SetVelocity(glm::vec3(0, 0, 20));
    // Stops at the first contact. The limit of 40 steps turns a missed contact into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 40 && rec->collisions.empty(); ++i) Step();
    ASSERT_EQ(rec->collisions.size(), 1u);
    const tl::Collision& c = rec->collisions[0];
    EXPECT_EQ(c.gameObject(), wall);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_TRUE(c.gameObject()->CompareTag("Obstacle"));
    ASSERT_EQ(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).point.z, 9.5f, 0.3f);
    EXPECT_LT(c.GetContact(0).normal.z, -0.9f);  // pushes the ball back
    EXPECT_TRUE(Saw("Wall collision-enter Ball"));
    // The ball does not pass through: it rests against the wall face.
    Step(20);
    // The wall's near face is at 9.5 and the radius is 0.5, so the centre comes to rest at 9.0.
    EXPECT_LT(ball->transform().position().z, 9.0f + 1e-3f);
    EXPECT_GE(b->velocity().z, -1e-4f);
    EXPECT_LE(b->velocity().z, 1e-4f);
    EXPECT_GT(Count("Ball collision-stay Wall"), 0);
}

TEST_F(PhysicsTest, KinematicAgainstStaticReportsNoCollisionButTriggersStillFire) {
    Record(Box("Wall", glm::vec3(0), glm::vec3(4)));
    Record(Box("Zone", glm::vec3(0), glm::vec3(4), true));
    tl::GameObject* car = Box("Car", glm::vec3(0, 0, -10), glm::vec3(1));
    tl::Rigidbody* b = Body(car, true);
    Record(car);
    // A single step takes the car from z = -10 into both boxes, and the wall does not hold it
    // short of its target.
    b->MovePosition(glm::vec3(0));
    Step();
    EXPECT_FALSE(Saw("Car collision-enter Wall"));
    EXPECT_TRUE(Saw("Car trigger-enter Zone"));
    EXPECT_EQ(car->transform().position(), glm::vec3(0.0f));
}

TEST_F(PhysicsTest, CallbacksComeInTheSameOrderEveryRun) {
    auto run = [this] {
        events.clear();
        tl::Engine::Get().Reset();
        for (int i = 0; i < 30; ++i) {
            // Zones 1.5 deep stand 1 apart, and the runner's x range of -0.75 to 0.75 touches all
            // three columns. Several pairs are thus live in the same step, which gives the order
            // something to get wrong.
            Record(Box("Z" + std::to_string(i), glm::vec3((i % 3) - 1.0f, 0, float(i)), glm::vec3(1.5f), true));
        }
        tl::GameObject* runner = Box("Runner", glm::vec3(0), glm::vec3(1.5f, 1, 1));
        tl::Rigidbody* b = Body(runner);
        Record(runner);
        b->SetVelocity(glm::vec3(0, 0, 15));
        Step(120);
        // Returns a copy, which the second run's clear() cannot touch.
        return events;
    };
    const auto first = run();
    const auto second = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(PhysicsTest, AStaticColliderMovedByHandCountsAtOnceAfterSyncAndSoonWithout) {
    tl::GameObject* zone = Box("Zone", glm::vec3(0, 0, 100), glm::vec3(2), true);
    Record(zone);
    tl::GameObject* probe = Box("Probe", glm::vec3(0), glm::vec3(1), true);
    Body(probe, true);
    Step();
    zone->transform().SetPosition(glm::vec3(0));
    zone->GetComponent<tl::BoxCollider>()->SyncTransform();
    Step();
    EXPECT_TRUE(Saw("Zone trigger-enter Probe"));

    // Without being told, a moved static collider is noticed within a second of steps.
    events.clear();
    zone->transform().SetPosition(glm::vec3(0, 0, 50));
    Step(50);
    EXPECT_TRUE(Saw("Zone trigger-exit Probe"));
}

TEST_F(PhysicsTest, ASizeSetRightAfterCreationIsTheSizeThatCounts) {
    tl::GameObject* zone = tl::GameObject::Create("Zone");
    zone->transform().SetPosition(glm::vec3(0, 0, 1.2f));
    auto* sphere = zone->AddComponent<tl::SphereCollider>();
    sphere->SetIsTrigger(true);
    // The sphere now reaches from z = 1.2 down to -0.3, over the probe's -0.1 to 0.1. A radius
    // below 1.1 would leave a gap and no enter.
    sphere->SetRadius(1.5f);
    Record(zone);
    tl::GameObject* probe = Box("Probe", glm::vec3(0), glm::vec3(0.2f), true);
    Body(probe, true);
    Step();
    EXPECT_TRUE(Saw("Zone trigger-enter Probe"));
}

}  // namespace
