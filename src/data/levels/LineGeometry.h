#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/levels/LevelFile.h"

namespace tl {

// Where a line runs: a position and a heading (radians from +Z towards +X, so a positive
// turn is a turn to the right). The line keeps the height of its start.
struct LinePose {
    glm::vec3 position{0.0f};
    float heading = 0.0f;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    // The rotation whose forward is the line's direction and whose up is world up.
    glm::quat Rotation() const;
};

// The geometry of a list of track pieces laid one after another from a start pose, the way
// the rail model lays a track: straights and constant-radius curves, level. Beyond either
// end the line is taken to run straight on.
class LineGeometry {
public:
    explicit LineGeometry(const std::vector<LinePiece>& pieces, const LinePose& start = {});

    float length() const { return length_; }
    LinePose At(float distance) const;
    // A place given relative to the line (distance, lateral offset to the right, height).
    glm::vec3 Place(const LinePoint& point) const;
    glm::vec3 Place(float at, float lateral, float height = 0.0f) const { return Place(LinePoint{at, lateral, height}); }
    // How far the line strays from the straight chord between two of its points: a box laid
    // along that chord covers the line only if it is at least this much wider than the train.
    float ChordDeviation(float from, float to) const;
    // The distance along the line nearest to a world point (within [0, length]); the
    // horizontal separation goes to `separation`. The line is sampled every 2 m and the best
    // sample refined; an index of the samples' extents lets a lookup visit only the stretches
    // that can hold the nearest one, so it costs about the same on a line of any length.
    float Nearest(const glm::vec3& world, float* separation = nullptr) const;
    // Whether all of the line keeps more than `distance` from a world point in the ground plane:
    // when true, so does the separation Nearest gives. It may answer false for a point a little
    // further off; it is cheaper than Nearest for the many points that lie well clear.
    bool FartherThan(const glm::vec3& world, float distance) const;

    // The pieces between two distances, cutting the pieces at either end.
    static std::vector<LinePiece> Slice(const std::vector<LinePiece>& pieces, float from, float to);

private:
    struct Laid {
        LinePiece piece;
        float start = 0.0f;
        float length = 0.0f;
        LinePose pose;
        glm::vec3 forward{0.0f}, right{0.0f};  // the pose's, worked out once for every lookup
    };
    static LinePose Advance(const LinePose& pose, const LinePiece& piece, float along);
    static LinePose Advance(const LinePose& pose, glm::vec3 forward, glm::vec3 right, const LinePiece& piece, float along);

    // The 2 m samples Nearest looks at, in order along the line, with the ground-plane box of
    // every run of kRun of them and of every kRun runs. Made on the first lookup.
    struct Samples {
        static constexpr std::size_t kRun = 32;
        struct Box {
            glm::vec2 min, max;
        };
        std::vector<float> distance;
        std::vector<glm::vec2> point;  // x, z
        std::vector<Box> runs, groups;
    };
    const Samples& samples() const;

    std::vector<Laid> laid_;
    mutable std::shared_ptr<const Samples> samples_;
    LinePose start_;
    LinePose end_;
    float length_ = 0.0f;
};

}  // namespace tl
