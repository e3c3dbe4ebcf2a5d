#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {

class RailJunction;

enum class RailEnd { Start, End };

// One piece of a track: a straight or a gentle curve of constant radius.
struct TrackPiece {
    enum class Kind { Straight, Curve };
    Kind kind = Kind::Straight;
    float length = 0.0f;       // along the rail, metres
    float radius = 0.0f;       // curves only
    float turnDegrees = 0.0f;  // curves only: positive turns right (from +Z towards +X)
};

// A length of track laid from its object's origin along the object's +Z, piece after piece,
// level (it keeps the height of the object). Distances are metres along the rail from the
// Start end (0) to the End end (length()). Moving or turning the object moves the track.
//
// Each end may lead on to another track's end, directly or through a RailJunction; an end
// that leads nowhere is a dead end where trains stop.
class RailTrack : public Component {
public:
    RailTrack& AddStraight(float length);
    RailTrack& AddCurve(float radius, float turnDegrees);
    void ClearPieces();
    const std::vector<TrackPiece>& pieces() const { return pieces_; }
    float length() const { return length_; }
    // A count over all tracks that moves on whenever any track's pieces change.
    static std::uint64_t PiecesVersion() { return piecesVersion_; }

    // World geometry at a distance along the rail; beyond either end the rail is taken to
    // run straight on.
    glm::vec3 PointAt(float distance) const;
    glm::vec3 TangentAt(float distance) const;  // unit, towards growing distance
    glm::vec3 Up() const;                        // the track's up (its object's up)
    // A rotation whose forward is the tangent and whose up is the track's up.
    glm::quat FrameAt(float distance) const;
    // Point and frame together (what a train needs at each of its bodies).
    void Sample(float distance, glm::vec3& point, glm::quat& frame) const;
    glm::vec3 EndPoint(RailEnd end) const { return PointAt(end == RailEnd::Start ? 0.0f : length_); }
    // The distance along the rail of the point nearest `world`, and how far away that is.
    float ClosestDistance(const glm::vec3& world, float* separation = nullptr) const;

    // Joins this track's `end` to `other`'s `otherEnd`, both ways (replacing what was there).
    void Connect(RailEnd end, RailTrack* other, RailEnd otherEnd);
    // This track's End to `next`'s Start.
    void ConnectTo(RailTrack* next) { Connect(RailEnd::End, next, RailEnd::Start); }
    void Disconnect(RailEnd end);

    struct Link {
        Ref<RailTrack> track;
        RailEnd end = RailEnd::Start;
        Ref<RailJunction> junction;
    };
    const Link& link(RailEnd end) const { return end == RailEnd::Start ? start_ : end_; }

    // Where a train leaving through `exitEnd` goes: the next track and the end it enters by.
    // False at a dead end.
    bool Next(RailEnd exitEnd, RailTrack*& next, RailEnd& entryEnd) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RailJunction;
    struct Laid {
        TrackPiece piece;
        float start = 0.0f;     // distance at the piece's start
        glm::vec3 p0{0.0f};     // local start point
        float heading0 = 0.0f;  // local heading at the start, radians from +Z towards +X
    };
    void LocalAt(float distance, glm::vec3& point, float& heading) const;
    static void PieceAt(const Laid& laid, float s, glm::vec3& point, float& heading);
    Link& linkRef(RailEnd end) { return end == RailEnd::Start ? start_ : end_; }

    static inline std::uint64_t piecesVersion_ = 0;
    std::vector<TrackPiece> pieces_;
    std::vector<Laid> laid_;
    float length_ = 0.0f;
    glm::vec3 endPoint_{0.0f};
    float endHeading_ = 0.0f;
    Link start_;
    Link end_;
};

}  // namespace tl
