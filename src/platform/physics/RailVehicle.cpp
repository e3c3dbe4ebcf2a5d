/*
 * Runs a train along a route of joined track spans as one body with a single coordinate, u_, and a
 * single speed. Binding records each rigid body's offset from the root object; placing seeds the
 * route so that u_ is 0 at the root, then lays spans out to both ends of the train. Each Step
 * turns the forces on the members into speed, lengthens the route, sweeps the colliders towards
 * the target, trims the route and writes the poses back. RouteChanged must follow any change to
 * the route, because remembered frames and the kept sweep shapes depend on it.
 */
#include "platform/physics/RailVehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RailWheel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

namespace tl {
namespace {

// Local axes as used below: a wheel's axle is its X, up is Y and forward is Z.
constexpr glm::vec3 kX(1.0f, 0.0f, 0.0f);
constexpr glm::vec3 kY(0.0f, 1.0f, 0.0f);
constexpr glm::vec3 kZ(0.0f, 0.0f, 1.0f);
// Spans further than this beyond the train are forgotten; backing up lays them again.
constexpr double kPathMargin = 1.0;
// Longest stretch a train moves between two collision tests.
constexpr double kSweepStep = 0.25;
// A stretch of at most 0.25 m halved 12 times leaves 0.25 / 4096, about 0.06 mm, of doubt about
// the stopping place.
constexpr int kBisections = 12;

}  // namespace

// The span under the root object, not under the whole train. Only the upper bound is tested, which
// is enough because spans are contiguous and sorted by u0.
RailTrack* RailVehicle::track() const {
    if (!bound_ || straightLine_) return nullptr;
    for (const Span& s : path_) {
        if (u_ < s.u0 + s.length) return s.track.get();
    }
    return path_.empty() ? nullptr : path_.back().track.get();
}

// Converts u_ to the track's own distance, which runs backwards on a reversed span. With u0 -30,
// length 100 and u_ 0, the answer is 30 when dir is 1 and 70 when it is -1. On the fallback line
// it is u_ itself.
float RailVehicle::trackDistance() const {
    if (!bound_ || straightLine_ || path_.empty()) return static_cast<float>(u_);
    const Span* span = &path_.back();
    for (const Span& s : path_) {
        if (u_ < s.u0 + s.length) {
            span = &s;
            break;
        }
    }
    const double local = u_ - span->u0;
    return static_cast<float>(span->dir > 0 ? local : span->length - local);
}

// Tests whether the stretch between the train's rearmost and foremost body origins comes within
// `reach` of one end of the track. The search goes on after a miss because a looped route can hold
// the same track twice.
bool RailVehicle::OnTrackNear(const RailTrack* track, RailEnd end, float reach) const {
    if (!bound_ || straightLine_ || !track) return false;
    const double lo = u_ + zMin_, hi = u_ + zMax_;
    const double len = track->length();
    const double from = end == RailEnd::Start ? 0.0 : len - reach;
    const double to = end == RailEnd::Start ? double(reach) : len;
    for (const Span& s : path_) {
        if (s.track.get() != track) continue;
        // Clips the train to this span, measured from the span's start; a > b means that no part
        // of it is here.
        const double a = std::max(lo, s.u0) - s.u0, b = std::min(hi, s.u0 + s.length) - s.u0;
        if (a > b) continue;
        // The stretch of the track under the train, in the track's own distances.
        const double t0 = s.dir > 0 ? a : s.length - b;
        // A reversed span swaps the ends as well as the direction: with length 100, a 10 and b 25
        // become 75 and 90.
        const double t1 = s.dir > 0 ? b : s.length - a;
        if (t0 <= to && t1 >= from) return true;
    }
    return false;
}

// Destroyed bodies are skipped, so a position in this list need not equal a body's memberIndex_.
std::vector<Rigidbody*> RailVehicle::bodies() const {
    std::vector<Rigidbody*> out;
    for (const Member& m : members_) {
        if (Rigidbody* b = m.body.get()) out.push_back(b);
    }
    return out;
}

void RailVehicle::OnEnable() {
    registered_ = true;
    PhysicsWorld::Get().AddVehicle(this);
}

// Releases the bodies before forgetting them, so none keeps a pointer to this vehicle. Clearing
// bound_ makes a later Bind lay the train again.
void RailVehicle::OnDisable() {
    registered_ = false;
    PhysicsWorld::Get().RemoveVehicle(this);
    for (Member& m : members_) {
        if (Rigidbody* b = m.body.get(); b && b->vehicle_ == this) {
            b->vehicle_ = nullptr;
            b->memberIndex_ = -1;
        }
    }
    members_.clear();
    swept_.clear();
    path_.clear();
    RouteChanged();
    bound_ = false;
}

// Takes the formation from the poses the bodies have now, so they must stand as the train should
// look on straight rail. Old members are released first, since a body that has left the hierarchy
// would not be visited again below.
void RailVehicle::BindMembers() {
    for (Member& m : members_) {
        if (Rigidbody* b = m.body.get(); b && b->vehicle_ == this) {
            b->vehicle_ = nullptr;
            b->memberIndex_ = -1;
        }
    }
    members_.clear();
    const glm::vec3 rootPos = transform()->position();
    const glm::quat rootRot = transform()->rotation();
    const glm::quat inv = glm::inverse(rootRot);
    zMin_ = 0.0f;
    zMax_ = 0.0f;
    // Depth first, parents before children: placing them in this order keeps every child's
    // pose exact even though its parent moves too.
    for (Rigidbody* b : gameObject()->GetComponentsInChildren<Rigidbody>()) {
        // A body belongs to one vehicle at a time; one held by another vehicle stays with it.
        if (!b->registered_ || (b->vehicle_ && b->vehicle_ != this)) continue;
        Member m;
        m.body = Ref<Rigidbody>(b);
        // In the root's frame, z becomes the distance along the route while x and y stay as
        // sideways and height offsets.
        m.offset = inv * (b->transform()->position() - rootPos);
        m.relRot = glm::normalize(inv * b->transform()->rotation());
        // The floor keeps the divisions by wheel radius in Place and Step finite.
        if (auto* w = b->GetComponent<RailWheel>()) m.wheelRadius = std::max(0.01f, w->radius);
        for (const Transform* t = b->transform(); t && t != transform(); t = t->parent()) ++m.depth;
        b->vehicle_ = this;
        b->memberIndex_ = static_cast<int>(members_.size());
        // Both limits start at 0, so the range includes the root even when every body lies ahead
        // of it.
        zMin_ = std::min(zMin_, m.offset.z);
        zMax_ = std::max(zMax_, m.offset.z);
        members_.push_back(m);
    }
    // Swept colliders refer to members by index, so the old list no longer fits.
    collidersDirty_ = true;
    PhysicsWorld::Get().AttachmentsChanged();
}

// From here u_ is the signed distance from the current position along the heading, which is why
// the caller sets it to 0.
void RailVehicle::LayOnStraightLine() {
    straightLine_ = true;
    path_.clear();
    RouteChanged();
    lineOrigin_ = transform()->position();
    // Level: a train on the fallback line runs flat along its heading.
    glm::vec3 f = transform()->rotation() * kZ;
    f.y = 0.0f;
    // A forward of (1, 0, 0) gives 90 degrees, which turns +Z onto +X. A forward pointing straight
    // up or down has no heading, so 0 is used.
    const float h = glm::length(f) > 1e-6f ? std::atan2(f.x, f.z) : 0.0f;
    lineRotation_ = glm::angleAxis(h, kY);
}

void RailVehicle::PlaceOnNearestTrack() {
    PhysicsWorld& world = PhysicsWorld::Get();
    BindMembers();
    const glm::vec3 rootPos = transform()->position();
    float distance = 0.0f;
    float separation = 0.0f;
    RailTrack* nearest = world.NearestTrack(rootPos, distance, separation);
    if (!nearest || separation > kSnapDistance) {
        Log::Warning("Train " + name() + " found no track within " + FormatFloat(kSnapDistance) +
                     " m; it runs on a straight line");
        u_ = 0.0;
        LayOnStraightLine();
    } else {
        // The train keeps the way it faces: within 90 degrees of the tangent it runs with growing
        // distance, otherwise against it.
        const bool facing = glm::dot(transform()->rotation() * kZ, nearest->TangentAt(distance)) >= 0.0f;
        straightLine_ = false;
        path_.clear();
        RouteChanged();
        const int dir = facing ? 1 : -1;
        const double len = nearest->length();
        // u0 is chosen so that u 0 falls on `distance`. On a 100 m track at distance 30, the span
        // covers -30 to 70 when facing along it and -70 to 30 when reversed.
        path_.push_back(Span{Ref<RailTrack>(nearest), dir, facing ? -double(distance) : double(distance) - len, len});
        u_ = 0.0;
        // Lays track until the route reaches the foremost body, or stops early at a dead end; the
        // next loop does the same for the rearmost.
        while (path_.back().u0 + path_.back().length < zMax_ && ExtendForward()) {
        }
        while (path_.front().u0 > zMin_ && ExtendBackward()) {
        }
    }
    // Whatever speed the bodies were given before the vehicle was laid on carries over.
    speed_ = 0.0f;
    // This must come before Place, which overwrites the bodies' velocities from speed_. The first
    // moving body decides for the whole train.
    const glm::vec3 fwd = transform()->rotation() * kZ;
    for (const Member& m : members_) {
        if (Rigidbody* b = m.body.get(); b && glm::dot(b->velocity_, b->velocity_) > 0.0f) {
            speed_ = glm::dot(b->velocity_, fwd);
            break;
        }
    }
    bound_ = true;
    atEnd_ = false;
    blocked_ = false;
    // With a dt of 0 the bodies are posed without turning the wheels.
    Place(0.0f);
}

// Lays the root at a chosen distance and direction. Unlike PlaceOnNearestTrack, it starts the
// train from rest and drops any velocity the bodies had.
void RailVehicle::PlaceOn(RailTrack* track, float distance, bool facingGrowingDistance) {
    if (!track) {
        PlaceOnNearestTrack();
        return;
    }
    BindMembers();
    straightLine_ = false;
    path_.clear();
    RouteChanged();
    const int dir = facingGrowingDistance ? 1 : -1;
    const double len = track->length();
    path_.push_back(
        Span{Ref<RailTrack>(track), dir, facingGrowingDistance ? -double(distance) : double(distance) - len, len});
    u_ = 0.0;
    while (path_.back().u0 + path_.back().length < zMax_ && ExtendForward()) {
    }
    while (path_.front().u0 > zMin_ && ExtendBackward()) {
    }
    speed_ = 0.0f;
    bound_ = true;
    atEnd_ = false;
    blocked_ = false;
    Place(0.0f);
}

void RailVehicle::Bind() {
    if (!bound_) PlaceOnNearestTrack();
}

// Lets the bodies go with the pose and velocity Place last gave them; Step does nothing from then
// on while derailed_ is set.
void RailVehicle::Derail() {
    if (derailed_) return;
    derailed_ = true;
    for (Member& m : members_) {
        if (Rigidbody* b = m.body.get(); b && b->vehicle_ == this) {
            b->vehicle_ = nullptr;
            b->memberIndex_ = -1;
        }
    }
    members_.clear();
    swept_.clear();
    PhysicsWorld::Get().AttachmentsChanged();
}

// Appends the track that the last span leads to. False means a dead end, a destroyed track or one
// without length. The path must not be empty.
bool RailVehicle::ExtendForward() {
    const Span& last = path_.back();
    RailTrack* t = last.track.get();
    if (!t) return false;
    RailTrack* next = nullptr;
    RailEnd entry = RailEnd::Start;
    if (!t->Next(last.dir > 0 ? RailEnd::End : RailEnd::Start, next, entry)) return false;
    // A span without length would not bring the route any nearer to the train's end, so the loops
    // that extend it might not finish. The negated test also refuses NaN.
    if (!(next->length() > 0.0f)) return false;
    path_.push_back(Span{Ref<RailTrack>(next), entry == RailEnd::Start ? 1 : -1, last.u0 + last.length,
                         double(next->length())});
    RouteChanged();
    return true;
}

// Mirror of ExtendForward. The new span goes below the first, so existing values of u keep their
// place: a first u0 of -30 and a 50 m track give a new u0 of -80.
bool RailVehicle::ExtendBackward() {
    const Span& first = path_.front();
    RailTrack* t = first.track.get();
    if (!t) return false;
    RailTrack* next = nullptr;
    RailEnd entry = RailEnd::Start;
    if (!t->Next(first.dir > 0 ? RailEnd::Start : RailEnd::End, next, entry)) return false;
    if (!(next->length() > 0.0f)) return false;
    // Backing into `next` through `entry`: seen from the train's front, that track runs
    // towards the end it was entered by.
    path_.push_front(Span{Ref<RailTrack>(next), entry == RailEnd::End ? 1 : -1, first.u0 - double(next->length()),
                          double(next->length())});
    RouteChanged();
    return true;
}

// Drops spans that lie wholly outside the train plus its margin, but keeps at least one, because
// front() and back() are read without a check elsewhere.
void RailVehicle::Trim() {
    const double lo = u_ + zMin_ - kPathMargin;
    const double hi = u_ + zMax_ + kPathMargin;
    const std::size_t spans = path_.size();
    while (path_.size() > 1 && path_.back().u0 > hi) path_.pop_back();
    while (path_.size() > 1 && path_.front().u0 + path_.front().length < lo) path_.pop_front();
    // Spans are only removed here, so an equal count means an unchanged route.
    if (path_.size() != spans) RouteChanged();
}

// Remembers the last 16 frames by exact u, since Sweep and Place ask for the same places
// repeatedly. The fallback line skips this, as its frames need little work.
RailVehicle::Frame RailVehicle::Locate(double u) const {
    if (straightLine_ || path_.empty()) return Work(u);
    // Newest first: most questions are about places asked for a moment ago.
    constexpr std::size_t kKept = 16;
    const Located* const begin = located_.data();
    const Located* const end = begin + located_.size();
    // Once full, nextLocated_ marks the oldest entry. With it at 3, the two loops visit 2, 1, 0
    // and then 15 down to 3, which is newest to oldest.
    const Located* const split = located_.size() < kKept ? end : begin + nextLocated_;
    for (const Located* l = split; l != begin;) {
        if ((--l)->u == u) return l->frame;
    }
    for (const Located* l = end; l != split;) {
        if ((--l)->u == u) return l->frame;
    }
    const Frame f = Work(u);
    if (located_.size() < kKept) {
        located_.push_back({u, f});
    } else {
        located_[nextLocated_] = {u, f};
        nextLocated_ = (nextLocated_ + 1) % kKept;
    }
    return f;
}

// Finds the span holding u and samples its track. A u beyond the route uses the first or last
// span, whose rail is taken to run straight on.
RailVehicle::Frame RailVehicle::Work(double u) const {
    Frame f;
    if (straightLine_ || path_.empty()) {
        f.rotation = lineRotation_;
        f.tangent = lineRotation_ * kZ;
        f.point = lineOrigin_ + f.tangent * static_cast<float>(u);
        return f;
    }
    const Span* span = &path_.back();
    for (const Span& s : path_) {
        if (u < s.u0 + s.length) {
            span = &s;
            break;
        }
    }
    const double local = u - span->u0;
    const float d = static_cast<float>(span->dir > 0 ? local : span->length - local);
    RailTrack* t = span->track.get();
    if (!t) {
        f.point = lineOrigin_;
        return f;
    }
    glm::quat frame;
    t->Sample(d, f.point, frame);
    // The track's frame faces growing distance. A half turn about its up axis makes it face the
    // way the train does, with up unchanged.
    if (span->dir < 0) frame = frame * glm::angleAxis(std::numbers::pi_v<float>, kY);
    f.rotation = glm::normalize(frame);
    f.tangent = f.rotation * kZ;
    return f;
}

// Writes the root's pose, then each member's, from u_ and speed_. The root goes first because
// moving it carries its children along. The frames and tangents stored here are read by the next
// Step and Sweep.
void RailVehicle::Place(float dt) {
    const Frame root = Locate(u_);
    transform()->SetPosition(root.point);
    transform()->SetRotation(root.rotation);
    for (Member& m : members_) {
        Rigidbody* b = m.body.get();
        if (!b || !b->registered_) continue;
        // Each body is located at its own place on the route, which is how the train bends through
        // a curve.
        const Frame f = Locate(u_ + m.offset.z);
        m.frame = f.rotation;
        m.tangent = f.tangent;
        // The z offset is already spent in u, so only x and y are applied: an offset of (0.5, 1,
        // -6) is 0.5 sideways and 1 up at 6 m behind the root.
        const glm::vec3 pos = f.point + f.rotation * glm::vec3(m.offset.x, m.offset.y, 0.0f);
        glm::quat rot = f.rotation * m.relRot;
        if (m.wheelRadius > 0.0f) {
            const float cap = std::max(0.0f, b->maxAngularVelocity);
            // At 10 m/s a 0.5 m wheel needs 20 rad/s; with a lower cap it turns at the cap and
            // slips.
            const float w = std::clamp(speed_ / m.wheelRadius, -cap, cap);
            constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
            // Wrapping keeps the angle small, so float precision does not fade over a long run.
            m.spin = std::fmod(m.spin + w * dt, kTwoPi);
            b->angularVelocity_ = (rot * kX) * w;
            rot = rot * glm::angleAxis(m.spin, kX);
        } else {
            b->angularVelocity_ = glm::vec3(0.0f);
        }
        b->transform()->SetPosition(pos);
        b->transform()->SetRotation(rot);
        b->velocity_ = f.tangent * speed_;
        b->lastPosition_ = pos;
        b->hasLastPosition_ = true;
    }
}

// A velocity given to one member becomes the speed of the whole train, but only its part along the
// rail counts: (3, 0, 4) on a tangent of (0, 0, 1) gives 4.
void RailVehicle::MemberVelocitySet(const Rigidbody& body, const glm::vec3& v) {
    if (!bound_ || body.memberIndex_ < 0 || body.memberIndex_ >= static_cast<int>(members_.size())) return;
    speed_ = glm::dot(v, members_[static_cast<std::size_t>(body.memberIndex_)].tangent);
}

// Records where each solid collider sits relative to its member, or to the root if it has none.
// These poses and scales stay fixed until collidersDirty_ is set again.
void RailVehicle::CollectColliders(PhysicsWorld& world) {
    swept_.clear();
    // The kept shapes follow the order of the old list, so they cannot serve the new one.
    sweepEndKept_ = false;
    collidersDirty_ = false;
    for (const PhysicsWorld::Slot& s : world.slots_) {
        if (!s.collider || s.vehicle != this || s.trigger) continue;
        SweptCollider sc;
        sc.collider = Ref<Collider>(s.collider);
        glm::vec3 basePos = transform()->position();
        glm::quat baseRot = transform()->rotation();
        if (s.body && s.body->vehicle_ == this && s.body->memberIndex_ >= 0) {
            sc.member = s.body->memberIndex_;
            const Member& m = members_[static_cast<std::size_t>(sc.member)];
            basePos = s.body->transform()->position();
            baseRot = m.frame * m.relRot;  // the member's pose without its wheel spin
        }
        const Transform* ct = s.collider->transform();
        const glm::quat inv = glm::inverse(baseRot);
        sc.offset = inv * (ct->position() - basePos);
        sc.relRot = glm::normalize(inv * ct->rotation());
        sc.scale = ct->lossyScale();
        swept_.push_back(sc);
    }
}

// Returns the furthest place between `from` and `to` that the train can reach, and sets `hit` if
// something stops it. It gathers blockers near the whole move, settles those already touching,
// then tests in short steps and narrows down the first contact.
double RailVehicle::Sweep(PhysicsWorld& world, double from, double to, bool& hit) {
    hit = false;
    if (swept_.empty() || from == to) return to;
    // Builds a collider's shape as it would stand at u without moving any transform. Wheel spin is
    // left out.
    auto shapeAt = [this](const SweptCollider& sc, double u) {
        glm::vec3 pos;
        glm::quat rot;
        if (sc.member < 0) {
            const Frame f = Locate(u);
            pos = f.point;
            rot = f.rotation;
        } else {
            const Member& m = members_[static_cast<std::size_t>(sc.member)];
            const Frame f = Locate(u + m.offset.z);
            pos = f.point + f.rotation * glm::vec3(m.offset.x, m.offset.y, 0.0f);
            rot = f.rotation * m.relRot;
        }
        return sc.collider->ShapeAt(pos + rot * sc.offset, rot * sc.relRot, sc.scale);
    };
    // The start and end lists hold one shape per live collider, so a destroyed collider changes
    // the count and forces a rebuild.
    std::size_t alive = 0;
    for (const SweptCollider& sc : swept_) {
        if (sc.collider) ++alive;
    }
    const std::uint64_t shapes = Collider::ShapesVersion();
    // The shapes at the end of the last sweep serve as this start only if the train sets off from
    // exactly that place, with the same route and collider shapes.
    const bool kept = sweepEndKept_ && sweepEndAt_ == from && sweepEndRoute_ == routeVersion_ &&
                      sweepEndShapes_ == shapes && sweepEnd_.size() == alive;
    if (kept) std::swap(sweepStart_, sweepEnd_);
    std::vector<Shape>& start = sweepStart_;
    std::vector<Shape>& end = sweepEnd_;
    if (!kept) start.clear();
    end.clear();
    Bounds area;
    bool first = true;
    for (const SweptCollider& sc : swept_) {
        if (!sc.collider) continue;
        if (!kept) start.push_back(shapeAt(sc, from));
        end.push_back(shapeAt(sc, to));
        for (const Shape* s : {&start[end.size() - 1], &end.back()}) {
            if (first) {
                area = s->bounds();
                first = false;
            } else {
                area.Encapsulate(s->bounds());
            }
        }
    }
    sweepEndKept_ = true;
    sweepEndAt_ = to;
    sweepEndRoute_ = routeVersion_;
    sweepEndShapes_ = shapes;
    if (first) return to;
    const double travel = std::abs(to - from);
    // The box covers both ends of the move, but on a curve the way between can bulge outside it,
    // so it grows by a tenth of the travel: 0.2 m for a 2 m move.
    area = area.Expanded(PhysicsWorld::kBlockSkin + 0.1f * static_cast<float>(travel));
    std::vector<std::uint32_t>& blockers = world.scratch_;
    blockers.clear();
    world.CollectBlockers(area, this, blockers);
    if (blockers.empty()) return to;

    // Shapes already touching when the step begins: a blocker ahead stops the train at once;
    // one beside or behind it is left out, so the train can pull away from it.
    const float sign = to > from ? 1.0f : -1.0f;
    std::vector<std::pair<std::size_t, std::size_t>>& ignored = sweepIgnored_;
    ignored.clear();
    // Counts live colliders to index `start`, while i also counts the destroyed ones.
    std::size_t live = 0;
    for (std::size_t i = 0; i < swept_.size(); ++i) {
        if (!swept_[i].collider) continue;
        const Shape& own = start[live];
        const int member = swept_[i].member;
        const glm::vec3 motion =
            (member < 0 ? Locate(from).tangent : members_[static_cast<std::size_t>(member)].tangent) * sign;
        for (std::size_t j = 0; j < blockers.size(); ++j) {
            const Shape& other = world.slots_[blockers[j]].shape;
            if (!ShapesOverlap(own, other, PhysicsWorld::kBlockSkin)) continue;
            // Ahead is judged by centres: moving along +Z, a touching blocker centred 1 m further
            // on stops the train, and one centred 1 m back is ignored.
            if (glm::dot(other.center - own.center, motion) > 0.0f) {
                hit = true;
                return from;
            }
            ignored.emplace_back(i, j);
        }
        ++live;
    }
    // Tests the train at u against the blockers except the ignored pairs, comparing bounds first
    // because that is cheaper than the exact overlap.
    auto collides = [&](double u) {
        for (std::size_t i = 0; i < swept_.size(); ++i) {
            if (!swept_[i].collider) continue;
            const Shape own = shapeAt(swept_[i], u);
            const Bounds near = own.bounds().Expanded(PhysicsWorld::kBlockSkin);
            for (std::size_t j = 0; j < blockers.size(); ++j) {
                const PhysicsWorld::Slot& other = world.slots_[blockers[j]];
                if (!near.Intersects(other.bounds)) continue;
                if (std::find(ignored.begin(), ignored.end(), std::pair{i, j}) != ignored.end()) continue;
                if (ShapesOverlap(own, other.shape, PhysicsWorld::kBlockSkin)) return true;
            }
        }
        return false;
    };
    // A 0.6 m move gives 3 steps of 0.2 m; at least one step is made however short the move.
    const int steps = std::max(1, static_cast<int>(std::ceil(travel / kSweepStep)));
    double clear = from;
    for (int k = 1; k <= steps; ++k) {
        const double u = from + (to - from) * (double(k) / double(steps));
        if (!collides(u)) {
            clear = u;
            continue;
        }
        // Throughout the halving, lo is a place found free and hi one that collides, so returning
        // lo stops the train short of contact.
        double lo = clear, hi = u;
        for (int n = 0; n < kBisections; ++n) {
            const double mid = 0.5 * (lo + hi);
            if (collides(mid)) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
        hit = true;
        return lo;
    }
    return to;
}

// Advances the train by one step. Forces must become speed before the target is set, and the route
// must reach the target before Sweep looks for frames there.
void RailVehicle::Step(PhysicsWorld& world, float dt) {
    if (!bound_ || derailed_) return;
    for (const Span& s : path_) {
        if (!s.track) {
            // A track under the train was destroyed: take the nearest one again.
            PlaceOnNearestTrack();
            // Laying the train again rebinds its members, so attachments are settled before
            // CollectColliders reads each slot's vehicle.
            world.ResolveAttachments();
            // path_ has been rebuilt, so the loop must not go on with its old iterator.
            break;
        }
    }
    // Locate's answers hold while the tracks under the train stand where they stood, as they
    // were laid.
    if (locatedPieces_ != RailTrack::PiecesVersion()) RouteChanged();
    locatedPieces_ = RailTrack::PiecesVersion();
    for (const Span& s : path_) {
        // A track gone from under the train changes the answer too (Work falls back then).
        if (RailTrack* t = s.track.get(); !t || t->transform()->ChangedSince(locatedAt_)) {
            RouteChanged();
            break;
        }
    }
    locatedAt_ = Transform::Stamp();
    if (collidersDirty_) CollectColliders(world);

    double push = 0.0;     // newtons along the route
    double impulse = 0.0;  // newton-seconds along the route
    double totalMass = 0.0;
    double keptMass = 0.0;
    bool kinematic = false;
    for (Member& m : members_) {
        Rigidbody* b = m.body.get();
        if (!b || !b->registered_) continue;
        const double mass = std::max(1e-4f, b->mass);
        totalMass += mass;
        // Drag is weighted by mass: with dt 0.02, a 1 kg body without drag and a 3 kg body with
        // drag 1 keep 3.94 of 4, or 98.5% of the speed.
        keptMass += mass * std::max(0.0f, 1.0f - b->drag * dt);
        kinematic = kinematic || b->isKinematic;
        const glm::vec3& t = m.tangent;
        const Rigidbody::Accumulator& lin = b->linear_;
        // Accelerations are scaled by mass to add up with forces. Only the part along each body's
        // own tangent counts, as the rail takes the rest.
        push += glm::dot(lin.force, t) + mass * glm::dot(lin.acceleration, t);
        impulse += glm::dot(lin.impulse, t) + mass * glm::dot(lin.velocityChange, t);
        if (m.wheelRadius > 0.0f) {
            const glm::quat base = m.frame * m.relRot;
            const glm::vec3 axle = base * kX;
            // A wheel mounted facing backwards turns the other way for the same travel, so its
            // torque changes sign.
            const float rolling = glm::dot(base * kZ, t) >= 0.0f ? 1.0f : -1.0f;
            const Rigidbody::Accumulator& ang = b->angular_;
            const double r = m.wheelRadius;
            // Torque over radius is the push at the rim: 50 Nm at 0.5 m gives 100 N. An angular
            // acceleration of 4 on 10 kg gives 10 * 4 * 0.5 = 20 N.
            double wheelPush = rolling * (glm::dot(ang.force, axle) / r + mass * glm::dot(ang.acceleration, axle) * r);
            double wheelImpulse =
                rolling * (glm::dot(ang.impulse, axle) / r + mass * glm::dot(ang.velocityChange, axle) * r);
            // A wheel at its spin cap slips: it cannot push the train any faster.
            if (std::abs(speed_) / m.wheelRadius >= b->maxAngularVelocity) {
                // Only a push in the direction of travel is dropped, so the wheel can still brake.
                if (wheelPush * speed_ > 0.0) wheelPush = 0.0;
                if (wheelImpulse * speed_ > 0.0) wheelImpulse = 0.0;
            }
            push += wheelPush;
            impulse += wheelImpulse;
        }
        // Forces act for one step, and requested moves are dropped because the route decides where
        // a member stands.
        b->linear_.Clear();
        b->angular_.Clear();
        b->movePosition_.reset();
        b->moveRotation_.reset();
    }
    if (totalMass <= 0.0) {
        totalMass = 1.0;
        keptMass = 1.0;
    }
    // One kinematic member holds the whole train still.
    if (kinematic) {
        speed_ = 0.0f;
    } else {
        // At 10 m/s, 2000 N on 1000 kg for 0.02 s gives 10.04; keeping 99% after drag leaves about
        // 9.94.
        speed_ = static_cast<float>((speed_ + (push / totalMass) * dt + impulse / totalMass) * (keptMass / totalMass));
    }

    double target = u_ + double(speed_) * dt;
    bool clamped = false;
    if (!straightLine_ && !path_.empty()) {
        if (target > u_) {
            while (path_.back().u0 + path_.back().length < target + zMax_ && ExtendForward()) {
            }
            // The furthest u at which the foremost body is still on the route: an end at 100 with
            // zMax_ 8 gives 92. Taking the larger of this and u_ avoids pulling back a train that
            // already overhangs.
            const double limit = path_.back().u0 + path_.back().length - zMax_;
            if (target > limit) {
                target = std::max(u_, limit);
                clamped = true;
            }
        } else if (target < u_) {
            while (path_.front().u0 > target + zMin_ && ExtendBackward()) {
            }
            // zMin_ is zero or negative, so a route starting at -40 with zMin_ -12 gives a limit
            // of -28.
            const double limit = path_.front().u0 - zMin_;
            if (target < limit) {
                target = std::min(u_, limit);
                clamped = true;
            }
        }
    }
    bool hit = false;
    const double reached = Sweep(world, u_, target, hit);
    // Both flags hold while the train stands where it stopped.
    const bool stood = reached == u_;
    // A train standing still is not swept and reports no hit, so the flag is carried over until it
    // moves.
    blocked_ = hit || (blocked_ && stood);
    // A blocker met before the end of the rail counts as blocked, not as the end.
    atEnd_ = (clamped && !hit) || (atEnd_ && stood);
    if (hit || clamped) speed_ = 0.0f;
    u_ = reached;
    if (!straightLine_) Trim();
    // Comes last, so that the poses and velocities match the final u_ and speed_.
    Place(dt);
}

}  // namespace tl
