// The traffic's components on their own: computer-driven trains on their waypoints, crossing
// gates and the zone over the road, vehicles that wait at a closed gate, the scenery
// switches, the shuttles and the timed removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/GlobalVariables.h"
#include "models/CrashBurst.h"
#include "models/WheelSpin.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/tween/Tween.h"
#include "platform/tween/WaypointMover.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "support/EngineFixture.h"
#include "world/AIWayPointMovement.h"
#include "world/AutoDestruct.h"
#include "world/CharDisableHandler.h"
#include "world/CrossingClearZone.h"
#include "world/GateWaitingVehicle.h"
#include "world/ObjectDisableHandler.h"
#include "world/OnTriggerFunctionalities.h"
#include "world/TrainMoveForthAndBack.h"
#include "world/ValueHandler.h"
#include "world/AnimatedUVs.h"
#include "world/CenterBaseRotation.h"
#include "world/StationPointAnimation.h"
#include "world/UVMapping.h"
#include "world/glowingA.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace {

// The length of one frame in seconds. The frame counts in these tests rest on it: 60 frames are
// one second, 15 a quarter.
constexpr double kDt = 1.0 / 60.0;

// Gives every test a game in play with no tweens left over, and short ways to build a path and a
// train on it.
class TrafficTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Tween::Reset();
        savedState = GlobalVariables::mGameState;
        // Computer trains move only in this state, so without it most movement tests would see
        // nothing happen.
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    }
    // The game state is static and outlives the test, so it is put back, and the tweens are
    // cleared before the engine itself is taken down.
    void TearDown() override {
        GlobalVariables::mGameState = savedState;
        tl::Tween::Reset();
        EngineTest::TearDown();
    }
    tl::GameObject* Point(const glm::vec3& at) {
        tl::GameObject* g = tl::GameObject::Create("Waypoint");
        g->transform().SetPosition(at);
        return g;
    }
    // Puts the train on the first point of its path, so waypoint 0 counts as reached in the first
    // frame and the train heads for waypoint 1. The path must hold at least one point. The train
    // does not start by itself: a test sets mb_IsStart when it wants it to run.
    AIWayPointMovement* Train(const std::vector<glm::vec3>& path, float speed, float radius = 1.0f) {
        tl::GameObject* g = tl::GameObject::Create("AITrain");
        g->transform().SetPosition(path.front());
        auto* t = g->AddComponent<AIWayPointMovement>();
        for (const glm::vec3& p : path) t->_WayPoints.emplace_back(Point(p));
        t->mf_Speed = speed;
        t->_fWayPointRadius = radius;
        return t;
    }
    static glm::vec3 At(const tl::Component* c) { return c->transform()->position(); }

    eGAME_STATE savedState = eGAME_STATE::InitialDelay;
};

// ---------------------------------------------------------------------------------------
// Computer-driven trains

