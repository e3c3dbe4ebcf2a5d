#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/BoundingBox.h"

namespace tl {

// A point through a placement matrix: `glm::vec3(m * glm::vec4(p, 1.0f))` to the last bit (the
// sums in the order the full product takes them, the w row left out). Builders put hundreds of
// thousands of points through it.
inline glm::vec3 PlacePoint(const glm::mat4& m, glm::vec3 p) {
    return (glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y) + (glm::vec3(m[2]) * p.z + glm::vec3(m[3]));
}

// Triangles with positions, normals, colours and two sets of texture coordinates (the second
// for lightmaps). Triangles are wound clockwise when seen from their front, and +Z is forward,
// the way level files and models are authored. Several meshes may share one; change it through
// the setters or edit the arrays and call `MarkChanged()` so the device uploads it again.
class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;   // empty: smooth normals are computed when it is drawn
    std::vector<glm::u8vec4> colors;  // empty: white
    std::vector<glm::vec2> uv;        // empty: zero; v = 0 is the top row of a picture
    std::vector<glm::vec2> uv2;       // empty: the first set
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Smooth normals from the triangles (each vertex gets the area-weighted mean of its
    // triangles' normals).
    void RecalculateNormals() { normals = ComputeNormals(); }
    std::vector<glm::vec3> ComputeNormals() const;
    void RecalculateBounds();
    // Computed when first asked for after a change.
    const BoundingBox& bounds() const;
    // The boxes around successive runs of kChunkTriangles triangles (the last run may be
    // shorter), in index order; computed when first asked for after a change. They tell which
    // stretch of a large mesh a lamp's light can reach.
    static constexpr std::uint32_t kChunkTriangles = 16;
    const std::vector<BoundingBox>& chunkBounds() const;
    // Checks the arrays agree with each other; fixes what it safely can (drops triangles that
    // name missing vertices, pads short attribute arrays) and says what it found.
    std::string Validate();

    void MarkChanged();
    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }

    // Appends another mesh (its vertices transformed by `m`), keeping colours and coordinates.
    void Append(const Mesh& other, const glm::mat4& m);
    void Clear();

private:
    mutable BoundingBox bounds_;
    mutable std::uint32_t boundsVersion_ = 0;
    mutable std::vector<BoundingBox> chunkBounds_;
    mutable std::uint32_t chunkBoundsVersion_ = 0;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

}  // namespace tl
