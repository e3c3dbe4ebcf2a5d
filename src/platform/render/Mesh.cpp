/*
 * Keeps triangle meshes in plain arrays, checks and merges them, and works out normals and boxes
 * from them. The arrays are public, so a version number stands for their state: `MarkChanged()`
 * raises it, and the cached boxes are rebuilt when their own version differs from it. Code that
 * edits the arrays directly must therefore call `MarkChanged()` before it asks for boxes again.
 * `Append()` and `Clear()` do this themselves. The id goes to `GpuResources` when the mesh dies.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "platform/render/GpuResources.h"

namespace tl {

Mesh::Mesh() : id_(GpuResources::NextId()) {}
Mesh::~Mesh() { GpuResources::Released(id_); }

void Mesh::MarkChanged() { ++version_; }

void Mesh::RecalculateBounds() {
    bounds_ = BoundingBox{};
    for (const auto& p : positions) bounds_.Add(p);
    boundsVersion_ = version_;
}

const BoundingBox& Mesh::bounds() const {
    // The cached version starts at 0 and `version_` at 1, so the first call computes the box.
    if (boundsVersion_ != version_) const_cast<Mesh*>(this)->RecalculateBounds();
    return bounds_;
}

const std::vector<BoundingBox>& Mesh::chunkBounds() const {
    if (chunkBoundsVersion_ == version_) return chunkBounds_;
    chunkBounds_.clear();
    const std::size_t chunkIndices = std::size_t{kChunkTriangles} * 3;
    // Leftover indices that form no whole triangle are ignored. With 100 indices, 99 count, and at
    // 48 indices a run that gives three boxes, the last around a single triangle.
    const std::size_t total = indices.size() - indices.size() % 3;
    chunkBounds_.reserve((total + chunkIndices - 1) / chunkIndices);
    for (std::size_t first = 0; first < total; first += chunkIndices) {
        BoundingBox b;
        const std::size_t end = std::min(total, first + chunkIndices);
        for (std::size_t i = first; i < end; ++i)
            if (indices[i] < positions.size()) b.Add(positions[indices[i]]);
        // A run whose indices all miss still gets its box, so that box k stays with the triangles
        // from 16k on.
        chunkBounds_.push_back(b);
    }
    chunkBoundsVersion_ = version_;
    return chunkBounds_;
}

std::vector<glm::vec3> Mesh::ComputeNormals() const {
    std::vector<glm::vec3> out(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise front faces: this cross product points out of the front.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product's length is twice the triangle's area, so adding it unscaled gives
        // larger triangles more weight.
        out[a] += n;
        out[b] += n;
        out[c] += n;
    }
    for (auto& n : out) {
        const float len = glm::length(n);
        // Vertices in no triangle, or whose normals cancel out, get straight up instead of a
        // division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    return out;
}

std::string Mesh::Validate() {
    std::string found;
    const std::size_t n = positions.size();
    if (indices.size() % 3 != 0) {
        indices.resize(indices.size() - indices.size() % 3);
        found += "index count not a multiple of three; ";
    }
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    bool dropped = false;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) {
            dropped = true;
            continue;
        }
        kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped) {
        indices.swap(kept);
        found += "triangles naming missing vertices dropped; ";
    }
    auto pad = [&](auto& v, auto fill, const char* what) {
        // An empty array stays empty, since that stands for its default. One that is too long is
        // cut to the vertex count.
        if (!v.empty() && v.size() != n) {
            v.resize(n, fill);
            found += std::string(what) + " count did not match the vertices; ";
        }
    };
    pad(normals, glm::vec3(0, 1, 0), "normal");
    pad(colors, glm::u8vec4(255), "colour");
    pad(uv, glm::vec2(0.0f), "texture coordinate");
    pad(uv2, glm::vec2(0.0f), "lightmap coordinate");
    if (!found.empty()) found.resize(found.size() - 2);
    return found;
}

namespace {

// Room for `needed` elements, growing by doubling: merging thousands of small meshes into one
// must not copy the whole of it on every one.
template <class T>
void Grow(std::vector<T>& v, std::size_t needed) {
    if (needed > v.capacity()) v.reserve(std::max(needed, v.capacity() * 2));
}

}  // namespace

void Mesh::Append(const Mesh& o, const glm::mat4& m) {
    const std::size_t base = positions.size();
    const std::size_t count = o.positions.size();
    // The inverse transpose keeps normals at right angles to their surface when `m` scales the
    // axes unequally.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // Keep the optional arrays aligned when only one side has them.
    auto align = [&](auto& mine, const auto& theirs, auto fill) {
        if (mine.empty() && theirs.empty()) return;
        Grow(mine, base + count);
        // With 4 vertices here, 3 in the other mesh and only the other one coloured, this first
        // makes 4 white entries, and then the 3 colours follow at their proper places.
        mine.resize(base, fill);
        if (theirs.empty()) {
            mine.resize(base + count, fill);
        } else {
            mine.insert(mine.end(), theirs.begin(), theirs.end());
        }
    };
    // Merging a level's scenery puts hundreds of thousands of points through here, so the loops
    // write straight into room made up front.
    Grow(positions, base + count);
    positions.resize(base + count);
    {
        glm::vec3* out = positions.data() + base;
        for (const glm::vec3& p : o.positions) *out++ = PlacePoint(m, p);
    }
    if (!o.normals.empty() || !normals.empty()) {
        Grow(normals, base + count);
        normals.resize(base, glm::vec3(0, 1, 0));
        if (o.normals.empty()) {
            normals.resize(base + count, glm::vec3(0, 1, 0));
        } else {
            // The loop below writes one entry for each of the other mesh's normals, so that mesh
            // must not have more normals than positions.
            normals.resize(base + count);
            glm::vec3* out = normals.data() + base;
            for (const glm::vec3& nrm : o.normals) {
                const glm::vec3 t = nm * nrm;
                const float len = glm::length(t);
                *out++ = len > 1e-12f ? t / len : glm::vec3(0, 1, 0);
            }
        }
    }
    align(colors, o.colors, glm::u8vec4(255));
    // Lightmap coordinates fall back to the first set on either side.
    if (!uv2.empty() || !o.uv2.empty()) {
        if (uv2.empty()) uv2 = uv;
        Grow(uv2, base + count);
        uv2.resize(base, glm::vec2(0.0f));
        const auto& theirs = o.uv2.empty() ? o.uv : o.uv2;
        uv2.insert(uv2.end(), theirs.begin(), theirs.end());
        // Pads with zeros when the other mesh has neither set.
        uv2.resize(base + count, glm::vec2(0.0f));
    }
    align(uv, o.uv, glm::vec2(0.0f));
    const std::size_t firstIndex = indices.size();
    Grow(indices, firstIndex + o.indices.size());
    indices.resize(firstIndex + o.indices.size());
    {
        std::uint32_t* out = indices.data() + firstIndex;
        // With 100 vertices already here, the other mesh's index 2 becomes 102.
        for (std::uint32_t i : o.indices) *out++ = static_cast<std::uint32_t>(base) + i;
    }
    // A mirrored transform turns the winding inside out; swap two corners to keep fronts in front.
    if (glm::determinant(glm::mat3(m)) < 0.0f) {
        // Starts at the first appended index, so the triangles already here keep their winding.
        for (std::size_t i = indices.size() - o.indices.size(); i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    }
    MarkChanged();
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    uv2.clear();
    indices.clear();
    MarkChanged();
}

}  // namespace tl
