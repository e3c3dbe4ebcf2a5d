/*
 * Moves bodies and vehicles through fixed steps, finds which colliders touch, and tells their
 * components about it. Each registered collider owns a slot holding its last read shape. Static
 * slots live in the grid and the others in moving_, a split that ResolveAttachments rebuilds when
 * attachmentsDirty_ is set. A step settles attachments and shapes, integrates bodies, steps
 * vehicles, pushes free bodies out of solids, then compares the new pairs with the previous ones
 * to send enter, stay and exit. Queries use stored shapes for clean static slots and read the
 * others afresh.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/RailVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace tl {
namespace {

// The first serial fills the high half, so keys sort by the first serial and then the second:
// serials 3 and 7 give 3 * 2^32 + 7. Callers must pass the two in a fixed order, or one pair would
// get two keys.
std::uint64_t PairKey(std::uint32_t serialA, std::uint32_t serialB) {
    return (static_cast<std::uint64_t>(serialA) << 32) | serialB;
}

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

// Clips the ray against the box one axis at a time and keeps the stretch t0 to t1 that lies inside
// all axes so far. From 0 along +x, a box from 2 to 4 leaves the stretch 2 to 4. Starting t0 at 0
// ignores boxes behind the origin and accepts an origin inside the box.
bool RayHitsBounds(const Bounds& b, const glm::vec3& o, const glm::vec3& d, float maxDistance) {
    float t0 = 0.0f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces would divide by almost zero; it can only hit if its
        // origin already lies between them.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        float a = (b.min[i] - o[i]) / d[i];
        float c = (b.max[i] - o[i]) / d[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* world = new PhysicsWorld();  // lives for the whole process
    return *world;
}

// The hook is added when the world is first asked for, so no fixed step runs physics before
// something has called Get().
PhysicsWorld::PhysicsWorld() {
    Engine::Get().AddHook(Engine::Phase::FixedStep, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); });
}

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* body) {
    if (body->registered_) return;
    body->registered_ = true;
    // Forgets the position from before a pause, so a kinematic body switched on again does not get
    // a velocity from the jump in between.
    body->hasLastPosition_ = false;
    bodies_.push_back(body);
    attachmentsDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    if (!body->registered_) return;
    body->registered_ = false;
    EraseValue(bodies_, body);
    if (body->vehicle_) body->vehicle_->collidersDirty_ = true;
    attachmentsDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->slot_ >= 0) return;
    std::uint32_t i;
    if (!freeSlots_.empty()) {
        // Lowest free slot first, so that reuse does not depend on the order of removals.
        auto it = std::min_element(freeSlots_.begin(), freeSlots_.end());
        i = *it;
        freeSlots_.erase(it);
    } else {
        i = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[i];
    // Wipes what the previous owner of a reused slot left behind.
    s = Slot{};
    s.collider = c;
    // A new serial tells this registration from an earlier one in the same slot, and it records
    // the order of switching on that Overlap sorts by.
    s.serial = nextSerial_++;
    s.trigger = c->isTrigger_;
    s.layer = c->gameObject()->layer;
    c->slot_ = static_cast<int>(i);
    // The shape is not read here; the slot is only queued for a later refresh.
    MarkDirty(i);
    ++liveColliders_;
    attachmentsDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (c->slot_ < 0) return;
    const auto i = static_cast<std::uint32_t>(c->slot_);
    // Removing the pairs now means the next Dispatch finds nothing to end, so no exit is sent. It
    // also has to happen before the slot number can be given to another collider.
    PurgePairs(i);
    grid_.Remove(i);
    EraseValue(moving_, i);
    // Must be read before the slot is wiped in the next step.
    if (slots_[i].vehicle) slots_[i].vehicle->collidersDirty_ = true;
    slots_[i] = Slot{};
    freeSlots_.push_back(i);
    c->slot_ = -1;
    --liveColliders_;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (c->slot_ < 0) return;
    const auto i = static_cast<std::uint32_t>(c->slot_);
    Slot& s = slots_[i];
    if (s.trigger != c->isTrigger_) {
        // A collider that turns from solid to trigger (or back) starts its contacts afresh.
        PurgePairs(i);
        s.trigger = c->isTrigger_;
        if (s.vehicle) s.vehicle->collidersDirty_ = true;
    }
    MarkDirty(i);
    // During a step the refresh is left to the step's own passes. Outside it, the stored shape and
    // the grid are brought up to date at once, so a query right after the change sees it.
    if (!stepping_) RefreshSlot(i);
}

void PhysicsWorld::MarkDirty(std::uint32_t i) {
    Slot& s = slots_[i];
    s.dirty = true;
    // Keeps a slot that is marked several times before the next refresh from being queued several
    // times.
    if (!s.queued) {
        s.queued = true;
        dirtyStatics_.push_back(i);
    }
}

void PhysicsWorld::AddVehicle(RailVehicle* v) {
    if (std::find(vehicles_.begin(), vehicles_.end(), v) == vehicles_.end()) vehicles_.push_back(v);
}

void PhysicsWorld::RemoveVehicle(RailVehicle* v) {
    EraseValue(vehicles_, v);
    attachmentsDirty_ = true;
}

void PhysicsWorld::AddTrack(RailTrack* t) {
    if (std::find(tracks_.begin(), tracks_.end(), t) == tracks_.end()) tracks_.push_back(t);
}

void PhysicsWorld::RemoveTrack(RailTrack* t) { EraseValue(tracks_, t); }

// Starts at the object itself and climbs, so the nearest body wins. Bodies that are not registered
// are passed over, and the search goes on above them.
Rigidbody* PhysicsWorld::FindBodyFor(const GameObject* object) {
    for (const GameObject* g = object; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            if (auto* b = dynamic_cast<Rigidbody*>(c.get()); b && b->registered_) return b;
        }
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider* c) const {
    if (c->slot_ < 0) return FindBodyFor(c->gameObject());
    // While the flag is set the slots may still name an old body, so the hierarchy is searched
    // instead.
    if (attachmentsDirty_) return FindBodyFor(c->gameObject());
    return slots_[static_cast<std::size_t>(c->slot_)].body;
}

RailTrack* PhysicsWorld::NearestTrack(const glm::vec3& point, float& distance, float& separation) const {
    RailTrack* best = nullptr;
    float bestSeparation = 0.0f;
    for (RailTrack* t : tracks_) {
        // Written as a negated test so that a length that is not a number is skipped too.
        if (!t->isActiveAndEnabled() || !(t->length() > 0.0f)) continue;
        float sep = 0.0f;
        const float d = t->ClosestDistance(point, &sep);
        // On a tie the track registered first stays. With no usable track the result is null,
        // `separation` is 0 and `distance` is left untouched, so callers must check the result
        // first.
        if (!best || sep < bestSeparation) {
            best = t;
            bestSeparation = sep;
            distance = d;
        }
    }
    separation = bestSeparation;
    return best;
}

// ---- bookkeeping ----------------------------------------------------------------------------

void PhysicsWorld::ResolveAttachments() {
    // Works out anew, for each live slot, its body, its vehicle and whether it is static. Slots
    // are visited in rising order, so moving_ ends up sorted by slot number.
    attachmentsDirty_ = false;
    moving_.clear();
    for (RailVehicle* v : vehicles_) v->collidersDirty_ = true;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.collider) continue;
        s.body = FindBodyFor(s.collider->gameObject());
        s.vehicle = nullptr;
        if (s.body) {
            // A derailed vehicle is not recorded, which leaves its colliders to be treated as
            // those of an ordinary body.
            if (s.body->vehicle_ && !s.body->vehicle_->derailed_) s.vehicle = s.body->vehicle_;
        } else {
            // Without a body, a collider can still belong to a vehicle above it, provided that
            // vehicle is registered, bound and on the rails.
            for (const GameObject* g = s.collider->gameObject(); g && !s.vehicle; g = g->parent()) {
                for (const auto& c : g->components()) {
                    auto* v = dynamic_cast<RailVehicle*>(c.get());
                    if (v && v->registered_ && v->bound_ && !v->derailed_) {
                        s.vehicle = v;
                        break;
                    }
                }
            }
        }
        const bool wasStatic = s.isStatic;
        s.isStatic = !s.body && !s.vehicle;
        s.layer = s.collider->gameObject()->layer;
        if (s.isStatic) {
            // Only slots that have just become static, or are not in the grid yet, need a refresh;
            // RefreshStatics then files them.
            if (!wasStatic || !grid_.Contains(i)) MarkDirty(i);
        } else {
            // A slot must not be in both places, or FindPairs would meet the same pair twice.
            // Removing one that is not in the grid does nothing.
            grid_.Remove(i);
            moving_.push_back(i);
        }
    }
}

bool PhysicsWorld::ReadShape(Slot& s, bool always) {
    // The shape is worked out again only on request, after a mark, or when the transform has
    // changed since the last read. The result says whether that happened.
    if (!always && !s.dirty && !s.collider->transform()->ChangedSince(s.readAt)) return false;
    s.readAt = Transform::Stamp();
    s.shape = s.collider->WorldShape();
    s.bounds = s.shape.bounds();
    s.dirty = false;
    return true;
}

void PhysicsWorld::RefreshSlot(std::uint32_t i) {
    Slot& s = slots_[i];
    if (!s.collider) return;
    ReadShape(s, true);
    // Update also inserts a slot that the grid does not hold yet.
    if (s.isStatic) grid_.Update(i, s.bounds);
}

void PhysicsWorld::RefreshStatics() {
    for (std::uint32_t i : dirtyStatics_) {
        if (i >= slots_.size()) continue;
        slots_[i].queued = false;
        // The queue can hold outdated numbers: the collider may be gone, the slot may have become
        // a moving one, or an immediate refresh may already have cleared the mark.
        if (slots_[i].collider && slots_[i].isStatic && slots_[i].dirty) RefreshSlot(i);
    }
    dirtyStatics_.clear();
    // A few more in turn, so that a static collider moved by hand is noticed soon even when
    // nobody said so.
    if (slots_.empty()) return;
    for (int n = 0; n < kStaticRefreshPerStep; ++n) {
        // The cursor carries on from step to step and wraps round, so n slots are all looked at
        // within n / kStaticRefreshPerStep steps, rounded up.
        refreshCursor_ = (refreshCursor_ + 1) % slots_.size();
        Slot& s = slots_[refreshCursor_];
        if (!s.collider || !s.isStatic) continue;
        const Bounds before = s.bounds;
        // A change that leaves the box the same updates the stored shape but spares the grid.
        if (ReadShape(s, false) && !(s.bounds == before)) grid_.Update(static_cast<std::uint32_t>(refreshCursor_), s.bounds);
    }
}

void PhysicsWorld::UpdateMovingShapes() {
    for (std::uint32_t i : moving_) ReadShape(slots_[i], false);
}

// Runs after one vehicle's step, so that the next vehicle's step meets this one where it now
// stands.
void PhysicsWorld::UpdateVehicleShapes(const RailVehicle* v) {
    for (std::uint32_t i : moving_) {
        Slot& s = slots_[i];
        if (s.vehicle != v) continue;
        const bool dirty = s.dirty;
        ReadShape(s, false);
        s.dirty = dirty;  // only UpdateMovingShapes settles a changed collider
    }
}

void PhysicsWorld::PurgePairs(std::uint32_t slot) {
    auto gone = [slot](const Pair& p) { return p.a == slot || p.b == slot; };
    // remove_if keeps the order of the rest, so pairs_ stays sorted by key, as Dispatch needs.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
}

bool PhysicsWorld::SlotAlive(std::uint32_t slot, std::uint32_t serial) const {
    // The serial catches a reused slot: if slot 4 held serial 9 and now holds 12, a pair that
    // remembers 9 no longer counts as alive.
    return slot < slots_.size() && slots_[slot].collider && slots_[slot].serial == serial;
}

bool PhysicsWorld::IsDynamic(const Slot& s) const {
    return s.vehicle != nullptr || (s.body && !s.body->isKinematic);
}

glm::vec3 PhysicsWorld::SlotVelocity(const Slot& s) const {
    // Linear velocity only; the spin of a body adds nothing to the speed at a contact point.
    if (s.body) return s.body->velocity_;
    if (s.vehicle) return s.vehicle->transform()->forward() * s.vehicle->speed_;
    return glm::vec3(0.0f);
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // A zero step would also divide by zero where kinematic velocity is worked out.
    if (dt <= 0.0f) return;
    // While this is set, ColliderChanged only marks slots and leaves the reading to the passes
    // below.
    stepping_ = true;
    ++steps_;
    // Vehicles lay themselves on the rails at their first step, after the frame that made
    // them has placed them.
    for (std::size_t i = 0; i < vehicles_.size(); ++i) {
        RailVehicle* v = vehicles_[i];
        if (!v->bound_ && !v->derailed_) {
            v->Bind();
            attachmentsDirty_ = true;
        }
    }
    // Comes before RefreshStatics because it decides which slots are static and marks the new
    // ones.
    if (attachmentsDirty_) ResolveAttachments();
    RefreshStatics();
    IntegrateBodies(dt);
    UpdateMovingShapes();
    for (std::size_t i = 0; i < vehicles_.size(); ++i) {
        RailVehicle* v = vehicles_[i];
        v->Step(*this, dt);
        // A vehicle's step can change who belongs to whom. The slots are then sorted out again
        // before the next vehicle moves, and all moving shapes are checked instead of just this
        // vehicle's.
        if (attachmentsDirty_) {
            ResolveAttachments();
            UpdateMovingShapes();
        } else {
            UpdateVehicleShapes(v);
        }
    }
    // Contacts are looked for only after the push, so that they describe the positions the step
    // ends with.
    PushOutFreeBodies();
    FindPairs();
    // Cleared before the callbacks run, so a collider changed inside one is refreshed at once.
    stepping_ = false;
    Dispatch(dt);
}

void PhysicsWorld::IntegrateBodies(float dt) {
    for (Rigidbody* b : bodies_) {
        if (b->vehicle_ && !b->vehicle_->derailed_) continue;  // the rails move it
        Transform* t = b->transform();
        glm::vec3 p = t->position();
        glm::quat q = t->rotation();
        if (b->isKinematic) {
            const glm::vec3 np = b->movePosition_.value_or(p);
            const glm::quat nq = b->moveRotation_.value_or(q);
            // Velocity comes from the distance covered since the last step, which also catches a
            // transform that was set directly: 0.1 units in 0.02 s gives 5 units per second. The
            // first step has nothing to compare with and gives zero.
            b->velocity_ = b->hasLastPosition_ ? (np - b->lastPosition_) / dt : glm::vec3(0.0f);
            b->angularVelocity_ = glm::vec3(0.0f);
            if (b->movePosition_) t->SetPosition(np);
            if (b->moveRotation_) t->SetRotation(nq);
            p = np;
        } else {
            // For a free body a requested move replaces the starting pose, and this step's
            // velocity is then added on top.
            if (b->movePosition_) p = *b->movePosition_;
            if (b->moveRotation_) q = *b->moveRotation_;
            // A floor keeps a mass of zero or less from reaching the force and inertia sums.
            const float mass = std::max(1e-4f, b->mass);
            glm::vec3 v = b->velocity_ + b->linear_.DeltaV(mass, dt);
            if (b->useGravity) v += Physics::gravity * dt;
            // Drag 0.5 at a step of 0.02 s keeps 99% of the velocity. The floor at zero makes very
            // strong drag stop the body instead of reversing it.
            v *= std::max(0.0f, 1.0f - b->drag * dt);
            // A solid cube's inertia: good enough for the odd tumbling body.
            const float inertia = mass / 6.0f;
            glm::vec3 w = b->angularVelocity_ + b->angular_.DeltaV(inertia, dt);
            w *= std::max(0.0f, 1.0f - b->angularDrag * dt);
            const float spin = glm::length(w);
            const float cap = std::max(0.0f, b->maxAngularVelocity);
            // The cap is at least zero, so `spin` is above zero here and the division holds.
            if (spin > cap) w *= cap / spin;
            const RigidbodyConstraints c = b->constraints;
            // Frozen axes are cleared after forces, gravity and drag, so none of those can leave a
            // velocity on them. The axes are those of the world, not the body's own.
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) v.x = 0.0f;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) v.y = 0.0f;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0.0f;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationX)) w.x = 0.0f;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationY)) w.y = 0.0f;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationZ)) w.z = 0.0f;
            b->velocity_ = v;
            b->angularVelocity_ = w;
            // Uses the velocity just updated: from rest under gravity of -9.81, a step of 0.02 s
            // gives -0.1962 and a move of about -0.0039.
            p += v * dt;
            if (glm::dot(w, w) > 0.0f) {
                // Adds half of spin times rotation for this step, with the spin in world axes,
                // then normalises because the sum is no longer of unit length.
                q = glm::normalize(q + glm::quat(0.0f, w.x, w.y, w.z) * q * (0.5f * dt));
            }
            t->SetPosition(p);
            t->SetRotation(q);
        }
        // Forces and requested moves count for one step only; a lasting push has to be added again
        // each step.
        b->linear_.Clear();
        b->angular_.Clear();
        b->movePosition_.reset();
        b->moveRotation_.reset();
        b->lastPosition_ = p;
        b->hasLastPosition_ = true;
    }
}

// Gathers the solid slots near `area` that can stop a vehicle: statics, other vehicles and
// kinematic bodies. Free bodies are left out. Results are added to `out` without clearing it, so
// the caller must start with an empty list.
void PhysicsWorld::CollectBlockers(const Bounds& area, const RailVehicle* vehicle, std::vector<std::uint32_t>& out) {
    grid_.Query(area, [&](std::uint32_t h) {
        if (slots_[h].collider && !slots_[h].trigger) out.push_back(h);
    });
    for (std::uint32_t i : moving_) {
        const Slot& s = slots_[i];
        // Skips the vehicle's own colliders; `vehicle` must not be null, or each slot without a
        // vehicle would be skipped here.
        if (s.trigger || s.vehicle == vehicle) continue;
        const bool blocks = s.vehicle != nullptr || (s.body && s.body->isKinematic);
        if (blocks && s.bounds.Intersects(area)) out.push_back(i);
    }
    // Sorting by slot makes the order independent of how the grid's cells are walked.
    std::sort(out.begin(), out.end());
}

void PhysicsWorld::PushOutFreeBodies() {
    bool moved = false;
    for (std::uint32_t i : moving_) {
        Slot& s = slots_[i];
        // Only solid colliders of free bodies are moved; vehicles and kinematic bodies keep their
        // place.
        if (s.trigger || !s.body || s.vehicle || s.body->isKinematic) continue;
        Rigidbody* b = s.body;
        std::vector<std::uint32_t>& others = scratch_;
        others.clear();
        grid_.Query(s.bounds, [&](std::uint32_t h) {
            if (!slots_[h].trigger) others.push_back(h);
        });
        for (std::uint32_t j : moving_) {
            const Slot& o = slots_[j];
            // Other colliders of the same body are left out, since pushing the body would move
            // both together.
            if (j != i && !o.trigger && o.body != b && o.bounds.Intersects(s.bounds)) others.push_back(j);
        }
        std::sort(others.begin(), others.end());
        for (std::uint32_t j : others) {
            const Slot& o = slots_[j];
            glm::vec3 n;
            float depth = 0.0f;
            if (!ShapePenetration(s.shape, o.shape, n, depth) || depth <= 0.0f) continue;
            // Two free bodies share the way out; anything else does not give way.
            const bool shared = o.body && !o.vehicle && !o.body->isKinematic;
            // Each free body takes half in its own turn, from the positions as they are by then.
            // An overlap of 0.2 loses 0.1 in the first turn and 0.05 in the second; the remaining
            // 0.05 is left to later steps.
            glm::vec3 move = n * (shared ? depth * 0.5f : depth);
            const RigidbodyConstraints c = b->constraints;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) move.x = 0.0f;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) move.y = 0.0f;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) move.z = 0.0f;
            Transform* t = b->transform();
            t->SetPosition(t->position() + move);
            // Keeps the push from being read as motion if the body is kinematic at the next step.
            b->lastPosition_ += move;
            const float into = glm::dot(b->velocity_, n);
            // Removes only the part that heads into the obstacle: velocity (1, -3, 0) against
            // normal (0, 1, 0) becomes (1, 0, 0), so sliding goes on.
            if (into < 0.0f) b->velocity_ -= n * into;
            const bool dirty = s.dirty;
            // The next obstacle in the list has to be tested against the pushed position. The mark
            // is put back afterwards, so a changed collider is still read by UpdateMovingShapes.
            ReadShape(s, true);
            s.dirty = dirty;
            moved = true;
        }
    }
    // The loop re-reads only the collider it pushed; the body's other colliders catch up here,
    // before pairs are sought.
    if (moved) UpdateMovingShapes();
}

void PhysicsWorld::TestPair(std::uint32_t i, std::uint32_t j) {
    const Slot& a = slots_[i];
    const Slot& b = slots_[j];
    // Parts of one body or one vehicle never report contact with each other.
    if (a.body && a.body == b.body) return;
    if (a.vehicle && a.vehicle == b.vehicle) return;
    const bool trigger = a.trigger || b.trigger;
    if (trigger) {
        // Triggers need a real overlap, without the margin that solid contacts get.
        if (!ShapesOverlap(a.shape, b.shape, 0.0f)) return;
    } else {
        // Two solids that are both static or kinematic make no contact, as neither would give way.
        if (!IsDynamic(a) && !IsDynamic(b)) return;
        // The margin keeps a body in contact after PushOutFreeBodies has left it just touching;
        // without it, the contact could flicker between enter and exit.
        if (!ShapesOverlap(a.shape, b.shape, kContactSkin)) return;
    }
    // The collider switched on earlier always comes first, so a pair has the same key whichever
    // side found it.
    const bool aFirst = a.serial < b.serial;
    const std::uint32_t first = aFirst ? i : j;
    const std::uint32_t second = aFirst ? j : i;
    const Slot& s1 = slots_[first];
    const Slot& s2 = slots_[second];
    Pair p;
    p.key = PairKey(s1.serial, s2.serial);
    p.a = first;
    p.b = second;
    p.serialA = s1.serial;
    p.serialB = s2.serial;
    p.trigger = trigger;
    if (!trigger) {
        p.point = ShapeContactPoint(s1.shape, s2.shape);
        glm::vec3 n;
        float depth = 0.0f;
        if (ShapePenetration(s1.shape, s2.shape, n, depth)) {
            p.normal = n;
            // Negative while the shapes overlap; the gap case below stores a distance instead.
            p.separation = -depth;
        } else {
            // The shapes are apart but within the margin, so the normal runs between two near
            // points on their surfaces, towards the first. If those coincide, the line between the
            // centres serves, and after that straight up.
            const glm::vec3 onB = s2.shape.ClosestPoint(s1.shape.center);
            const glm::vec3 onA = s1.shape.ClosestPoint(onB);
            glm::vec3 d = onA - onB;
            const float len = glm::length(d);
            if (len < 1e-6f) d = s1.shape.center - s2.shape.center;
            p.normal = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f, 1.0f, 0.0f);
            p.separation = len;
        }
    }
    newPairs_.push_back(p);
}

void PhysicsWorld::FindPairs() {
    newPairs_.clear();
    for (std::size_t mi = 0; mi < moving_.size(); ++mi) {
        const std::uint32_t i = moving_[mi];
        // Widened by the contact margin, or near misses that TestPair would accept would not be
        // found.
        const Bounds query = slots_[i].bounds.Expanded(kContactSkin);
        grid_.Query(query, [&](std::uint32_t h) { TestPair(i, h); });
        // Starting after mi meets each moving pair once. Two statics are never tested, since the
        // outer loop walks moving slots only.
        for (std::size_t mj = mi + 1; mj < moving_.size(); ++mj) {
            const std::uint32_t j = moving_[mj];
            if (slots_[j].bounds.Intersects(query)) TestPair(i, j);
        }
    }
    // Dispatch walks the old and new lists side by side and relies on this order.
    std::sort(newPairs_.begin(), newPairs_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsWorld::Dispatch(float /*dt*/) {
    events_.clear();
    std::size_t o = 0, n = 0;
    // Merges two lists sorted by key. Old keys 1 and 2 against new keys 2 and 3 give exit for 1,
    // stay for 2 and enter for 3.
    while (o < pairs_.size() || n < newPairs_.size()) {
        if (n >= newPairs_.size() || (o < pairs_.size() && pairs_[o].key < newPairs_[n].key)) {
            events_.push_back(Event{EventKind::Exit, pairs_[o++]});
        } else if (o >= pairs_.size() || newPairs_[n].key < pairs_[o].key) {
            events_.push_back(Event{EventKind::Enter, newPairs_[n++]});
        } else {
            // A pair that changed between trigger and solid is a new contact.
            if (pairs_[o].trigger != newPairs_[n].trigger) {
                events_.push_back(Event{EventKind::Exit, pairs_[o]});
                events_.push_back(Event{EventKind::Enter, newPairs_[n]});
            } else {
                // Takes the new pair, so a stay carries this step's point, normal and separation.
                events_.push_back(Event{EventKind::Stay, newPairs_[n]});
            }
            ++o;
            ++n;
        }
    }
    // Swapped before the callbacks, so that a collider removed inside one is purged from the list
    // the next step compares with.
    pairs_.swap(newPairs_);
    newPairs_.clear();
    // Callbacks may switch colliders off or destroy objects: every event checks that both
    // sides are still there before it is sent.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // A copy, so the event being sent does not depend on events_ keeping its storage while
        // callbacks run.
        const Event e = events_[i];
        Send(e, true);
        Send(e, false);
    }
    events_.clear();
}

