#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Bounds.h"
#include "platform/physics/BroadPhaseGrid.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shape.h"

namespace tl {

class Collider;
class Component;
class GameObject;
class RailTrack;
class RailVehicle;
class Rigidbody;

// The simulation behind Rigidbody, Collider and the rail model. One per process; it hooks
// itself into the engine's fixed step the first time anything registers with it.
//
// One step, after every FixedUpdate of the step:
//  1. bodies and colliders that changed are sorted out (which collider belongs to which body,
//     which colliders are static), and static colliders that changed are re-read, plus a
//     few others in turn so that a moved static collider is noticed within a second even
//     without SyncTransform;
//  2. free bodies integrate (kinematic ones take their MovePosition or transform);
//  3. rail vehicles move along their routes, stopping at dead ends and at solid colliders;
//  4. free bodies are pushed out of solid colliders;
//  5. overlaps are found and the trigger and collision callbacks are sent: enter, stay and
//     exit, to every enabled component on each collider's object and on its body's object.
// Pairs are reported in a fixed order (by the order the colliders were switched on), so the
// same scene gives the same callbacks in the same order on every run.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    // Runs one fixed step now (the engine hook calls it; tests and benchmarks may too).
    void Step(float dt);

    // Queries (see Physics for the public forms).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                 bool hitTriggers, RaycastHit& hit);
    std::vector<Collider*> Overlap(const Shape& shape, int layerMask, bool hitTriggers);
    void SyncTransforms();

    // The nearest enabled track to a point, or nullptr when there is none.
    RailTrack* NearestTrack(const glm::vec3& point, float& distance, float& separation) const;
    const std::vector<RailTrack*>& tracks() const { return tracks_; }

    // Registration, called by the components themselves.
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void ColliderChanged(Collider* collider);
    void AddVehicle(RailVehicle* vehicle);
    void RemoveVehicle(RailVehicle* vehicle);
    const std::vector<RailVehicle*>& vehicles() const { return vehicles_; }
    void AddTrack(RailTrack* track);
    void RemoveTrack(RailTrack* track);
    // Call when bodies are added or removed under a vehicle, or a body changes hands.
    void AttachmentsChanged() { attachmentsDirty_ = true; }

    Rigidbody* AttachedBody(const Collider* collider) const;
    // The nearest registered body on `object` or above it.
    static Rigidbody* FindBodyFor(const GameObject* object);

    // Statistics for tests and benchmarks.
    std::size_t colliderCount() const { return liveColliders_; }
    std::size_t staticColliderCount() const { return grid_.size(); }
    std::size_t movingColliderCount() const { return moving_.size(); }
    std::size_t pairCount() const { return pairs_.size(); }
    std::uint64_t stepCount() const { return steps_; }

    // Solid pairs within this distance count as touching (resting contact keeps reporting stay).
    static constexpr float kContactSkin = 0.02f;
    // How close a rail vehicle comes to a solid collider before it stops.
    static constexpr float kBlockSkin = 0.005f;
    // Static colliders re-read per step without being asked.
    static constexpr int kStaticRefreshPerStep = 32;

private:
    friend class RailVehicle;

    PhysicsWorld();

    struct Slot {
        Collider* collider = nullptr;
        std::uint32_t serial = 0;
        Rigidbody* body = nullptr;
        RailVehicle* vehicle = nullptr;
        Shape shape;
        Bounds bounds;
        std::uint64_t readAt = 0;  // Transform::Stamp() when shape was last read
        bool isStatic = true;
        bool dirty = true;
        bool queued = false;  // in dirtyStatics_
        bool trigger = false;
        int layer = 0;
    };
    struct Pair {
        std::uint64_t key = 0;
        std::uint32_t a = 0, b = 0;  // slots; a has the lower serial
        std::uint32_t serialA = 0, serialB = 0;
        bool trigger = false;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from b towards a
        float separation = 0.0f;
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Pair pair;
    };

    void ResolveAttachments();
    void RefreshStatics();
    void RefreshSlot(std::uint32_t slot);
    // Reads the collider's world shape again, unless nothing above it has moved since it was
    // last read (then it is exactly what it was). Answers whether it was read.
    static bool ReadShape(Slot& s, bool always);
    void MarkDirty(std::uint32_t slot);
    void IntegrateBodies(float dt);
    void UpdateMovingShapes();
    void UpdateVehicleShapes(const RailVehicle* vehicle);
    void PushOutFreeBodies();
    void FindPairs();
    void Dispatch(float dt);
    void Send(const Event& e, bool sideA);
    bool SlotAlive(std::uint32_t slot, std::uint32_t serial) const;
    bool IsDynamic(const Slot& s) const;
    glm::vec3 SlotVelocity(const Slot& s) const;
    // Solid colliders that stop `vehicle` inside `area`.
    void CollectBlockers(const Bounds& area, const RailVehicle* vehicle, std::vector<std::uint32_t>& out);
    void PurgePairs(std::uint32_t slot);
    void TestPair(std::uint32_t i, std::uint32_t j);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> moving_;
    std::vector<Rigidbody*> bodies_;
    std::vector<RailVehicle*> vehicles_;
    std::vector<RailTrack*> tracks_;
    BroadPhaseGrid grid_;
    std::vector<Pair> pairs_;
    std::vector<Pair> newPairs_;
    std::vector<Event> events_;
    std::vector<std::uint32_t> scratch_;
    std::vector<std::uint32_t> dirtyStatics_;
    std::vector<Component*> receivers_;
    std::size_t liveColliders_ = 0;
    std::size_t refreshCursor_ = 0;
    std::uint32_t nextSerial_ = 1;
    std::uint64_t steps_ = 0;
    bool attachmentsDirty_ = true;
    bool stepping_ = false;
};

}  // namespace tl