TEST_F(TrafficTest, AComputerTrainRunsItsPathAtItsSpeedAndStopsForGoodAtTheLastWaypoint) {
    // Two legs of 30 m at 12 m/s take five seconds, so the six seconds run below include about one
    // spent parked.
    AIWayPointMovement* t = Train({{0, 0, 0}, {0, 0, 30}, {30, 0, 30}}, 12.0f);
    t->mb_IsStart = true;
    Frames(1);
    // Never more than speed x frame time a frame, along the straight to the next waypoint.
    glm::vec3 last = At(t);
    // Measured from after the first frame, which already covered 0.2 m. Turning about 1 m before
    // the corner gives 29 m and then a slanted 30.02 m, some 58.8 m once that first step is taken
    // off.
    float travelled = 0.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        // At 12 m/s a full step is 0.2 m; the small allowance is for rounding.
        const float step = glm::length(At(t) - last);
        EXPECT_LE(step, 12.0f * kDt + 1e-4f);
        travelled += step;
        last = At(t);
    }
    // The index stays on the last waypoint, 2 of 0 to 2, and does not run past the end of the
    // path.
    EXPECT_EQ(t->waypointID, 2);
    EXPECT_TRUE(t->atLastWaypoint());
    EXPECT_NEAR(At(t).x, 30.0f, 1e-4f);
    EXPECT_NEAR(At(t).z, 30.0f, 1e-4f);
    // The corner is cut by at most the arrival radius: a little under 60 m in all.
    EXPECT_GT(travelled, 58.0f);
    EXPECT_LT(travelled, 60.0f + 1e-3f);
    // It stays parked and still faces along the last leg.
    Frames(120);
    EXPECT_NEAR(At(t).x, 30.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(t->transform()->forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
    // Arriving does not clear the start flag; atLastWaypoint() is what tells that the run is over.
    EXPECT_TRUE(t->mb_IsStart);
}

TEST_F(TrafficTest, AComputerTrainFollowsEachLegOfItsPathOverTime) {
    AIWayPointMovement* t = Train({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}}, 10.0f, 0.5f);
    t->mb_IsStart = true;
    Frames(1);
    struct Sample {
        double seconds;
        // Where the train should be. At 2.5 s, with the extra first frame, it has gone 25.17 m:
        // 19.5 m to the turn and 5.67 m along the second leg, which climbs from z 19.5 to 20 over
        // 20 m and so gives z 19.64.
        glm::vec3 near;
        // The waypoint it is driving towards, as an index into its path.
        int heading;
    };
    // Along +Z until it is within half a metre of the corner, then straight at the last
    // waypoint from there (the first frame moves too, a sixth of a metre).
    const Sample samples[] = {{0.5, {0, 0, 5.17f}, 1}, {1.5, {0, 0, 15.17f}, 1}, {2.5, {5.67f, 0, 19.64f}, 2}, {3.5, {15.67f, 0, 19.89f}, 2}};
    double time = 0.0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.seconds);
        // The sample times count from the start, so only the difference is run; adding a half
        // rounds to the nearest frame instead of cutting one off.
        Frames(static_cast<int>((s.seconds - time) * 60.0 + 0.5));
        time = s.seconds;
        // A quarter of a metre is more than one frame's travel of 0.17 m, since the turn falls on
        // a whole frame and not exactly at the radius.
        EXPECT_NEAR(glm::length(At(t) - s.near), 0.0f, 0.25f);
        EXPECT_EQ(t->waypointID, s.heading);
    }
}

TEST_F(TrafficTest, WaypointsCloserThanTheRadiusArePassedInConsecutiveFrames) {
    // The first three waypoints all lie within 1 m of the start, yet each frame passes just one of
    // them: the index goes 1, 2, 3 and then stays, because the fourth waypoint is 50 m off.
    AIWayPointMovement* t = Train({{0, 0, 0}, {0, 0, 0.3f}, {0, 0, 0.6f}, {0, 0, 50}}, 5.0f, 1.0f);
    t->mb_IsStart = true;
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        ids.push_back(t->waypointID);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 3, 3}));
}

TEST_F(TrafficTest, AComputerTrainMovesOnlyWhileStartedAndWhileTheGameIsPlayed) {
    const eGAME_STATE still[] = {eGAME_STATE::Pause, eGAME_STATE::MiddleStation, eGAME_STATE::Station, eGAME_STATE::LevelFailed,
                                 eGAME_STATE::StartStation};
    // The path is long enough that the five short runs below, 1 m each, never come near its end.
    AIWayPointMovement* t = Train({{0, 0, 0}, {0, 0, 100}}, 10.0f);
    Frames(30);
    EXPECT_EQ(At(t).z, 0.0f) << "not started";
    t->mb_IsStart = true;
    for (eGAME_STATE state : still) {
        SCOPED_TRACE(tl::EnumToString(state));
        GlobalVariables::mGameState = state;
        // Taken afresh for each state, as the train has moved on by a metre since the last one.
        const float z = At(t).z;
        Frames(30);
        EXPECT_EQ(At(t).z, z);
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        Frames(6);
        // Six frames at 10 m/s make 1 m. Any more would mean the train was catching up on the time
        // it stood still.
        EXPECT_NEAR(At(t).z, z + 1.0f, 1e-3f) << "moves on where it stood";
    }
}