// Tells one side of a pair about the other. Components on the collider's own object hear first,
// then those on its body's object if that is a different one.
void PhysicsWorld::Send(const Event& e, bool sideA) {
    const Pair& p = e.pair;
    if (!SlotAlive(p.a, p.serialA) || !SlotAlive(p.b, p.serialB)) return;
    const std::uint32_t selfSlot = sideA ? p.a : p.b;
    const std::uint32_t otherSlot = sideA ? p.b : p.a;
    Collider* self = slots_[selfSlot].collider;
    Collider* other = slots_[otherSlot].collider;
    Rigidbody* selfBody = slots_[selfSlot].body;
    // Most sides of most contacts (a zone's box, a body's collider) have nobody listening.
    auto listening = [](const GameObject* g) {
        for (const auto& c : g->components()) {
            if (c->listensForContacts()) return true;
        }
        return false;
    };
    // Leaves before any contact data is built when neither object has a listener.
    if (!listening(self->gameObject()) && !(selfBody && listening(selfBody->gameObject()))) return;

    Collision collision;
    if (!p.trigger) {
        collision.collider = other;
        collision.rigidbody = slots_[otherSlot].body;
        // Other minus self: if this side moves at 2 and the other stands still, the result is -2.
        collision.relativeVelocity = SlotVelocity(slots_[otherSlot]) - SlotVelocity(slots_[selfSlot]);
        ContactPoint cp;
        cp.point = p.point;
        // The stored normal points towards the first side, so the second side gets it reversed and
        // each receiver sees the direction it is pushed in.
        cp.normal = sideA ? p.normal : -p.normal;
        cp.separation = p.separation;
        cp.thisCollider = self;
        cp.otherCollider = other;
        collision.contacts.push_back(cp);
    }
    const char* callback = nullptr;
    switch (e.kind) {
        case EventKind::Enter: callback = p.trigger ? "OnTriggerEnter" : "OnCollisionEnter"; break;
        case EventKind::Stay: callback = p.trigger ? "OnTriggerStay" : "OnCollisionStay"; break;
        case EventKind::Exit: callback = p.trigger ? "OnTriggerExit" : "OnCollisionExit"; break;
    }
    auto deliver = [&](GameObject* g) {
        // A snapshot of those listening: a callback may add components to the object.
        std::vector<Component*>& receivers = receivers_;
        receivers.clear();
        for (const auto& c : g->components()) {
            if (c->listensForContacts()) receivers.push_back(c.get());
        }
        for (std::size_t k = 0; k < receivers.size(); ++k) {
            Component* c = receivers[k];
            // Checked before each receiver, because the one before it may have removed either
            // collider.
            if (!SlotAlive(p.a, p.serialA) || !SlotAlive(p.b, p.serialB)) return;
            if (!c->isActiveAndEnabled()) continue;
            // An exception is logged and the loop goes on, so one failing component does not keep
            // the event from the others.
            try {
                switch (e.kind) {
                    case EventKind::Enter:
                        p.trigger ? c->OnTriggerEnter(other) : c->OnCollisionEnter(collision);
                        break;
                    case EventKind::Stay:
                        p.trigger ? c->OnTriggerStay(other) : c->OnCollisionStay(collision);
                        break;
                    case EventKind::Exit:
                        p.trigger ? c->OnTriggerExit(other) : c->OnCollisionExit(collision);
                        break;
                }
            } catch (const std::exception& ex) {
                Log::Error(c->TypeName() + "." + callback + " failed: " + ex.what());
            } catch (...) {
                Log::Error(c->TypeName() + "." + callback + " failed");
            }
        }
    };
    GameObject* own = self->gameObject();
    deliver(own);
    // When the body sits on the same object, its listeners have already been told.
    if (selfBody && selfBody->gameObject() != own && SlotAlive(p.a, p.serialA) && SlotAlive(p.b, p.serialB)) {
        deliver(selfBody->gameObject());
    }
}

