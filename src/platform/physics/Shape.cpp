/*
 * Answers the geometric questions about oriented boxes and spheres: bounds, nearest point,
 * overlap, depth of overlap, contact point and ray crossing. The overlap and penetration queries
 * both go through Test, which picks the routine for the pair of kinds; null outputs mean that a
 * yes or no is enough. Normals of a penetration point from b towards a, whichever order the
 * routine below took the shapes in. The box code relies on the axes being unit length and
 * perpendicular, since it projects onto them with plain dot products.
 */
#include "platform/physics/Shape.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace tl {

Shape Shape::Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& half) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes = axes;
    // Half extents must not be negative: ClosestPoint clamps between -half and half.
    s.half = glm::abs(half);
    return s;
}

Shape Shape::Sphere(const glm::vec3& center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::abs(radius);
    return s;
}

Bounds Shape::bounds() const {
    if (kind == Kind::Sphere) return Bounds::FromCenterExtents(center, glm::vec3(radius));
    glm::vec3 e;
    for (int i = 0; i < 3; ++i) {
        // Each box axis adds the part of its half extent that lies along world axis i. A box with
        // halves of 1 turned 45 degrees about Y reaches 0.707 + 0.707 = 1.414 along X.
        e[i] = std::abs(axes[0][i]) * half[0] + std::abs(axes[1][i]) * half[1] + std::abs(axes[2][i]) * half[2];
    }
    return Bounds::FromCenterExtents(center, e);
}

glm::vec3 Shape::ClosestPoint(const glm::vec3& p) const {
    if (kind == Kind::Sphere) {
        const glm::vec3 d = p - center;
        const float len = glm::length(d);
        if (len <= radius) return p;
        return center + d * (radius / len);
    }
    const glm::vec3 d = p - center;
    glm::vec3 q = center;
    for (int i = 0; i < 3; ++i) {
        // Clamping each local coordinate separately gives the nearest point: with halves of 1, a
        // point at local (3, 0.5, 0) goes to (1, 0.5, 0), and a point inside stays where it is.
        const float t = std::clamp(glm::dot(d, axes[i]), -half[i], half[i]);
        q += axes[i] * t;
    }
    return q;
}

namespace {

// Added to the absolute rotation terms in BoxBox. When two edges are almost parallel their cross
// product is near zero, and without this margin rounding could report a gap that is not there.
constexpr float kParallel = 1e-6f;

// Separating-axis test between two oriented boxes. Reports the axis of least overlap (from b
// towards a) and its depth when they overlap. `skin` grows both boxes.
bool BoxBox(const Shape& a, const Shape& b, float skin, glm::vec3* outNormal, float* outDepth) {
    // Each box takes half the skin, so two facing sides count as touching when the gap between
    // them is at most `skin`.
    const glm::vec3 ha = a.half + glm::vec3(skin * 0.5f);
    const glm::vec3 hb = b.half + glm::vec3(skin * 0.5f);
    // Rotation of b in a's frame, and the centre offset in a's frame.
    float R[3][3];
    float AbsR[3][3];
    // Unrolled, so that the indices below are constants; the sums are the same.
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            AbsR[i][j] = std::abs(R[i][j]) + kParallel;
        }
    }
    const glm::vec3 dWorld = b.center - a.center;
    const float t[3] = {glm::dot(dWorld, a.axes[0]), glm::dot(dWorld, a.axes[1]), glm::dot(dWorld, a.axes[2])};

    float bestDepth = std::numeric_limits<float>::max();
    glm::vec3 bestAxis(0.0f, 1.0f, 0.0f);
    // Handles one candidate axis: false means a gap, which settles that the boxes are apart. dist,
    // ra and rb may all be scaled by the axis length, which leaves the sign of the overlap alone;
    // the depth has to be divided by it to be comparable between axes.
    auto consider = [&](const glm::vec3& axisWorld, float dist, float ra, float rb, float axisLength) {
        const float overlap = ra + rb - std::abs(dist);
        if (overlap < 0.0f) return false;
        if (outNormal) {
            const float depth = overlap / axisLength;
            if (depth < bestDepth) {
                bestDepth = depth;
                // From b towards a: opposite to the centre offset (a -> b).
                bestAxis = (dist > 0.0f ? -axisWorld : axisWorld) / axisLength;
            }
        }
        return true;
    };

    // The three face axes of a, where a's own reach is simply its half extent.
    for (int i = 0; i < 3; ++i) {
        const float ra = ha[i];
        const float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (!consider(a.axes[i], t[i], ra, rb, 1.0f)) return false;
    }
    // The three face axes of b; the centre offset is carried over from a's frame through R.
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        const float rb = hb[j];
        const float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (!consider(b.axes[j], dist, ra, rb, 1.0f)) return false;
    }
#pragma GCC unroll 3
    // The nine cross products of edges catch boxes that pass edge to edge, which no face axis
    // separates. The projections are written out from R for an axis that is not normalised.
    for (int i = 0; i < 3; ++i) {
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            const float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (!outNormal) {
                // A plain yes or no needs neither the axis nor its length.
                if (std::abs(dist) > ra + rb) return false;
                continue;
            }
            const glm::vec3 axis = glm::cross(a.axes[i], b.axes[j]);
            const float len = glm::length(axis);
            if (len < 1e-4f) continue;  // parallel edges: the face axes already decide
            if (!consider(axis, dist, ra, rb, len)) return false;
        }
    }
    if (outNormal) *outNormal = bestAxis;
    if (outDepth) *outDepth = bestDepth;
    return true;
}

