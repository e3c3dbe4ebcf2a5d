/*
 * Checks the geometry and the linking of rail tracks. A test places a track with the fixture's
 * helper, appends straights and curves, and compares distances along the rail with points worked
 * out by hand. PointAt and TangentAt go from a distance to the world, ClosestDistance goes back
 * again. The last two tests look at the links instead: they leave a track by one end through Next
 * and check which track follows, and for junctions by which end it is entered.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/RailJunction.h"
#include "platform/physics/RailTrack.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class RailTrackTest : public EngineTest {
protected:
    // With no yaw the pieces run towards +Z. A positive yaw turns the line to the right, so 90
    // lays it towards +X.
    tl::RailTrack* Track(const std::string& name, glm::vec3 at = glm::vec3(0), float yawDegrees = 0) {
        tl::GameObject* g = tl::GameObject::Create(name);
        g->transform().SetPosition(at);
        g->transform().SetEulerAngles(glm::vec3(0, yawDegrees, 0));
        return g->AddComponent<tl::RailTrack>();
    }
};

// The tolerance holds for each axis on its own. Callers pass a wider one where the point lies
// beyond a long curve.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(RailTrackTest, PiecesLayOneAfterAnother) {
    tl::RailTrack* t = Track("Line", glm::vec3(5, 1, 100));
    t->AddStraight(100).AddCurve(200, 90).AddStraight(50);
    // A quarter of the circle is radius times pi / 2, here about 314.16, so the whole line is
    // about 464.16 long.
    const float quarter = 200.0f * 3.14159265f / 2.0f;
    EXPECT_NEAR(t->length(), 150.0f + quarter, 1e-2f);
    ExpectNear(t->PointAt(50), glm::vec3(5, 1, 150));
    ExpectNear(t->TangentAt(50), glm::vec3(0, 0, 1));
    // A right-hand quarter circle of radius 200 from (5, 1, 200) ends 200 across and 200 on.
    ExpectNear(t->PointAt(100 + quarter), glm::vec3(205, 1, 400), 2e-2f);
    ExpectNear(t->TangentAt(100 + quarter), glm::vec3(1, 0, 0));
    // Half-way round the curve the rail heads 45 degrees to the right.
    const glm::vec3 mid = t->TangentAt(100 + quarter / 2);
    EXPECT_NEAR(mid.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(mid.z, std::sqrt(0.5f), 1e-4f);
    // The curve leaves the rail heading +X, so the last 50 adds to X alone: 205 + 50 = 255.
    ExpectNear(t->EndPoint(tl::RailEnd::End), glm::vec3(255, 1, 400), 2e-2f);
    // Beyond the ends the rail runs straight on.
    ExpectNear(t->PointAt(-10), glm::vec3(5, 1, 90));
}

TEST_F(RailTrackTest, CurvesInARowCloseTheCircle) {
    // Whole circles cut into arcs: every arc must start where the last one ended, whatever
    // rounding the lengths carry, so the line comes back to where it began.
    struct Case {
        float radius;
        float turn;
        int arcs;
    };
    // Each case turns through a full circle: 4 x 90, 12 x 30 and 8 x -45 degrees.
    for (const Case c : {Case{200.0f, 90.0f, 4}, Case{437.3f, 30.0f, 12}, Case{151.7f, -45.0f, 8}}) {
        tl::RailTrack* t = Track("Loop");
        for (int i = 0; i < c.arcs; ++i) t->AddCurve(c.radius, c.turn);
        // The closing straight shows up an error in heading as well as in place: only a line that
        // returns to the origin facing +Z ends at (0, 0, 10).
        t->AddStraight(10);
        ExpectNear(t->EndPoint(tl::RailEnd::End), glm::vec3(0, 0, 10), 0.05f);
        // One unit before the end is well inside the closing straight, away from the joint with
        // the last arc.
        ExpectNear(t->TangentAt(t->length() - 1), glm::vec3(0, 0, 1), 1e-3f);
    }
}

TEST_F(RailTrackTest, LeftCurvesAndTurnedTracks) {
    tl::RailTrack* t = Track("Line", glm::vec3(0), 90);  // laid towards +X
    // A negative turn bends left. Heading +X, left is +Z, so the circle's centre is (0, 0, 100)
    // and the quarter ends at (100, 0, 100).
    t->AddCurve(100, -90);
    ExpectNear(t->PointAt(t->length()), glm::vec3(100, 0, 100), 2e-2f);
    ExpectNear(t->TangentAt(t->length()), glm::vec3(0, 0, 1));
}

TEST_F(RailTrackTest, ClosestDistanceFindsThePointOnStraightsAndCurves) {
    tl::RailTrack* t = Track("Line");
    // The curve is 100 x pi / 3 = 104.72 long and covers distances 100 to 204.72. Of the samples
    // below, the first four fall on it and 250 on the second straight.
    t->AddStraight(100).AddCurve(100, 60).AddStraight(100);
    float sep = 0;
    EXPECT_NEAR(t->ClosestDistance(glm::vec3(3, 0, 40), &sep), 40.0f, 1e-3f);
    EXPECT_NEAR(sep, 3.0f, 1e-3f);
    for (float d : {110.0f, 130.0f, 150.0f, 200.0f, 250.0f}) {
        // Lifting the point straight up from a level rail leaves the nearest distance as it was,
        // and the separation becomes exactly the lift.
        const glm::vec3 p = t->PointAt(d) + glm::vec3(0, 1.5f, 0);
        EXPECT_NEAR(t->ClosestDistance(p, &sep), d, 1e-2f) << d;
        EXPECT_NEAR(sep, 1.5f, 1e-2f);
    }
    // Off the far end: the end itself is nearest.
    EXPECT_NEAR(t->ClosestDistance(t->PointAt(t->length() + 30)), t->length(), 1e-2f);
    // Unlike PointAt, which runs on past the ends, ClosestDistance stays between 0 and the length.
    EXPECT_NEAR(t->ClosestDistance(glm::vec3(0, 0, -30)), 0.0f, 1e-3f);
}

TEST_F(RailTrackTest, BadPiecesAreRefusedWithALogLine) {
    tl::RailTrack* t = Track("Line");
    // A refused piece still returns the track, so the chain goes on and each bad value gets its
    // turn: a negative length, a zero radius, a turn of 200 degrees.
    t->AddStraight(-5).AddCurve(0, 10).AddCurve(50, 200);
    EXPECT_EQ(t->length(), 0.0f);
    EXPECT_TRUE(Logged("Track Line: a straight needs a positive length; skipped"));
    EXPECT_TRUE(Logged("Track Line: a curve needs a positive radius and a turn under 180 degrees; skipped"));
}

TEST_F(RailTrackTest, JunctionsRouteByTheirSettingOnlyFromTheTrunk) {
    tl::RailTrack* trunk = Track("Trunk");
    trunk->AddStraight(100);
    tl::RailTrack* main = Track("Main", glm::vec3(0, 0, 100));
    main->AddStraight(100);
    tl::RailTrack* branch = Track("Branch", glm::vec3(0, 0, 100));
    branch->AddCurve(300, 10);
    auto* junction = tl::GameObject::Create("Junction")->AddComponent<tl::RailJunction>();
    junction->Lay(trunk, tl::RailEnd::End, main, tl::RailEnd::Start, branch, tl::RailEnd::Start);

    tl::RailTrack* next = nullptr;
    // Starts as the opposite of the expected answer, so the check for Start passes only if Next
    // has written it.
    tl::RailEnd entry = tl::RailEnd::End;
    ASSERT_TRUE(trunk->Next(tl::RailEnd::End, next, entry));
    EXPECT_EQ(next, main);
    EXPECT_EQ(entry, tl::RailEnd::Start);
    // The junction stays thrown through the loop below, so the way back from main is tested while
    // the setting points at branch.
    junction->Throw();
    ASSERT_TRUE(trunk->Next(tl::RailEnd::End, next, entry));
    EXPECT_EQ(next, branch);
    // Coming back from either route always leads into the trunk.
    for (tl::RailTrack* route : {main, branch}) {
        ASSERT_TRUE(route->Next(tl::RailEnd::Start, next, entry));
        EXPECT_EQ(next, trunk);
        EXPECT_EQ(entry, tl::RailEnd::End);
    }
    junction->Restore();
    ASSERT_TRUE(trunk->Next(tl::RailEnd::End, next, entry));
    EXPECT_EQ(next, main);
    // The far ends lead nowhere.
    EXPECT_FALSE(main->Next(tl::RailEnd::End, next, entry));
    EXPECT_FALSE(trunk->Next(tl::RailEnd::Start, next, entry));
}

TEST_F(RailTrackTest, ConnectJoinsBothWaysAndReplacesOldLinks) {
    tl::RailTrack* a = Track("A");
    tl::RailTrack* b = Track("B");
    tl::RailTrack* c = Track("C");
    for (auto* t : {a, b, c}) t->AddStraight(10);
    // Joins the end of a to the start of b, and the link can be followed from either side.
    a->ConnectTo(b);
    tl::RailTrack* next = nullptr;
    tl::RailEnd entry = tl::RailEnd::End;
    ASSERT_TRUE(b->Next(tl::RailEnd::Start, next, entry));
    EXPECT_EQ(next, a);
    a->ConnectTo(c);
    // Linking a to c must also clear the back link held by b, or b would still lead into a track
    // that no longer leads to it.
    EXPECT_FALSE(b->Next(tl::RailEnd::Start, next, entry));
    ASSERT_TRUE(a->Next(tl::RailEnd::End, next, entry));
    EXPECT_EQ(next, c);
    // A switched-off track is no way on.
    c->SetEnabled(false);
    EXPECT_FALSE(a->Next(tl::RailEnd::End, next, entry));
}

}  // namespace
