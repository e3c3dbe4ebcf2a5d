/*
 * Runs a WaypointMover over simulated frames and checks where its object ends up. Each test builds
 * a mover through Make, sets it going with StartMoving or playOnStart, steps time with Frames and
 * then reads the transform. The expected distances all rest on one figure: at speed 6 a frame
 * covers 0.1 units, so a count of frames turns directly into a place on the path.
 */
#include "platform/tween/WaypointMover.h"

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiFixture.h"

using tl::GameObject;
using tl::WaypointMover;

namespace {

class WaypointMoverTest : public UiTest {
protected:
    // The mover comes back at rest, so a test can still change loop, waypoints or callbacks before
    // it calls StartMoving.
    WaypointMover* Make(std::vector<glm::vec3> points, float speed) {
        GameObject* g = GameObject::Create("Walker");
        auto* m = g->AddComponent<WaypointMover>();
        m->points = std::move(points);
        m->speed = speed;
        return m;
    }
};

TEST_F(WaypointMoverTest, WaitsUntilStartedThenKeepsItsSpeedRoundCorners) {
    WaypointMover* m = Make({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, 6.0f);  // 0.1 per frame
    Frames(10);
    EXPECT_EQ(m->transform()->position(), glm::vec3(0.0f));
    m->StartMoving();
    Frames(5);
    EXPECT_NEAR(m->transform()->position().z, 0.5f, 1e-5f);
    Frames(7);  // 1.2 travelled: 0.2 past the corner
    EXPECT_NEAR(m->transform()->position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(m->transform()->position().z, 1.0f, 1e-5f);
    EXPECT_GT(m->transform()->forward().x, 0.99f);  // facing the way it goes
    // 30 frames are worth 3.0 units and only 0.8 are left, so the mover must stop on the last
    // point exactly, not run past it.
    Frames(30);
    EXPECT_EQ(m->transform()->position(), glm::vec3(1, 0, 1));
    EXPECT_FALSE(m->isMoving());
}

TEST_F(WaypointMoverTest, StopsWhereItIsAndResumes) {
    WaypointMover* m = Make({{0, 0, 0}, {0, 0, 10}}, 6.0f);
    m->StartMoving();
    Frames(10);
    m->StopMoving();
    Frames(10);
    // Ten moving frames give 1.0; the ten after StopMoving must add nothing.
    EXPECT_NEAR(m->transform()->position().z, 1.0f, 1e-4f);
    m->StartMoving();
    Frames(10);
    EXPECT_NEAR(m->transform()->position().z, 2.0f, 1e-4f);
    m->ResetToStart();
    EXPECT_EQ(m->transform()->position(), glm::vec3(0.0f));
    // The index is 1 although the object stands on point 0 again.
    EXPECT_EQ(m->currentIndex(), 1);
}

TEST_F(WaypointMoverTest, LoopsAndPingPongs) {
    WaypointMover* loop = Make({{0, 0, 0}, {0, 0, 1}}, 6.0f);
    loop->loop = WaypointMover::LoopMode::Loop;
    WaypointMover* pong = Make({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 6.0f);
    pong->loop = WaypointMover::LoopMode::PingPong;
    std::vector<int> reached;
    pong->onWaypointReached = [&reached](int i) { reached.push_back(i); };
    loop->StartMoving();
    pong->StartMoving();
    Frames(15);  // 1.5 travelled
    // 1.5 units are 1 out to the second point and 0.5 back.
    EXPECT_NEAR(loop->transform()->position().z, 0.5f, 1e-4f);  // back toward the start
    EXPECT_TRUE(loop->isMoving());
    Frames(10);  // 2.5 travelled
    // 2 units out to the end and 0.5 back leave it at z 1.5.
    EXPECT_NEAR(pong->transform()->position().z, 1.5f, 1e-4f);
    // The starting point is reported too. Point 1 is not in the list a second time, because on the
    // way back it is still 0.5 away.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
}

TEST_F(WaypointMoverTest, NodesAreFollowedLiveAndGamePauseStopsIt) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform().SetPosition({0, 0, 100});
    WaypointMover* m = Make({}, 60.0f);
    m->waypoints = {a, b};
    m->playOnStart = true;
    Frames(1);  // starts at its first tick and moves in the same frame
    EXPECT_TRUE(m->isMoving());
    // Moving the node sideways gives the mover an x above 0 only if it reads the node's position
    // again while under way.
    b->transform().SetPosition({100, 0, 0});
    Frames(1);
    EXPECT_GT(m->transform()->position().x, 0.0f);
    tl::Time::SetTimeScale(0.0f);
    const glm::vec3 held = m->transform()->position();
    Frames(10);
    EXPECT_EQ(m->transform()->position(), held);
}

TEST_F(WaypointMoverTest, NoPathIsLoggedAndCoincidentPointsDoNotHang) {
    WaypointMover* none = Make({}, 1.0f);
    none->StartMoving();
    EXPECT_FALSE(none->isMoving());
    EXPECT_TRUE(Logged("no path"));
    // This loop has no length, so no amount of travel is ever used up on it. Getting to the end of
    // the test is part of what is checked.
    WaypointMover* same = Make({{0, 0, 0}, {0, 0, 0}}, 5.0f);
    same->loop = WaypointMover::LoopMode::Loop;
    same->StartMoving();
    Frames(3);
    EXPECT_EQ(same->transform()->position(), glm::vec3(0.0f));
}

}  // namespace