// ---- queries --------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit& hit) {
    const float len = glm::length(direction);
    // The negated test turns away a distance that is not a number as well as zero and negative
    // ones.
    if (len < 1e-12f || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    // An infinite range becomes a large finite one, which keeps the sums below finite.
    const float limit = std::isfinite(maxDistance) ? maxDistance : 1.0e30f;
    float best = limit;
    bool found = false;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.collider) continue;
        if (s.trigger && !hitTriggers) continue;
        // The mask keeps the shift between 0 and 31; layer 2 tests the bit worth 4.
        if (!(layerMask & (1 << (s.collider->gameObject()->layer & 31)))) continue;
        Shape shape;
        // Clean static slots use their stored shape and can be dismissed by their box. The rest
        // are read now, as they may have moved since the last step.
        if (s.isStatic && !s.dirty) {
            shape = s.shape;
            if (!RayHitsBounds(s.bounds, origin, dir, best)) continue;
        } else {
            shape = s.collider->WorldShape();
        }
        float d = 0.0f;
        glm::vec3 n;
        // `best` shrinks with each hit, so later shapes must be nearer to count; at equal distance
        // the lower slot stays. The first hit may lie exactly at the limit.
        if (ShapeRaycast(shape, origin, dir, best, d, n) && (!found || d < best)) {
            found = true;
            best = d;
            hit.collider = s.collider;
            hit.distance = d;
            hit.normal = n;
            hit.point = origin + dir * d;
        }
    }
    return found;
}

