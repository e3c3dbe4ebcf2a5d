/*
 * Builds one mesh out of simple shapes, extruded sections and whole meshes. Shapes are described
 * in local coordinates; their points and normals are placed by the current transform and take the
 * current colour, so both must be set before a shape is added. Front faces are wound clockwise.
 * Quads and polygons settle this from a given outward direction in local space and then allow for
 * mirroring, while cylinder sides, cones and spheres compare placed points with placed normals,
 * which covers mirroring by itself. `Build()` hands the arrays over and leaves the builder empty
 * for the next mesh.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace tl {
namespace {
glm::u8vec4 Bytes(glm::vec4 c) {
    // Adding 0.5 makes the cast to a byte round to nearest: 0.5 becomes 128. Clamping first keeps
    // 255.5 the largest value cast, which gives 255.
    const glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(k.r), static_cast<std::uint8_t>(k.g), static_cast<std::uint8_t>(k.b), static_cast<std::uint8_t>(k.a)};
}

// Any two unit vectors perpendicular to `a` and to each other.
void Perpendiculars(glm::vec3 a, glm::vec3& u, glm::vec3& v) {
    // The helper must not be parallel to `a`, or the cross product would vanish, so an axis close
    // to vertical uses X. `a` must have unit length for `v` to have it too.
    const glm::vec3 helper = std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, a));
    v = glm::cross(a, u);
}
}  // namespace

void MeshBuilder::SetColor(glm::vec4 c) {
    color_ = c;
    colorBytes_ = Bytes(c);
}

void MeshBuilder::PushTransform(const glm::mat4& m) {
    stack_.push_back(current_);
    // The new matrix goes on the right, so it acts first: points pass through `m` and then through
    // the transforms pushed before it.
    current_ = current_ * m;
    TransformChanged();
}

void MeshBuilder::PopTransform() {
    // A pop without a matching push does nothing.
    if (stack_.empty()) return;
    current_ = stack_.back();
    stack_.pop_back();
    TransformChanged();
}

// What every vertex and face would otherwise work out again from the transform.
void MeshBuilder::TransformChanged() {
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(current_)));
    mirrored_ = glm::determinant(glm::mat3(current_)) < 0.0f;
}

glm::vec3 MeshBuilder::P(glm::vec3 p) const { return PlacePoint(current_, p); }
glm::vec3 MeshBuilder::N(glm::vec3 n) const {
    const glm::vec3 t = normalMatrix_ * n;
    const float len = glm::length(t);
    return len > 1e-12f ? t / len : glm::vec3(0, 1, 0);
}

std::uint32_t MeshBuilder::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) { return Push(P(position), N(normal), uv); }

std::uint32_t MeshBuilder::Push(glm::vec3 placed, glm::vec3 turnedNormal, glm::vec2 uv) {
    mesh_.positions.push_back(placed);
    mesh_.normals.push_back(turnedNormal);
    mesh_.colors.push_back(colorBytes_);
    mesh_.uv.push_back(uv);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

// Stores the corners in the order given. Winding and mirroring are up to the caller.
void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }

void MeshBuilder::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward, glm::vec2 uvScale) {
    // Clockwise seen from outside means cross(b - a, c - a) points outward.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
        // Turns the loop a, b, c, d into a, d, c, b. Texture coordinates go on after the swap, so
        // u then runs from a to the original b.
        std::swap(b, d);
    }
    // One normal for the four corners, turned once.
    const glm::vec3 n = N(glm::normalize(outward));
    const std::uint32_t i0 = Push(P(a), n, glm::vec2(0.0f, 0.0f) * uvScale);
    const std::uint32_t i1 = Push(P(b), n, glm::vec2(0.0f, 1.0f) * uvScale);
    const std::uint32_t i2 = Push(P(c), n, glm::vec2(1.0f, 1.0f) * uvScale);
    const std::uint32_t i3 = Push(P(d), n, glm::vec2(1.0f, 0.0f) * uvScale);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
    // A mirroring transform turns faces inside out; put them right.
    if (mirrored_) {
        auto& idx = mesh_.indices;
        std::swap(idx[idx.size() - 5], idx[idx.size() - 4]);
        std::swap(idx[idx.size() - 2], idx[idx.size() - 1]);
    }
}

void MeshBuilder::AddPolygon(const std::vector<glm::vec3>& c, glm::vec3 outward) {
    if (c.size() < 3) return;
    const glm::vec3 n = glm::normalize(outward);
    // Only the first three corners decide the direction, so they must not lie on one line. The
    // triangles fan out from corner 0, which suits convex outlines: five corners give (0, 1, 2),
    // (0, 2, 3) and (0, 3, 4).
    const bool flip = glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), outward) < 0.0f;
    const bool mirrored = mirrored_;
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const auto& p : c) AddVertex(p, n);
    for (std::uint32_t i = 1; i + 1 < c.size(); ++i) {
        std::uint32_t b = base + i, cc = base + i + 1;
        // A wrong winding and a mirroring transform cancel out, so the swap is needed when exactly
        // one of them holds.
        if (flip != mirrored) std::swap(b, cc);
        AddTriangle(base, b, cc);
    }
}

void MeshBuilder::AddBox(glm::vec3 center, glm::vec3 size) { AddTaperedBox(center, size, size.x); }

void MeshBuilder::AddTaperedBox(glm::vec3 c, glm::vec3 s, float topWidth) {
    const float hb = s.x * 0.5f, ht = topWidth * 0.5f, hy = s.y * 0.5f, hz = s.z * 0.5f;
    const glm::vec3 b0 = c + glm::vec3(-hb, -hy, -hz), b1 = c + glm::vec3(hb, -hy, -hz), b2 = c + glm::vec3(hb, -hy, hz),
                    b3 = c + glm::vec3(-hb, -hy, hz);
    const glm::vec3 t0 = c + glm::vec3(-ht, hy, -hz), t1 = c + glm::vec3(ht, hy, -hz), t2 = c + glm::vec3(ht, hy, hz),
                    t3 = c + glm::vec3(-ht, hy, hz);
    const float slope = hb - ht;  // side faces lean in by this much over the height
    AddQuad(t0, t1, t2, t3, {0, 1, 0});
    AddQuad(b0, b1, b2, b3, {0, -1, 0});
    AddQuad(b0, b1, t1, t0, {0, 0, -1});
    AddQuad(b3, b2, t2, t3, {0, 0, 1});
    // Height and slope make a normal at right angles to the leaning face. Height 2, bottom width 4
    // and top width 2 give slope 1 and the normal (2, 1, 0), while the face rises along (-1, 2,
    // 0).
    AddQuad(b1, b2, t2, t1, glm::normalize(glm::vec3(s.y, slope, 0)));
    AddQuad(b0, b3, t3, t0, glm::normalize(glm::vec3(-s.y, slope, 0)));
}

void MeshBuilder::AddCylinder(glm::vec3 center, glm::vec3 axis, float radius, float length, int segments, bool caps) {
    segments = std::max(segments, 3);
    axis = glm::normalize(axis);
    glm::vec3 u, v;
    Perpendiculars(axis, u, v);
    const glm::vec3 a = center - axis * (length * 0.5f), b = center + axis * (length * 0.5f);
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    // One column more than there are segments: the last lies on the first but has u = 1, so a
    // texture does not run backwards across the seam. Column i starts at base + 2i.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments) * glm::two_pi<float>();
        const glm::vec3 n = u * std::cos(t) + v * std::sin(t);
        AddVertex(a + n * radius, n, {static_cast<float>(i) / static_cast<float>(segments), 0.0f});
        AddVertex(b + n * radius, n, {static_cast<float>(i) / static_cast<float>(segments), 1.0f});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a0 = base + static_cast<std::uint32_t>(i * 2), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        // Outward faces: check the winding once against the normal and keep it.
        const glm::vec3 pa0 = mesh_.positions[a0], pb0 = mesh_.positions[b0], pa1 = mesh_.positions[a1];
        const glm::vec3 out = mesh_.normals[a0] + mesh_.normals[a1];
        const bool ok = glm::dot(glm::cross(pb0 - pa0, pa1 - pa0), out) >= 0.0f;
        if (ok) {
            AddTriangle(a0, b0, b1);
            AddTriangle(a0, b1, a1);
        } else {
            AddTriangle(a0, b1, b0);
            AddTriangle(a0, a1, b1);
        }
    }
    if (caps) {
        // The points are collected unplaced, because `AddPolygon()` applies the transform itself.
        std::vector<glm::vec3> ca, cb;
        for (int i = 0; i < segments; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(segments) * glm::two_pi<float>();
            const glm::vec3 n = u * std::cos(t) + v * std::sin(t);
            ca.push_back(a + n * radius);
            cb.push_back(b + n * radius);
        }
        AddPolygon(ca, -axis);
        AddPolygon(cb, axis);
    }
}

void MeshBuilder::AddCone(glm::vec3 baseCenter, glm::vec3 axis, float radius, float height, int segments) {
    segments = std::max(segments, 3);
    axis = glm::normalize(axis);
    glm::vec3 u, v;
    Perpendiculars(axis, u, v);
    const glm::vec3 tip = baseCenter + axis * height;
    // Tilts the side normals towards the tip by radius over height: radius 1 and height 2 give
    // 0.5. The lower limit avoids dividing by a zero height.
    const float slant = radius / std::max(height, 1e-4f);
    std::vector<glm::vec3> ring;
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(segments) * glm::two_pi<float>();
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments) * glm::two_pi<float>();
        const glm::vec3 d0 = u * std::cos(t0) + v * std::sin(t0), d1 = u * std::cos(t1) + v * std::sin(t1);
        const glm::vec3 n0 = glm::normalize(d0 + axis * slant), n1 = glm::normalize(d1 + axis * slant);
        // Each slice has its own tip vertex, since one shared tip could carry only one normal for
        // all the slices.
        const glm::vec3 nt = glm::normalize(n0 + n1);
        const std::uint32_t i0 = AddVertex(baseCenter + d0 * radius, n0);
        const std::uint32_t i1 = AddVertex(baseCenter + d1 * radius, n1);
        const std::uint32_t i2 = AddVertex(tip, nt);
        const glm::vec3 p0 = mesh_.positions[i0], p1 = mesh_.positions[i1], p2 = mesh_.positions[i2];
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), mesh_.normals[i2]) >= 0.0f) {
            AddTriangle(i0, i1, i2);
        } else {
            AddTriangle(i0, i2, i1);
        }
        ring.push_back(baseCenter + d0 * radius);
    }
    AddPolygon(ring, -axis);
}

void MeshBuilder::AddSphere(glm::vec3 center, float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    // Rows run from the top pole down, and each repeats its first vertex at the end: 4 segments
    // make 5 vertices, so index a + 5 lies below a.
    for (int r = 0; r <= rings; ++r) {
        const float phi = static_cast<float>(r) / static_cast<float>(rings) * glm::pi<float>();
        for (int s = 0; s <= segments; ++s) {
            const float theta = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            AddVertex(center + n * radius, n);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + row, c = a + row + 1, d = a + 1;
            const std::uint32_t tris[2][3] = {{a, b, c}, {a, c, d}};
            for (const auto& t : tris) {
                const std::uint32_t x = t[0], y = t[1], z = t[2];
                const glm::vec3 p0 = mesh_.positions[x], p1 = mesh_.positions[y], p2 = mesh_.positions[z];
                const glm::vec3 cr = glm::cross(p1 - p0, p2 - p0);
                // One triangle of each square at a pole has no area. The limit is not zero because
                // the sine of pi is not exactly zero in float.
                if (glm::dot(cr, cr) < 1e-14f) continue;  // the poles
                if (glm::dot(cr, mesh_.normals[x] + mesh_.normals[y] + mesh_.normals[z]) >= 0.0f) {
                    AddTriangle(x, y, z);
                } else {
                    AddTriangle(x, z, y);
                }
            }
        }
    }
}

void MeshBuilder::Sweep(const std::vector<glm::vec2>& section, const std::vector<glm::vec3>& path, bool hardEdges, bool caps) {
    if (section.size() < 2 || path.size() < 2) return;
    // A frame at every path point: forward along the path, right level with the ground.
    const std::size_t n = path.size();
    std::vector<glm::vec3> right(n), up(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at an inner point runs from the point before to the point after, which
        // eases corners; at the ends, one piece decides.
        glm::vec3 f = path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0];
        if (glm::dot(f, f) < 1e-12f) f = {0, 0, 1};
        f = glm::normalize(f);
        glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
        // A vertical path has no level right, so +X stands in for it; normalising a zero vector
        // would spoil the whole frame.
        if (glm::dot(r, r) < 1e-8f) r = {1, 0, 0};
        right[i] = glm::normalize(r);
        up[i] = glm::cross(f, right[i]);
    }
    glm::vec2 centroid(0.0f);
    for (const auto& s : section) centroid += s;
    centroid /= static_cast<float>(section.size());
    auto at = [&](std::size_t i, glm::vec2 s) { return path[i] + right[i] * s.x + up[i] * s.y; };
    const std::size_t m = section.size();
    for (std::size_t j = 0; j < m; ++j) {
        const glm::vec2 s0 = section[j], s1 = section[(j + 1) % m];
        const glm::vec2 edge = s1 - s0;
        glm::vec2 outward2(edge.y, -edge.x);
        // The side facing away from the mean point counts as outside, whichever way round the
        // section is listed. With two points the dot product is zero and the two passes give
        // opposite directions, so a hard-edged strip has a front on both sides.
        if (glm::dot(outward2, (s0 + s1) * 0.5f - centroid) < 0.0f) outward2 = -outward2;
        if (hardEdges) {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                // Neighbouring section points must differ, because an edge of no length cannot be
                // normalised.
                const glm::vec3 out = glm::normalize(right[i] * outward2.x + up[i] * outward2.y);
                AddQuad(at(i, s0), at(i, s1), at(i + 1, s1), at(i + 1, s0), out);
            }
        } else {
            // Smooth: shared vertices along the path with the section's vertex normals.
            auto vnormal = [&](std::size_t k) {
                // The normal depends on the section point alone, so the two strips that meet at a
                // point shade alike there even though each has its own vertices.
                const glm::vec2 d = section[k] - centroid;
                return glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec2(0, 1);
            };
            const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
            for (std::size_t i = 0; i < n; ++i) {
                const glm::vec2 n0 = vnormal(j), n1 = vnormal((j + 1) % m);
                AddVertex(at(i, s0), right[i] * n0.x + up[i] * n0.y);
                AddVertex(at(i, s1), right[i] * n1.x + up[i] * n1.y);
            }
            for (std::uint32_t i = 0; i + 1 < n; ++i) {
                const std::uint32_t a = base + i * 2, b = a + 1, c = a + 3, d = a + 2;
                const glm::vec3 out = right[i] * outward2.x + up[i] * outward2.y;
                const glm::vec3 pa = mesh_.positions[a], pb = mesh_.positions[b], pc = mesh_.positions[c];
                if (glm::dot(glm::cross(pb - pa, pc - pa), out) >= 0.0f) {
                    AddTriangle(a, b, c);
                    AddTriangle(a, c, d);
                } else {
                    AddTriangle(a, c, b);
                    AddTriangle(a, d, c);
                }
            }
        }
    }
    if (caps) {
        std::vector<glm::vec3> first, last;
        for (const auto& s : section) {
            first.push_back(at(0, s));
            last.push_back(at(n - 1, s));
        }
        // Right cross up is the forward direction, so the first cap faces back along the path and
        // the last faces on. A two-point section gets none, since `AddPolygon()` wants three
        // corners.
        AddPolygon(first, -glm::cross(right[0], up[0]));
        AddPolygon(last, glm::cross(right[n - 1], up[n - 1]));
    }
}

// The current colour does not apply here: an appended mesh without colours comes out white.
void MeshBuilder::Append(const Mesh& mesh) { mesh_.Append(mesh, current_); }

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    auto out = std::make_shared<Mesh>();
    out->name = std::move(name);
    out->positions = std::move(mesh_.positions);
    out->normals = std::move(mesh_.normals);
    out->colors = std::move(mesh_.colors);
    out->uv = std::move(mesh_.uv);
    out->uv2 = std::move(mesh_.uv2);
    out->indices = std::move(mesh_.indices);
    out->MarkChanged();
    // The moved-out arrays are emptied for the next mesh. Colour and transforms carry over to it.
    mesh_.Clear();
    return out;
}

}  // namespace tl
