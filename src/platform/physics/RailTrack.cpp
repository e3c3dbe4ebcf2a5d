/*
 * Builds a rail line from straights and arcs, and converts between distance along it and points in
 * the world. Pieces lie end to end in the track's own flat XZ plane, each remembering its start
 * distance, point and heading, so LocalAt() can find one by distance and PieceAt() can solve it
 * directly. The world-space methods add the Transform's position and rotation but no scale, so
 * lengths are the same in both spaces. Connect() and Disconnect() keep the links of two joined
 * ends in step, and Next() follows them from track to track.
 */
#include "platform/physics/RailTrack.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RailJunction.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

namespace tl {
namespace {

// Heading 0 looks along +Z and grows towards +X, so 90 degrees gives (1, 0, 0). Right() is the
// same direction a quarter turn further on.
glm::vec3 Forward(float h) { return glm::vec3(std::sin(h), 0.0f, std::cos(h)); }
glm::vec3 Right(float h) { return glm::vec3(std::cos(h), 0.0f, -std::sin(h)); }

// Brings an angle into (-pi, pi]; 3.5 becomes about -2.78.
float WrapAngle(float a) {
    constexpr float kPi = std::numbers::pi_v<float>;
    while (a > kPi) a -= 2.0f * kPi;
    while (a <= -kPi) a += 2.0f * kPi;
    return a;
}

}  // namespace

RailTrack& RailTrack::AddStraight(float length) {
    // Written as a negation so that NaN is refused too.
    if (!(length > 0.0f)) {
        Log::Warning("Track " + name() + ": a straight needs a positive length; skipped");
        return *this;
    }
    TrackPiece p;
    p.kind = TrackPiece::Kind::Straight;
    p.length = length;
    // Stores the current end as this piece's start, so it has to happen before the end point and
    // length_ move on.
    laid_.push_back(Laid{p, length_, endPoint_, endHeading_});
    pieces_.push_back(p);
    ++piecesVersion_;
    endPoint_ += Forward(endHeading_) * length;
    length_ += length;
    return *this;
}

RailTrack& RailTrack::AddCurve(float radius, float turnDegrees) {
    // A turn below 180 degrees also keeps offsets along the arc within WrapAngle()'s range, which
    // ClosestDistance() relies on.
    if (!(radius > 0.0f) || turnDegrees == 0.0f || !std::isfinite(turnDegrees) || std::abs(turnDegrees) >= 180.0f) {
        Log::Warning("Track " + name() + ": a curve needs a positive radius and a turn under 180 degrees; skipped");
        return *this;
    }
    TrackPiece p;
    p.kind = TrackPiece::Kind::Curve;
    p.radius = radius;
    p.turnDegrees = turnDegrees;
    p.length = radius * std::abs(glm::radians(turnDegrees));
    laid_.push_back(Laid{p, length_, endPoint_, endHeading_});
    pieces_.push_back(p);
    ++piecesVersion_;
    length_ += p.length;
    // The end comes straight from the arc: looking it up by distance could land a rounding
    // error past the old end and hand back the previous end point.
    PieceAt(laid_.back(), p.length, endPoint_, endHeading_);
    return *this;
}

void RailTrack::PieceAt(const Laid& l, float s, glm::vec3& point, float& heading) {
    if (l.piece.kind == TrackPiece::Kind::Straight) {
        point = l.p0 + Forward(l.heading0) * s;
        heading = l.heading0;
        return;
    }
    // The point is Forward() integrated along a heading that changes by k per metre, with k
    // negative for a left turn. From the origin at heading 0, radius 10 and a turn of 90 degrees
    // end at (10, 0, 10), facing +X.
    const float sign = l.piece.turnDegrees > 0.0f ? 1.0f : -1.0f;
    const float k = sign / l.piece.radius;
    const float h = l.heading0 + k * s;
    point = l.p0 + glm::vec3((std::cos(l.heading0) - std::cos(h)) / k, 0.0f, (std::sin(h) - std::sin(l.heading0)) / k);
    heading = h;
}

void RailTrack::ClearPieces() {
    ++piecesVersion_;
    pieces_.clear();
    laid_.clear();
    length_ = 0.0f;
    endPoint_ = glm::vec3(0.0f);
    endHeading_ = 0.0f;
}

void RailTrack::LocalAt(float d, glm::vec3& point, float& heading) const {
    if (laid_.empty()) {
        point = Forward(0.0f) * d;
        heading = 0.0f;
        return;
    }
    // Before the start the line runs straight back, so d = -2 lies two metres behind the first
    // point. Handling this here also guarantees that `it - 1` below exists, since the first piece
    // starts at 0.
    if (d <= 0.0f) {
        point = laid_.front().p0 + Forward(laid_.front().heading0) * d;
        heading = laid_.front().heading0;
        return;
    }
    // The piece holding d: the last one starting at or before it.
    auto it = std::upper_bound(laid_.begin(), laid_.end(), d, [](float v, const Laid& l) { return v < l.start; });
    const Laid& l = *(it - 1);
    const float s = d - l.start;
    if (s > l.piece.length && it == laid_.end()) {
        // Past the far end: straight on from the end.
        point = endPoint_ + Forward(endHeading_) * (d - length_);
        heading = endHeading_;
        return;
    }
    PieceAt(l, s, point, heading);
}

glm::vec3 RailTrack::PointAt(float distance) const {
    glm::vec3 p;
    float h = 0.0f;
    LocalAt(distance, p, h);
    const Transform* t = transform();
    return t->position() + t->rotation() * p;
}

glm::vec3 RailTrack::TangentAt(float distance) const {
    glm::vec3 p;
    float h = 0.0f;
    LocalAt(distance, p, h);
    return glm::normalize(transform()->rotation() * Forward(h));
}

glm::vec3 RailTrack::Up() const { return transform()->rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

glm::quat RailTrack::FrameAt(float distance) const {
    glm::vec3 p;
    float h = 0.0f;
    LocalAt(distance, p, h);
    return glm::normalize(transform()->rotation() * glm::angleAxis(h, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void RailTrack::Sample(float distance, glm::vec3& point, glm::quat& frame) const {
    glm::vec3 p;
    float h = 0.0f;
    LocalAt(distance, p, h);
    const Transform* t = transform();
    const glm::quat r = t->rotation();
    point = t->position() + r * p;
    frame = glm::normalize(r * glm::angleAxis(h, glm::vec3(0.0f, 1.0f, 0.0f)));
}

float RailTrack::ClosestDistance(const glm::vec3& world, float* separation) const {
    const Transform* t = transform();
    const glm::vec3 q = glm::inverse(t->rotation()) * (world - t->position());
    float bestD = 0.0f;
    float bestDist2 = std::numeric_limits<float>::max();
    auto consider = [&](float d) {
        glm::vec3 p;
        float h = 0.0f;
        LocalAt(d, p, h);
        const glm::vec3 diff = q - p;
        const float dist2 = glm::dot(diff, diff);
        if (dist2 < bestDist2) {
            bestDist2 = dist2;
            bestD = d;
        }
    };
    // Gives a track without pieces an answer as well: distance 0.
    consider(0.0f);
    for (const Laid& l : laid_) {
        if (l.piece.kind == TrackPiece::Kind::Straight) {
            const float s = std::clamp(glm::dot(q - l.p0, Forward(l.heading0)), 0.0f, l.piece.length);
            consider(l.start + s);
            continue;
        }
        const float sign = l.piece.turnDegrees > 0.0f ? 1.0f : -1.0f;
        const float r = l.piece.radius;
        const glm::vec3 c = l.p0 + Right(l.heading0) * (sign * r);
        const glm::vec3 w = q - c;
        // The nearest point of the full circle may lie off the laid arc, and then one of its ends
        // is nearest.
        consider(l.start);
        consider(l.start + l.piece.length);
        // On the arc's axis every rail point is equally far away and the direction is undefined,
        // so the two ends are enough.
        if (w.x * w.x + w.z * w.z < 1e-8f) continue;
        // The heading whose rail point lies on the line from the centre through q.
        const float h = sign > 0.0f ? std::atan2(w.z, -w.x) : std::atan2(-w.z, w.x);
        // Laid headings add up unwrapped while atan2 stays within pi either way, so the difference
        // must be wrapped: in a right turn, from 3.0 to -3.0 is about 0.28, not -6.
        const float s = WrapAngle(sign * (h - l.heading0)) * r;
        if (s >= 0.0f && s <= l.piece.length) consider(l.start + s);
    }
    if (separation) *separation = std::sqrt(bestDist2);
    return bestD;
}

void RailTrack::Connect(RailEnd end, RailTrack* other, RailEnd otherEnd) {
    // Runs before the null check, so connecting to nullptr just frees this end.
    Disconnect(end);
    if (!other) return;
    // An end cannot join itself, but the two ends of one track may be joined into a loop.
    if (other == this && end == otherEnd) return;
    other->Disconnect(otherEnd);
    Link& mine = linkRef(end);
    mine.track = Ref<RailTrack>(other);
    mine.end = otherEnd;
    Link& theirs = other->linkRef(otherEnd);
    theirs.track = Ref<RailTrack>(this);
    theirs.end = end;
}

void RailTrack::Disconnect(RailEnd end) {
    Link& mine = linkRef(end);
    if (RailTrack* other = mine.track.get()) {
        Link& theirs = other->linkRef(mine.end);
        // Clears the far side only if it still points back at this very end, so a link it has to
        // somewhere else survives.
        if (theirs.track.get() == this && theirs.end == end) theirs = Link{};
    }
    mine = Link{};
}

bool RailTrack::Next(RailEnd exitEnd, RailTrack*& next, RailEnd& entryEnd) const {
    const Link& l = link(exitEnd);
    // An enabled junction's answer is final, even when it is false. RailJunction::Lay() leaves no
    // track in the link, so with the junction disabled this end becomes a dead end.
    if (RailJunction* j = l.junction.get(); j && j->isActiveAndEnabled()) return j->Route(this, exitEnd, next, entryEnd);
    RailTrack* t = l.track.get();
    if (!t || !t->isActiveAndEnabled()) return false;
    next = t;
    entryEnd = l.end;
    return true;
}

void RailTrack::OnEnable() { PhysicsWorld::Get().AddTrack(this); }
void RailTrack::OnDisable() { PhysicsWorld::Get().RemoveTrack(this); }

}  // namespace tl
