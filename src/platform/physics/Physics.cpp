/*
 * Forwards static calls to the one PhysicsWorld. The queries pass on queriesHitTriggers as it
 * stands at the time of the call, so a change to it affects the next query.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace tl {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers, hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask) {
    // Takes the hit details and drops them; only the yes or no is returned.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask) {
    return PhysicsWorld::Get().Overlap(Shape::Sphere(center, radius), layerMask, queriesHitTriggers);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, int layerMask) {
    // The box is given by half sizes, so (1, 1, 1) spans two units on each axis.
    return PhysicsWorld::Get().Overlap(Shape::Box(center, glm::mat3_cast(rotation), halfExtents), layerMask,
                                       queriesHitTriggers);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

// Runs the whole step, contact callbacks included; zero or a negative step does nothing.
void Physics::Simulate(float step) { PhysicsWorld::Get().Step(step); }

}  // namespace tl
