/*
 * Checks ray and overlap queries against boxes placed in the scene. Most rays start at the origin
 * and run along +Z, so the expected distance is the Z of a box's near face. The tests also change
 * what a query may see, through the trigger switch, layers and disabled colliders.
 */
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestSupport.h"

namespace {

class RaycastTest : public PhysicsTest {
protected:
    // The trigger switch is static and outlives a test, so it is set back here even when an
    // assertion ends the test early.
    void TearDown() override {
        tl::Physics::queriesHitTriggers = true;
        PhysicsTest::TearDown();
    }
};

TEST_F(RaycastTest, TheNearestColliderAlongTheRayIsHit) {
    Box("Far", glm::vec3(0, 0, 30), glm::vec3(2));
    // The size is the full edge length, so this box spans 9 to 11 in Z and the ray meets it at 9,
    // facing back along the ray.
    Box("Near", glm::vec3(0, 0, 10), glm::vec3(2));
    Box("Beside", glm::vec3(5, 0, 5), glm::vec3(2));
    Box("Behind", glm::vec3(0, 0, -10), glm::vec3(2));
    tl::RaycastHit hit;
    ASSERT_TRUE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // Too short to get there.
    EXPECT_FALSE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 8.5f));
    // Nothing that way.
    EXPECT_FALSE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 1, 0)));
}

TEST_F(RaycastTest, TriggersLayersAndSwitchedOffCollidersAsAsked) {
    tl::GameObject* zone = Box("Zone", glm::vec3(0, 0, 5), glm::vec3(2), true);
    tl::GameObject* wall = Box("Wall", glm::vec3(0, 0, 10), glm::vec3(2));
    tl::RaycastHit hit;
    ASSERT_TRUE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject(), zone);
    tl::Physics::queriesHitTriggers = false;
    ASSERT_TRUE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject(), wall);
    wall->layer = 9;
    // The mask has one bit per layer: leaving out bit 9 hides the wall, and bit 9 alone finds it.
    EXPECT_FALSE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, tl::Physics::kInfinity, ~(1 << 9)));
    EXPECT_TRUE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, tl::Physics::kInfinity, 1 << 9));
    wall->layer = tl::Physics::kIgnoreRaycastLayer;
    // With no mask given, this layer is left out of the query.
    EXPECT_FALSE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    wall->layer = 0;
    wall->GetComponent<tl::BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
}

TEST_F(RaycastTest, MovingBodiesAreHitWhereTheyAreNow) {
    tl::GameObject* car = Box("Car", glm::vec3(0, 0, 50), glm::vec3(2));
    tl::Rigidbody* body = Body(car, true);
    Step();
    car->transform().SetPosition(glm::vec3(0, 0, 20));  // moved since the last step
    tl::RaycastHit hit;
    // No step runs between the move and the ray, so the query itself must take up the new
    // position: 20 - 1 = 19, not 49.
    ASSERT_TRUE(tl::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 19.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_EQ(hit.transform(), &car->transform());
}

TEST_F(RaycastTest, OverlapQueriesListWhatIsInside) {
    Box("A", glm::vec3(0, 0, 0), glm::vec3(2));
    Box("B", glm::vec3(3, 0, 0), glm::vec3(2));
    Box("C", glm::vec3(30, 0, 0), glm::vec3(2));
    // The sphere reaches from 0.5 to 2.5 in X, past A's face at 1 and B's face at 2. C is far
    // outside.
    const auto found = tl::Physics::OverlapSphere(glm::vec3(1.5f, 0, 0), 1.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->name(), "A");
    EXPECT_EQ(found[1]->name(), "B");
    EXPECT_EQ(tl::Physics::OverlapBox(glm::vec3(30, 0, 0), glm::vec3(0.5f)).size(), 1u);
}

}  // namespace