TEST_F(TrafficTest, PuttingATrainBackReturnsItToItsFirstWaypointWaiting) {
    AIWayPointMovement* t = Train({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 20.0f);
    t->_WayPoints.front()->transform().SetRotation(glm::angleAxis(0.0f, glm::vec3(0, 1, 0)));
    t->mb_IsStart = true;
    // A second at 20 m/s takes the train round the corner and along +X, so the check on its
    // direction below passes only if the reset turns it back as well.
    Frames(60);
    ASSERT_GT(t->waypointID, 0);
    t->OnRequestToSetInitialPosition();
    EXPECT_EQ(t->waypointID, 0);
    EXPECT_FALSE(t->mb_IsStart);
    EXPECT_EQ(At(t), glm::vec3(0.0f));
    EXPECT_NEAR(glm::dot(t->transform()->forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    // The game is still in play here, so it is the cleared start flag that keeps the train in
    // place.
    Frames(30);
    EXPECT_EQ(At(t), glm::vec3(0.0f));
}

TEST_F(TrafficTest, WheelsTurnByTheDistanceTravelledOverTheirRadius) {
    AIWayPointMovement* t = Train({{0, 0, 0}, {0, 0, 100}}, 6.0f);
    // Named with a number after it, while AttachTo is given just "Wheelset": the name need not
    // match in full.
    tl::GameObject* wheel = tl::GameObject::Create("Wheelset 0", t->gameObject());
    tl::WheelSpin* spin = tl::WheelSpin::AttachTo(t->gameObject(), "Wheelset", 0.5f);
    ASSERT_TRUE(spin);
    t->mb_IsStart = true;
    // One frame more than a second. The tolerance on the distance below leaves room for that
    // frame's 0.1 m.
    Frames(61);
    EXPECT_NEAR(spin->travelled(), 6.0f, 0.11f);
    // 6 m on a 0.5 m wheel: 12 radians, which is 12 - 4 pi past a whole turn.
    const glm::quat expected = glm::angleAxis(spin->travelled() / 0.5f, glm::vec3(1, 0, 0));
    // A quaternion and its negative are the same rotation, so the sign of the product is dropped.
    EXPECT_NEAR(std::abs(glm::dot(wheel->transform().localRotation(), expected)), 1.0f, 1e-4f);
    // An object without a matching wheel gets no component at all, so callers have to expect null.
    EXPECT_EQ(tl::WheelSpin::AttachTo(tl::GameObject::Create("Bare"), "Wheelset", 0.5f), nullptr);
}

// ---------------------------------------------------------------------------------------
// Crossing gates

class GateTest : public TrafficTest {
protected:
    // Builds an open gate: the closing zone, two raised arms and four lamps. The frame at the end
    // lets the gate start before a test triggers it.
    void SetUp() override {
        TrafficTest::SetUp();
        tl::GameObject* zone = tl::GameObject::Create("HornGateClose_0");
        gate = zone->AddComponent<OnTriggerFunctionalities>();
        for (int k = 0; k < 2; ++k) {
            arms[k] = tl::GameObject::Create("GateArm" + std::to_string(k + 1));
            // The half turn makes the second arm point the opposite way across the road, while the
            // same pitch raises both tips.
            arms[k]->transform().SetLocalEulerAngles(glm::vec3(OnTriggerFunctionalities::kRaisedAngle, k == 0 ? 0.0f : 180.0f, 0.0f));
            gate->_ArrayOfGameObjects[static_cast<std::size_t>(k)] = arms[k];
        }
        for (int k = 0; k < 4; ++k) {
            lamps.push_back(tl::GameObject::Create("GateLamp" + std::to_string(k)));
            gate->lamps.emplace_back(lamps.back());
        }
        Frames(1);
    }
    // How far each arm's tip points up, in degrees (raised: 50; level: 0).
    float Tilt(int k) const {
        const glm::vec3 along = arms[k]->transform().forward();
        // Rounding can push the component slightly past 1, where asin would return NaN, hence the
        // clamp.
        return glm::degrees(std::asin(std::clamp(along.y, -1.0f, 1.0f)));
    }
    // A lamp is lit when its object is active, so counting active objects is enough.
    int LampsLit() const {
        int n = 0;
        for (const tl::GameObject* l : lamps) n += l->activeSelf() ? 1 : 0;
        return n;
    }

    OnTriggerFunctionalities* gate = nullptr;
    tl::GameObject* arms[2] = {nullptr, nullptr};
    std::vector<tl::GameObject*> lamps;
};

TEST_F(GateTest, TheArmsComeDownEvenlyInOneSecondAndTheGateClosesOnlyOnce) {
    EXPECT_NEAR(Tilt(0), 50.0f, 0.01f);
    EXPECT_EQ(LampsLit(), 0);
    gate->OnTriggered();
    // Triggering disarms the gate, which is why the second call further down has no effect.
    EXPECT_EQ(gate->mTriggerState, eTRIGGER_STATE::None);
    EXPECT_TRUE(gate->warning());
    // An even speed: a quarter of the way at a quarter second, and so on; level at 1 s.
    for (int quarter = 1; quarter <= 4; ++quarter) {
        SCOPED_TRACE(quarter);
        Frames(15);
        // After a quarter second the tip should be at 37.5 degrees. An arm turns 0.83 degrees a
        // frame, so 1.2 allows for being one frame off, as 0.025 does for the share.
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(Tilt(k), 50.0f * (1.0f - quarter / 4.0f), 1.2f);
        EXPECT_NEAR(gate->closedShare(), quarter / 4.0f, 0.025f);
    }
    EXPECT_EQ(gate->armAngle(), 0.0f);
    // Each arm keeps the way it points across the road.
    EXPECT_NEAR(arms[0]->transform().forward().z, 1.0f, 1e-4f);
    EXPECT_NEAR(arms[1]->transform().forward().z, -1.0f, 1e-4f);

    // A second pass through the zone moves nothing.
    gate->OnTriggered();
    // Half a second, in which a descent begun anew would show as an arm off level.
    Frames(30);
    EXPECT_EQ(gate->armAngle(), 0.0f);
    EXPECT_TRUE(gate->warning());
}

TEST_F(GateTest, TheLampsBlinkInTurnWhileTheGateIsDown) {
    gate->OnTriggered();
    std::vector<bool> firstLit;
    // Shifts the samples away from the moments of change. They fall on frames 23, 38, 53, 68 and
    // so on, while the lamps change about every 30, so one frame more or less does not alter the
    // result.
    Frames(8);
    for (int i = 0; i < 8; ++i) {
        Frames(15);
        // The lamps work in pairs: two of the four are lit at any sample, and neighbours 0 and 1
        // are never lit together.
        EXPECT_EQ(LampsLit(), 2);
        EXPECT_NE(lamps[0]->activeSelf(), lamps[1]->activeSelf());
        firstLit.push_back(lamps[0]->activeSelf());
    }
    // Half a second each.
    EXPECT_EQ(firstLit, (std::vector<bool>{true, false, false, true, true, false, false, true}));
}

TEST_F(GateTest, TheArmsRiseOnceTheRoadIsClearAndTheLampsGoDark) {
    tl::GameObject* clearObject = tl::GameObject::Create("CrossingClear_0");
    auto* clear = clearObject->AddComponent<CrossingClearZone>();
    // The zone over the road is told which gate to raise; the gate knows nothing of the zone in
    // this test.
    clear->_gate = gate;
    tl::GameObject* train = tl::GameObject::Create("Train");
    train->tag = "TrainDriver";
    auto* engine = train->AddComponent<tl::BoxCollider>();
    tl::GameObject* car = tl::GameObject::Create("Compartment1");
    // Carriages carry the same tag as the engine, so each one is counted in and out separately.
    car->tag = "TrainDriver";
    auto* carriage = car->AddComponent<tl::BoxCollider>();
    tl::GameObject* other = tl::GameObject::Create("Van");
    // This object gets no train tag, so the zone must leave it out of its count.
    auto* van = other->AddComponent<tl::BoxCollider>();

    gate->OnTriggered();
    Frames(60);
    // The zone's handlers are called directly, without moving anything through the physics.
    clear->OnTriggerEnter(engine);
    clear->OnTriggerEnter(carriage);
    clear->OnTriggerEnter(van);
    EXPECT_EQ(clear->occupied(), 2) << "only the train counts";
    clear->OnTriggerExit(engine);
    // Three seconds is longer than the wait before the arms rise, so a gate that opened as soon as
    // the engine left would be caught here.
    Frames(180);
    EXPECT_EQ(gate->armAngle(), 0.0f) << "the carriage is still on the road";
    clear->OnTriggerExit(carriage);
    // A moment's wait with the lamps blinking, then two seconds up.
    Frames(60);
    EXPECT_EQ(gate->armAngle(), 0.0f);
    EXPECT_TRUE(gate->warning());
    Frames(60);
    EXPECT_FALSE(gate->warning());
    EXPECT_EQ(LampsLit(), 0);
    // Two seconds after the last exit the arms are a quarter of the way up: with a rise of two
    // seconds, that is half a second of rising after a wait of about one and a half.
    EXPECT_NEAR(gate->closedShare(), 0.75f, 0.05f);
    Frames(120);
    EXPECT_NEAR(Tilt(0), 50.0f, 0.01f);
    EXPECT_EQ(gate->mTriggerState, eTRIGGER_STATE::None) << "it stays disarmed";
}

TEST_F(GateTest, ReArmingRaisesTheArmsAtOnceOrOnlyArmsTheGate) {
    gate->OnTriggered();
    Frames(30);
    // This call only arms the gate. It comes halfway through the descent and does not break it
    // off: the next 30 frames bring the arms level.
    gate->OnHornResetTrigger();
    EXPECT_EQ(gate->mTriggerState, eTRIGGER_STATE::HornGateClose);
    Frames(30);
    EXPECT_EQ(gate->armAngle(), 0.0f) << "the arms are left where they are";

    // The full reset takes effect within the call, so the arms and lamps are checked without
    // running a frame.
    gate->OnHornReset();
    EXPECT_EQ(gate->mTriggerState, eTRIGGER_STATE::HornGateClose);
    EXPECT_NEAR(Tilt(0), 50.0f, 0.01f);
    EXPECT_NEAR(Tilt(1), 50.0f, 0.01f);
    EXPECT_FALSE(gate->warning());
    EXPECT_EQ(LampsLit(), 0);
    // Armed again: the next train closes it.
    gate->OnTriggered();
    Frames(61);
    EXPECT_EQ(gate->armAngle(), 0.0f);
}

TEST_F(GateTest, AVehicleWaitsAtTheStopLineWhileTheLampsBlinkUnlessItIsAlreadyPast) {
    struct Case {
        float startX;       // the vehicle sets off here, driving towards -X
        bool waits;
    };
    // The stop line is at x 10 and the vehicles drive towards -X. One starting at 30 has the line
    // ahead of it; one starting at 8 is already past and must not stop on the road.
    const Case cases[] = {{30.0f, true}, {8.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        // Every case begins with the gate open and armed, or the call to OnTriggered below would
        // do nothing.
        gate->OnHornReset();
        tl::GameObject* g = tl::GameObject::Create("Vehicle");
        g->transform().SetPosition({c.startX, 0, 0});
        auto* mover = g->AddComponent<tl::WaypointMover>();
        mover->points = {{c.startX, 0, 0}, {-30, 0, 0}};
        mover->speed = 10.0f;
        auto* heed = g->AddComponent<GateWaitingVehicle>();
        // Holds the vehicle back through its mover, so it needs both the gate to watch and the
        // mover to stop.
        heed->_gate = gate;
        heed->_mover = mover;
        heed->stopPoint = {10, 0, 0};
        Frames(1);
        gate->OnTriggered();
        mover->StartMoving();
        // Four seconds suit both cases: the line is 20 m away, two seconds at 10 m/s, and the
        // vehicle that does not stop needs 3.8 seconds for its 38 m.
        Frames(240);
        EXPECT_EQ(heed->waiting(), c.waits);
        if (c.waits) {
            // It has to stop before the line and within the window, never beyond it.
            EXPECT_GE(g->transform().position().x, 10.0f);
            EXPECT_LE(g->transform().position().x, 10.0f + GateWaitingVehicle::kStopWindow);
            // The gate opens: on it goes.
            gate->OnHornReset();
            Frames(60);
            EXPECT_FALSE(heed->waiting());
            EXPECT_LT(g->transform().position().x, 5.0f);
            // Put back at the start of its road while waiting, it waits for its start again.
            gate->OnTriggered();
            mover->ResetToStart();
            mover->StartMoving();
            // The gate is still down, so the second drive ends at the line as the first did, after
            // two of these three seconds.
            Frames(180);
            ASSERT_TRUE(heed->waiting());
            // Order matters: the vehicle is put back first and the gate opens after. Had the reset
            // left the vehicle marked as waiting, the opening gate would send it off without a
            // call to StartMoving.
            mover->ResetToStart();
            gate->OnHornReset();
            Frames(60);
            EXPECT_FALSE(heed->waiting());
            EXPECT_EQ(g->transform().position().x, c.startX);
        } else {
            EXPECT_EQ(g->transform().position().x, -30.0f);
        }
        tl::Destroy(g);
        Frames(1);
    }
}

// ---------------------------------------------------------------------------------------
// Scenery switches, shuttles and timed removal

TEST_F(TrafficTest, SceneryZonesHideTheirObjectForTheTrainOnlyAndFireOnce) {
    struct Case {
        std::string name, tag;
        // Whether each of the three zones should react to the part. The object zone and the
        // boundary go by the tag, while the crowd zone goes by the name: it ignores the engine and
        // Compartment5, yet reacts to a Compartment2 tagged as an obstacle.
        bool objectZone, carriageZone, boundary;
    };
    const Case cases[] = {
        {"Engine", "TrainDriver", true, false, true},    {"Compartment1", "TrainDriver", true, true, true},
        {"Compartment4", "TrainDriver", true, true, true}, {"Compartment5", "TrainDriver", true, false, true},
        {"Compartment2", "Obstacle", false, true, false},  {"Car", "Obstacle", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.tag);
        tl::GameObject* hidden1 = tl::GameObject::Create("Scenery");
        tl::GameObject* hidden2 = tl::GameObject::Create("Crowd");
        tl::GameObject* z1 = tl::GameObject::Create("ObjectZone");
        auto* box1 = z1->AddComponent<tl::BoxCollider>();
        auto* objects = z1->AddComponent<ObjectDisableHandler>();
        objects->disableObject = hidden1;
        tl::GameObject* z2 = tl::GameObject::Create("CrowdZone");
        auto* box2 = z2->AddComponent<tl::BoxCollider>();
        auto* crowd = z2->AddComponent<CharDisableHandler>();
        crowd->disableObject = hidden2;
        auto* boundary = tl::GameObject::Create("Boundary")->AddComponent<ValueHandler>();
        int pieces = 0;
        // The signal is static and the handler refers to a local counter, so it must be
        // disconnected before this pass of the loop ends.
        ValueHandler::Entered.Connect(boundary, [&pieces] { ++pieces; });
        tl::GameObject* part = tl::GameObject::Create(c.name);
        part->tag = c.tag;
        auto* collider = part->AddComponent<tl::BoxCollider>();

        objects->OnTriggerEnter(collider);
        crowd->OnTriggerEnter(collider);
        boundary->OnTriggerEnter(collider);
        EXPECT_EQ(!hidden1->activeSelf(), c.objectZone);
        // A zone that has fired switches off its own collider, which keeps it from firing again.
        EXPECT_EQ(!box1->enabled(), c.objectZone);
        EXPECT_EQ(!hidden2->activeSelf(), c.carriageZone);
        EXPECT_EQ(!box2->enabled(), c.carriageZone);
        EXPECT_EQ(pieces, c.boundary ? 1 : 0);
        ValueHandler::Entered.Disconnect(boundary);
        for (tl::GameObject* g : {hidden1, hidden2, z1, z2, boundary->gameObject(), part}) tl::Destroy(g);
        Frames(1);
    }
}

TEST_F(TrafficTest, AShuttleDrivesToEachWaypointAtItsOwnHeightAndLoops) {
    tl::GameObject* g = tl::GameObject::Create("Shuttle");
    g->transform().SetPosition({0, 2, 0});
    auto* shuttle = g->AddComponent<TrainMoveForthAndBack>();
    // The second waypoint lies at height 5 while the shuttle runs at 2; the height check below
    // shows that it follows x and z alone.
    shuttle->waypoint = {tl::Ref<tl::GameObject>(Point({0, 0, 20})), tl::Ref<tl::GameObject>(Point({0, 5, 0}))};
    shuttle->speed = 10.0f;
    Frames(1);
    // Out in two seconds (it is put on the waypoint for the last metre), then back.
    Frames(120);
    // The index names the waypoint it is heading for, so 1 means the first has been reached.
    EXPECT_EQ(shuttle->currentWaypoint, 1);
    EXPECT_NEAR(g->transform().position().z, 20.0f, 1.0f);
    EXPECT_EQ(g->transform().position().y, 2.0f);
    Frames(120);
    EXPECT_EQ(shuttle->currentWaypoint, 0) << "past the last it starts again";
    EXPECT_NEAR(g->transform().position().z, 0.0f, 1.5f);

    // Without `loop` it stays at the last one.
    shuttle->loop = false;
    // Four seconds cover the 20 m out and the 20 m back.
    Frames(240);
    // With two waypoints an index of 2 is one past the last, which is how a finished run shows.
    EXPECT_EQ(shuttle->currentWaypoint, 2);
    EXPECT_NEAR(g->transform().position().z, 0.0f, 0.3f);
}

TEST_F(TrafficTest, TimedRemovalDestroysOrSwitchesOffItsObject) {
    struct Case {
        float alive;
        bool onlyDeactivate;
        // Half a second is 30 frames: the object must still be there after 29, and the two frames
        // that follow leave one to spare for rounding.
        int framesBefore;  // frames after which it is still there
    };
    const Case cases[] = {{0.0f, false, 0}, {0.5f, false, 29}, {0.5f, true, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alive << " " << c.onlyDeactivate);
        tl::GameObject* g = tl::GameObject::Create("Temporary");
        auto* a = g->AddComponent<AutoDestruct>();
        a->aliveTime = c.alive;
        a->OnlyDeactivate = c.onlyDeactivate;
        // Turns empty once the object is destroyed, so it can be asked when the plain pointer may
        // no longer be used.
        tl::Ref<tl::GameObject> ref(g);
        Frames(c.framesBefore);
        ASSERT_TRUE(ref);
        EXPECT_TRUE(g->activeSelf());
        Frames(2);
        if (c.onlyDeactivate) {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(g->activeSelf());
            // Switching off leaves the object in existence, so the test has to remove it.
            tl::Destroy(g);
            Frames(1);
        } else {
            EXPECT_FALSE(ref);
        }
    }
}

TEST_F(TrafficTest, SceneryAnimationsTurnScrollAndGlowAtTheirOwnRates) {
    tl::GameObject* mill = tl::GameObject::Create("WindmillHead");
    mill->AddComponent<CenterBaseRotation>()->f_RotationSpeed = 30.0f;

    // Both surfaces are given this one material, so that scrolling the original by mistake would
    // be seen in the check on its offset.
    auto shared = std::make_shared<tl::Material>("Water", tl::Material::Shader::Unlit);
    tl::GameObject* water = tl::GameObject::Create("Water");
    auto* waterRenderer = water->AddComponent<tl::MeshRenderer>(std::make_shared<tl::Mesh>(), shared);
    auto* scroll = water->AddComponent<UVMapping>();
    scroll->mb_IsYMovement = true;
    scroll->mf_XSpeed = 5.0f;  // not asked for: stays put across
    scroll->mf_YSpeed = 0.5f;
    tl::GameObject* belt = tl::GameObject::Create("Belt");
    auto* beltRenderer = belt->AddComponent<tl::MeshRenderer>(std::make_shared<tl::Mesh>(), shared);
    auto* uvs = belt->AddComponent<AnimatedUVs>();
    uvs->uvSpeed = 2.0f;

    tl::GameObject* marker = tl::GameObject::Create("StopMarker");
    auto* markerImage = marker->AddComponent<tl::Image>();
    // White has full green and the target red has none, so the green channel alone tells how far
    // the pulse has gone.
    markerImage->color = tl::Color(1, 1, 1, 1);
    auto* pulse = marker->AddComponent<StationPointAnimation>();
    pulse->_ToColor = tl::Color(1, 0, 0, 1);
    pulse->_Time = 1.0f;
    tl::GameObject* badge = tl::GameObject::Create("Badge");
    auto* badgeImage = badge->AddComponent<tl::Image>();
    auto* glow = badge->AddComponent<glowingA>();
    glow->_color1 = tl::Color(0, 0, 1, 1);
    glow->_color2 = tl::Color(0, 1, 0, 1);

    Frames(61);  // a second after the first tick
    // The turn is read from the rotation as an angle. One frame adds half a degree, which the
    // tolerance covers.
    EXPECT_NEAR(glm::degrees(glm::angle(mill->transform().localRotation())), 30.0f, 0.6f);
    EXPECT_NEAR(waterRenderer->material()->mainTextureOffset.y, 0.5f, 0.01f);
    // Exactly zero, although a speed across is set: the speed has no effect while its direction is
    // not switched on.
    EXPECT_EQ(waterRenderer->material()->mainTextureOffset.x, 0.0f);
    EXPECT_NEAR(beltRenderer->material()->mainTextureOffset.x, 2.0f, 0.04f);
    EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.0f)) << "each scrolls its own copy";
    EXPECT_LT(markerImage->color.g, 0.1f) << "red after one second";
    Frames(60);
    EXPECT_GT(markerImage->color.g, 0.9f) << "and back";
    // The badge changes over every half second.
    Frames(1);
    const tl::Color now = badgeImage->color;
    // Either colour will do, as the test does not depend on which comes first, but it must be one
    // of the two and not a mixture.
    EXPECT_TRUE(now == glow->_color1 || now == glow->_color2);
    Frames(30);
    EXPECT_FALSE(badgeImage->color == now);
}

// ---------------------------------------------------------------------------------------
// The crash effect

TEST_F(TrafficTest, TheCrashBurstBillowsThrowsDebrisThatLandsAndGoesByItself) {
    // The effect is made from a template looked up by name, which has to be registered before
    // Instantiate can find it.
    tl::LevelSceneBuilder::RegisterCrashEffect();
    tl::GameObject* train = tl::GameObject::Create("EngineTrigger");
    tl::GameObject* g = tl::Templates::Instantiate("CrashBurst", glm::vec3(3, 1, 40), glm::quat(1, 0, 0, 0), train);
    ASSERT_TRUE(g);
    tl::Ref<tl::GameObject> ref(g);
    EXPECT_EQ(g->tag, "Explosions");
    EXPECT_EQ(g->parent(), train);
    auto* burst = g->GetComponent<tl::CrashBurst>();
    ASSERT_TRUE(burst);
    Frames(30);
    // The smoke's height after half a second, kept to compare with its height about two seconds
    // later.
    const float early = burst->smokeTop();
    Frames(130);
    EXPECT_GT(burst->smokeTop(), early + 1.0f) << "the smoke climbs";
    EXPECT_GT(burst->smokeTop(), 4.0f);
    // Every piece of debris has come down to the ground by now, and lies still.
    std::vector<glm::vec3> lying;
    for (int i = 0; i < tl::CrashBurst::kPieces; ++i) {
        const tl::Transform* piece = g->transform().Find("Debris" + std::to_string(i));
        ASSERT_TRUE(piece);
        // The height is local to the burst, so it does not depend on where the burst was placed in
        // the world.
        EXPECT_NEAR(piece->localPosition().y, -1.2f, 1e-3f);
        lying.push_back(piece->localPosition());
    }
    Frames(30);
    // Compared exactly: a piece that has landed must not creep or tremble any more.
    EXPECT_EQ(g->transform().Find("Debris0")->localPosition(), lying[0]);
    // A whole lifetime on top of the 190 frames already run, so the burst's time is certainly up.
    Frames(static_cast<int>(tl::CrashBurst::kLifetime * 60.0f));
    EXPECT_FALSE(ref) << "removed once spent";
}

}  // namespace