bool SphereSphere(const Shape& a, const Shape& b, float skin, glm::vec3* outNormal, float* outDepth) {
    const glm::vec3 d = a.center - b.center;
    const float r = a.radius + b.radius + skin;
    const float dist2 = glm::dot(d, d);
    // Compared as squares, so pairs that are apart cost no square root.
    if (dist2 > r * r) return false;
    const float dist = std::sqrt(dist2);
    // Coincident centres give no direction, so up is used.
    if (outNormal) *outNormal = dist > 1e-6f ? d / dist : glm::vec3(0.0f, 1.0f, 0.0f);
    if (outDepth) *outDepth = a.radius + b.radius - dist;
    return true;
}

// Sphere `s` against box `box`; the normal points from the box towards the sphere.
bool SphereBox(const Shape& s, const Shape& box, float skin, glm::vec3* outNormal, float* outDepth) {
    // A centre inside the box is its own closest point, which makes the distance about zero and
    // leads to the last part below.
    const glm::vec3 q = box.ClosestPoint(s.center);
    const glm::vec3 d = s.center - q;
    const float dist2 = glm::dot(d, d);
    const float r = s.radius + skin;
    if (dist2 > r * r) return false;
    if (!outNormal && !outDepth) return true;
    if (dist2 > 1e-12f) {
        const float dist = std::sqrt(dist2);
        if (outNormal) *outNormal = d / dist;
        if (outDepth) *outDepth = s.radius - dist;
        return true;
    }
    // Centre inside the box: leave through the nearest face.
    const glm::vec3 local = glm::transpose(box.axes) * (s.center - box.center);
    // The way out is the distance to the nearest face plus the radius: with halves of 1, a centre
    // at local (0.8, 0, 0) and radius 0.5 give 0.2 + 0.5 = 0.7 along +X. On a tie the earlier axis
    // wins.
    float best = std::numeric_limits<float>::max();
    glm::vec3 n(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        const float toFace = box.half[i] - std::abs(local[i]);
        if (toFace < best) {
            best = toFace;
            n = box.axes[i] * (local[i] >= 0.0f ? 1.0f : -1.0f);
        }
    }
    if (outNormal) *outNormal = n;
    if (outDepth) *outDepth = best + s.radius;
    return true;
}

bool Test(const Shape& a, const Shape& b, float skin, glm::vec3* n, float* depth) {
    using K = Shape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b, skin, n, depth);
    if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b, skin, n, depth);
    if (a.kind == K::Sphere) return SphereBox(a, b, skin, n, depth);
    // SphereBox wants the sphere first. Its normal then points from a to b here, so it is turned
    // round to keep the rule of b towards a.
    const bool hit = SphereBox(b, a, skin, n, depth);
    if (hit && n) *n = -*n;
    return hit;
}

}  // namespace

bool ShapesOverlap(const Shape& a, const Shape& b, float skin) { return Test(a, b, skin, nullptr, nullptr); }

bool ShapePenetration(const Shape& a, const Shape& b, glm::vec3& normal, float& depth) {
    return Test(a, b, 0.0f, &normal, &depth);
}

glm::vec3 ShapeContactPoint(const Shape& a, const Shape& b) {
    // Meet in the middle: the point of b nearest a's centre, then the point of a nearest that.
    const glm::vec3 onB = b.ClosestPoint(a.center);
    const glm::vec3 onA = a.ClosestPoint(onB);
    return (onA + onB) * 0.5f;
}

// The direction need not be unit length; distances are measured along its normalised form. A miss
// leaves `distance` and `normal` untouched.
bool ShapeRaycast(const Shape& s, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  float& distance, glm::vec3& normal) {
    const float dirLen = glm::length(direction);
    if (dirLen < 1e-12f) return false;
    const glm::vec3 dir = direction / dirLen;
    if (s.kind == Shape::Kind::Sphere) {
        const glm::vec3 m = origin - s.center;
        // Solves t * t + 2 * b * t + c = 0 for the nearer root. From 5 away, aimed at the centre
        // of a sphere of radius 1: b = -5, c = 24, disc = 1, so t = 4.
        const float b = glm::dot(m, dir);
        const float c = glm::dot(m, m) - s.radius * s.radius;
        if (c <= 0.0f) return false;  // starts inside
        if (b > 0.0f) return false;   // pointing away
        const float disc = b * b - c;
        if (disc < 0.0f) return false;
        const float t = -b - std::sqrt(disc);
        if (t > maxDistance) return false;
        distance = std::max(0.0f, t);
        normal = glm::normalize(origin + dir * distance - s.center);
        return true;
    }
    // Slabs in the box's frame.
    const glm::vec3 o = glm::transpose(s.axes) * (origin - s.center);
    const glm::vec3 d = glm::transpose(s.axes) * dir;
    float tEnter = -std::numeric_limits<float>::max();
    float tExit = std::numeric_limits<float>::max();
    int enterAxis = -1;
    float enterSign = 1.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(o[i]) > s.half[i]) inside = false;
        // A ray parallel to this pair of faces either misses for good or is not limited by them;
        // dividing by d[i] would be meaningless.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -s.half[i] || o[i] > s.half[i]) return false;
            continue;
        }
        // For a half extent of 0.5, o = 2 and d = -1 give 2.5 and 1.5; they are swapped, so the
        // ray enters at 1.5 through the positive face.
        float t1 = (-s.half[i] - o[i]) / d[i];
        float t2 = (s.half[i] - o[i]) / d[i];
        float sign = -1.0f;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        // The ray is in the box only while it is between all three pairs of faces, so the latest
        // entry must not come after the earliest exit.
        if (tEnter > tExit) return false;
    }
    if (inside || enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    distance = tEnter;
    normal = s.axes[enterAxis] * enterSign;
    return true;
}

}  // namespace tl
