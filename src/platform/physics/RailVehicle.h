#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/RailTrack.h"
#include "platform/physics/Shape.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {

class Collider;
class PhysicsWorld;
class Rigidbody;

// A train on the rails: the object carrying this component and every rigid body below it
// move as one along the route, at one speed.
//
// At its first fixed step the vehicle takes the track nearest its object (within
// kSnapDistance) and faces along it the way the object faces; with no track near it runs on
// a straight line along its own forward direction. Each body keeps its place in the train
// (its offset from the object, measured along the object's +Z when the vehicle is laid on),
// so the engine, carriages and wheels follow the route one behind the other through curves
// and junctions.
//
// Each fixed step:
//  - forces on every body push along the route; torque about a RailWheel's axle pushes with
//    torque / radius;
//  - speed changes by the total push over the total mass;
//  - each body's linear drag takes its share: the speed is multiplied by the mass-weighted
//    mean of max(0, 1 - drag * 0.02) over the bodies, which is what rigid couplings between
//    the bodies would give;
//  - the train moves; at a dead end it stops with its foremost (or, backing, rearmost) body
//    at the end of the rail, and a solid collider across the route stops it at contact;
//  - each body's velocity becomes speed times the route's direction at its place, and
//    each wheel spins with the speed.
// The route ahead is chosen when the leading end of the train reaches a junction, so a
// junction thrown before the train arrives sends it the new way. A kinematic body holds the
// whole vehicle still. Constraints of the bodies do not act while on the rails.
class RailVehicle : public Component {
public:
    static constexpr float kSnapDistance = 10.0f;

    // Speed along the route, positive towards the train's front.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    bool placed() const { return bound_; }
    // False while running on the straight-line fallback.
    bool onRails() const { return bound_ && !straightLine_; }
    // The track under the vehicle's object, and the distance along it.
    RailTrack* track() const;
    float trackDistance() const;
    // Distance travelled along the route since the vehicle was laid on (signed).
    double routePosition() const { return u_; }
    // True from the step that stopped the train at a dead end (or against a solid collider)
    // for as long as it stands there.
    bool atEndOfTrack() const { return atEnd_; }
    bool blocked() const { return blocked_; }

    // Lays the vehicle on the nearest track now, from its object's pose (also after moving
    // the object by hand).
    void PlaceOnNearestTrack();
    // Lays it on `track` with its object at `distance`, facing growing distance or not.
    void PlaceOn(RailTrack* track, float distance, bool facingGrowingDistance = true);
    // Lets go of the rails: the bodies carry on as free bodies with their velocities.
    void Derail();
    bool derailed() const { return derailed_; }

    // Front-most and rear-most body offsets along the train (metres from the object).
    float frontOffset() const { return zMax_; }
    float rearOffset() const { return zMin_; }
    // True while some part of the train, from its rear-most body to its front-most, lies on
    // the `reach` metres of `track` next to its `end` (a junction asks whether its points are
    // under a train).
    bool OnTrackNear(const RailTrack* track, RailEnd end, float reach) const;
    std::vector<Rigidbody*> bodies() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    struct Member {
        Ref<Rigidbody> body;
        glm::vec3 offset{0.0f};  // in the train's frame at lay-on
        glm::quat relRot{1.0f, 0.0f, 0.0f, 0.0f};
        float wheelRadius = 0.0f;  // 0 = not a wheel
        float spin = 0.0f;
        int depth = 0;
        glm::vec3 tangent{0.0f, 0.0f, 1.0f};
        glm::quat frame{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct SweptCollider {
        Ref<Collider> collider;
        int member = -1;  // -1: the vehicle's own object
        glm::vec3 offset{0.0f};  // relative to its member's pose
        glm::quat relRot{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    struct Span {
        Ref<RailTrack> track;
        int dir = 1;     // +1: the route runs towards growing track distance
        double u0 = 0.0;  // route position of the span's first point
        double length = 0.0;
    };
    struct Frame {
        glm::vec3 point{0.0f};
        glm::vec3 tangent{0.0f, 0.0f, 1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void Bind();
    void BindMembers();
    // The route was laid anew, lengthened or shortened: what Locate answered may differ now.
    void RouteChanged() {
        located_.clear();
        nextLocated_ = 0;
        ++routeVersion_;
    }
    void LayOnStraightLine();
    bool ExtendForward();
    bool ExtendBackward();
    void Trim();
    Frame Locate(double u) const;
    Frame Work(double u) const;
    void Step(PhysicsWorld& world, float dt);
    double Sweep(PhysicsWorld& world, double from, double to, bool& hit);
    void Place(float dt);
    void MemberVelocitySet(const Rigidbody& body, const glm::vec3& v);
    void CollectColliders(PhysicsWorld& world);

    std::vector<Member> members_;
    std::vector<SweptCollider> swept_;
    // Locate's recent answers: a step asks for the same places several times (the sweep's
    // start and end, then the placing of every body), and a step's start is where the one
    // before ended. Forgotten when the route changes or a track under it moves.
    struct Located {
        double u;
        Frame frame;
    };
    mutable std::vector<Located> located_;
    mutable std::size_t nextLocated_ = 0;  // the oldest answer once all places are taken
    std::uint64_t locatedAt_ = 0;  // Transform::Stamp() when the tracks were last seen in place
    std::uint64_t locatedPieces_ = 0;  // RailTrack::PiecesVersion() then
    std::uint64_t routeVersion_ = 0;  // moves with every RouteChanged
    // Scratch space for Sweep. The shapes at the end of the last sweep are kept: the next step
    // starts where that one ended, and while the route, the colliders and their shapes are as
    // they were, they are exactly the shapes it would work out there again.
    std::vector<Shape> sweepStart_, sweepEnd_;
    bool sweepEndKept_ = false;
    double sweepEndAt_ = 0.0;
    std::uint64_t sweepEndRoute_ = 0, sweepEndShapes_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> sweepIgnored_;
    std::deque<Span> path_;
    double u_ = 0.0;
    float speed_ = 0.0f;
    float zMin_ = 0.0f, zMax_ = 0.0f;
    bool bound_ = false;
    bool straightLine_ = false;
    glm::vec3 lineOrigin_{0.0f};
    glm::quat lineRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool atEnd_ = false;
    bool blocked_ = false;
    bool derailed_ = false;
    bool registered_ = false;
    bool collidersDirty_ = true;
};

}  // namespace tl
