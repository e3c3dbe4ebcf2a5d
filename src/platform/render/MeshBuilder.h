#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Mesh.h"

namespace tl {

// Builds meshes from simple solids for procedural models. Every piece takes the current colour
// and the current transform (push a transform to place a part). Flat pieces get hard edges;
// round ones smooth sides. Faces come out wound clockwise seen from outside, whatever order
// the corners were given in.
class MeshBuilder {
public:
    MeshBuilder() = default;

    void SetColor(glm::vec4 color);
    void SetColor(glm::vec3 color) { SetColor(glm::vec4(color, 1.0f)); }
    glm::vec4 color() const { return color_; }
    void PushTransform(const glm::mat4& m);
    void PopTransform();

    // A raw vertex (transformed); answers its index.
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv = {0.0f, 0.0f});
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A flat four-cornered face (corners in order around it) facing `outward`.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward, glm::vec2 uvScale = {1.0f, 1.0f});
    // A flat convex polygon facing `outward`.
    void AddPolygon(const std::vector<glm::vec3>& corners, glm::vec3 outward);

    // An axis-aligned box around `center`.
    void AddBox(glm::vec3 center, glm::vec3 size);
    // A box whose bottom is narrower or wider than its top (x sizes), e.g. a roof or ballast bed.
    void AddTaperedBox(glm::vec3 center, glm::vec3 size, float topWidth);
    // A cylinder along `axis` (unit) through `center`.
    void AddCylinder(glm::vec3 center, glm::vec3 axis, float radius, float length, int segments = 16, bool caps = true);
    // A cone standing on its base centre, pointing along `axis`.
    void AddCone(glm::vec3 baseCenter, glm::vec3 axis, float radius, float height, int segments = 12);
    void AddSphere(glm::vec3 center, float radius, int rings = 8, int segments = 12);

    // A cross-section (x to the right, y up; convex, any winding) swept along a path of points,
    // turning with it. `hardEdges`: each side of the section is shaded flat. `caps` closes the ends.
    void Sweep(const std::vector<glm::vec2>& section, const std::vector<glm::vec3>& path, bool hardEdges = true,
               bool caps = false);

    // Everything so far into another builder's output.
    void Append(const Mesh& mesh);
    std::size_t vertexCount() const { return mesh_.positions.size(); }
    std::shared_ptr<Mesh> Build(std::string name);

private:
    glm::vec3 P(glm::vec3 p) const;
    glm::vec3 N(glm::vec3 n) const;
    // A vertex already placed and turned.
    std::uint32_t Push(glm::vec3 placed, glm::vec3 turnedNormal, glm::vec2 uv);
    void TransformChanged();

    Mesh mesh_;
    glm::vec4 color_{1.0f};
    glm::u8vec4 colorBytes_{255};  // color_ as stored in the mesh
    std::vector<glm::mat4> stack_;
    glm::mat4 current_{1.0f};
    // Normals go through the inverse transpose of the transform, worked out once per transform.
    glm::mat3 normalMatrix_{1.0f};
    bool mirrored_ = false;  // the transform turns faces inside out
};

}  // namespace tl
