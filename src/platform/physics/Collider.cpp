/*
 * Ties a collider to the physics world and answers shape questions about it. Enabling registers it
 * and gives it a slot; a negative slot means the world does not know it, and changes are then not
 * reported. Bounds, closest point and the single-collider ray work from the transform at the
 * moment of the call, not from the world's stored shape. The contact and hit helpers at the end
 * accept an empty collider.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace tl {

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (slot_ >= 0) PhysicsWorld::Get().ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A registered collider can use the body the world has worked out; the others search up
    // through the parents.
    if (slot_ >= 0) return PhysicsWorld::Get().AttachedBody(this);
    return PhysicsWorld::FindBodyFor(gameObject());
}

Shape Collider::WorldShape() const {
    const Transform* t = transform();
    return ShapeAt(t->position(), t->rotation(), t->lossyScale());
}

Bounds Collider::bounds() const { return WorldShape().bounds(); }

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const { return WorldShape().ClosestPoint(point); }

bool Collider::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                       float maxDistance) const {
    float d = 0.0f;
    glm::vec3 n(0.0f);
    // A miss leaves `hit` as it was.
    if (!ShapeRaycast(WorldShape(), origin, direction, maxDistance, d, n)) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = d;
    hit.normal = n;
    // Normalised so that `distance` is a length: direction (0, 0, 2) with distance 5 gives a point
    // 5 units away.
    hit.point = origin + glm::normalize(direction) * d;
    return true;
}

void Collider::SyncTransform() {
    if (slot_ >= 0) PhysicsWorld::Get().ColliderChanged(this);
}

void Collider::ShapeChanged() {
    // Counted even for a collider outside the world, since shapes worked out elsewhere rely on
    // this number.
    ++shapesVersion_;
    SyncTransform();
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

// ---- the small value types' helpers ----

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const {
    if (rigidbody) return rigidbody->transform();
    return collider ? collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const {
    if (Rigidbody* b = rigidbody()) return b->transform();
    return collider ? collider->transform() : nullptr;
}

}  // namespace tl
