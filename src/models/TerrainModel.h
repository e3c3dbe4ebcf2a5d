#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace tl {

class GameObject;
class Mesh;
class MeshJobs;
namespace noise {
class Field;
struct Corners;
struct Octaves;
}  // namespace noise

// The land around a line: level beside the track, rolling further out, rising into hills at
// the edges so the far side of the world is never seen. Colours vary in soft patches.
class TerrainModel {
public:
    struct Look {
        glm::vec3 grass;
        glm::vec3 grassDark;
        glm::vec3 grassDry;
        glm::vec3 shoulder;    // the worn strip beside the ballast
        float hillHeight = 7.0f;
        float edgeHeight = 30.0f;
        std::uint32_t seed = 1;
        // Towns: a paved apron either side of the line, this wide (0: none).
        float pavedWidth = 0.0f;
        glm::vec3 paved{0.45f, 0.45f, 0.46f};
        // Woods and wild land: the far land takes this colour from `farFrom` metres out, so
        // that beyond the trees' drawing distance the hills still read as wooded (0: never).
        float farFrom = 0.0f;
        glm::vec3 farColor{0.0f};
        // The coast: the land on this side (-1 left, +1 right, 0 none) runs down a beach
        // into the sea from `shoreFrom` metres out.
        float seaSide = 0.0f;
        float shoreFrom = 30.0f;
        glm::vec3 sand{0.86f, 0.79f, 0.60f};
        // A river across the line at this z (a valley the track bridges); none when unset.
        bool river = false;
        float riverZ = 0.0f;
        float riverHalfWidth = 13.0f;
        float riverDepth = 4.0f;
    };
    // Where the water stands (the sea, a river) relative to the ground under the line.
    static constexpr float kWaterBelowLine = 1.4f;
    // How far a river's bed reaches from its middle (water and banks), across z.
    static float RiverReach(const Look& look) { return look.riverHalfWidth + 9.0f; }
    // The river's middle at a distance across the line (it wanders away from the bridge).
    static float RiverCentreZ(const Look& look, float across);
    // 0 on dry land, 1 in the river's bed.
    static float RiverDepthFactor(const Look& look, float across, float z);
    static Look Plains();

    // The line's outline (points along it, as for TrackModel) with an index for finding where
    // it runs at a given z: a search instead of a walk along all of it. It refers to the
    // points, which must outlive it.
    class Outline {
    public:
        explicit Outline(const std::vector<glm::vec3>& points);
        const std::vector<glm::vec3>& points() const { return *points_; }
        // As TerrainModel::Across.
        float Across(float x, float z) const { return x - CentreX(z); }
        // Where the line's centre runs across at a given z: Across(x, z) is x less this.
        float CentreX(float z) const;

    private:
        const std::vector<glm::vec3>* points_;
        // reach_[i]: the furthest z of points 1 to i. It never falls, so the first point at or
        // beyond a z is found by bisection, even on a line that doubles back.
        std::vector<float> reach_;
    };

    // The land from `zFrom` to `zTo`, `halfWidth` metres either side of the line, in pieces of
    // about 96 m. `line` gives the track's centre (as for TrackModel).
    // With `jobs`, the meshes are filled by its jobs (copies of `line` and `look` go with
    // them), and are ready once they have been waited for.
    static GameObject* Build(const std::vector<glm::vec3>& line, float zFrom, float zTo, float halfWidth, const Look& look,
                             const std::string& name = "Terrain", GameObject* parent = nullptr, MeshJobs* jobs = nullptr);
    // The height of the land at a point (for placing scenery on it).
    static float HeightAt(const std::vector<glm::vec3>& line, float x, float z, const Look& look);
    static float HeightAt(const Outline& line, float x, float z, const Look& look);
    // The distance across from the line at a given z (negative to its left): measured from the
    // first stretch of the outline that reaches z.
    static float Across(const std::vector<glm::vec3>& line, float x, float z);

private:
    // The noise kept between samples close together: the hills' (the look's seed, four
    // octaves) with the sample's x and z already placed in its lattice (as x * 0.012 and
    // z * 0.012), and the edge's (the look's seed + 9).
    struct Shared {
        noise::Field* rolling;
        const noise::Octaves* rollingX;
        const noise::Octaves* rollingZ;
        noise::Corners* edges;
    };
    // The points, normals, colours and triangles of the fine and coarse meshes of pieces
    // `first` to `last` (not included). A run of pieces comes out the same whichever other
    // runs were filled before it, or at the same time.
    static void Fill(const std::vector<glm::vec3>& line, float zFrom, const Look& look, const std::vector<float>& columns,
                     const std::vector<std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Mesh>>>& meshes, std::size_t first,
                     std::size_t last);
    static float Height(float signedAcross, float base, float x, float z, const Look& look, const Shared* shared = nullptr);
    // The centre's x between points i - 1 and i of the outline (the last point's, past its end).
    static float CentreX(const std::vector<glm::vec3>& line, std::size_t i, float z);
};

}  // namespace tl