std::vector<Collider*> PhysicsWorld::Overlap(const Shape& shape, int layerMask, bool hitTriggers) {
    std::vector<std::pair<std::uint32_t, Collider*>> found;
    auto consider = [&](const Slot& s, const Shape& other) {
        if (!s.collider || (s.trigger && !hitTriggers)) return;
        if (!(layerMask & (1 << (s.collider->gameObject()->layer & 31)))) return;
        if (ShapesOverlap(shape, other, 0.0f)) found.emplace_back(s.serial, s.collider);
    };
    for (const Slot& s : slots_) {
        if (!s.collider) continue;
        // The box test is used only where the stored bounds can be relied on; other slots go
        // straight to the exact test.
        if (s.isStatic && !s.dirty) {
            if (s.bounds.Intersects(shape.bounds())) consider(s, s.shape);
        } else {
            consider(s, s.collider->WorldShape());
        }
    }
    // Serials grow with each registration, so the result comes out in the order of switching on,
    // not by slot number, which is reused.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Collider*> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

void PhysicsWorld::SyncTransforms() {
    // Needed first: RefreshSlot files a slot in the grid only if it is known to be static.
    if (attachmentsDirty_) ResolveAttachments();
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].collider) RefreshSlot(i);
    }
}

}  // namespace tl
