/*
 * Runs a showcase train along a short track for twelve seconds and checks that it goes back to its
 * start before the end margin, counts the lap and keeps its speed.
 */
#include "menus/ShowcaseLoop.h"

#include <gtest/gtest.h>

#include "platform/physics/PhysicsTestSupport.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/RailVehicle.h"

namespace {

class ShowcaseLoopTest : public PhysicsTest {};

// A short line and a one-body train on it, set off at 20 m/s with nothing to slow it.
TEST_F(ShowcaseLoopTest, TheTrainSetsOffAtItsStartSpeedAndStartsOverBeforeTheEnd) {
    auto* track = tl::GameObject::Create("Track")->AddComponent<tl::RailTrack>();
    track->AddStraight(300.0f);
    ShowcaseLoop* loop = nullptr;
    tl::RailVehicle* vehicle = nullptr;
    {
        // The loop's track, distances and speed are all filled in while the batch is open. The
        // closing brace ends it before the first frame runs.
        tl::Engine::Batch batch;
        tl::GameObject* train = tl::GameObject::Create("ShowcaseTrain");
        train->transform().SetPosition(glm::vec3(0.0f, 0.0f, 50.0f));
        vehicle = train->AddComponent<tl::RailVehicle>();
        tl::GameObject* body = tl::GameObject::Create("Engine", train);
        body->AddComponent<tl::BoxCollider>()->SetSize(glm::vec3(3.0f, 3.0f, 10.0f));
        Body(body)->useGravity = false;
        loop = train->AddComponent<ShowcaseLoop>();
        loop->track = track;
        loop->startAt = 50.0f;
        loop->endMargin = 60.0f;
        loop->startSpeed = 20.0f;
    }
    Frames(10);
    EXPECT_FLOAT_EQ(vehicle->speed(), 20.0f);
    float furthest = 0.0f;
    // From 50 m to the margin at 300 - 60 = 240 m is 190 m, or 9.5 s at 20 m/s. Twelve seconds
    // therefore hold one restart; a second would need 19.
    for (int i = 0; i < 60 * 12; ++i) {
        Frames(1);
        furthest = std::max(furthest, vehicle->trackDistance());
    }
    // 240 m of line before the margin, at 20 m/s: started over every 9.5 s.
    EXPECT_EQ(loop->laps, 1);
    // One metre of slack covers the step that crosses the margin, about 0.33 m a frame.
    EXPECT_LT(furthest, 300.0f - 60.0f + 1.0f) << "never past the margin";
    EXPECT_FALSE(vehicle->atEndOfTrack());
    EXPECT_FLOAT_EQ(vehicle->speed(), 20.0f) << "it keeps its speed over the jump";
}

}  // namespace
