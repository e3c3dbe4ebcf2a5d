/*
 * Turns a stretch of line into a tunnel of three meshes: bore, hill and portals. Build first
 * samples the line into cross-section frames, then joins neighbouring frames with quads for the
 * bore and the hill, and finally closes both ends. Each quad goes through Face, which settles its
 * normal from a rough direction. Bore and hill share the same frames, so they bend together on
 * curves, and the end pass adds to the hill as well as to the portals.
 */
#include "models/TunnelModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "data/levels/LineGeometry.h"
#include "models/Noise.h"
#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {
namespace {

constexpr float kFoot = -0.95f;  // walls reach below the ground beside the line

// The bore's inner outline across the line (x right, y up from the rails), left to right.
const std::array<glm::vec2, 7> kBore = {{{-TunnelModel::kHalfWidth, kFoot},
                                         {-TunnelModel::kHalfWidth, 5.0f},
                                         {-3.2f, 6.6f},
                                         {0.0f, TunnelModel::kCrown},
                                         {3.2f, 6.6f},
                                         {TunnelModel::kHalfWidth, 5.0f},
                                         {TunnelModel::kHalfWidth, kFoot}}};

// A quad whose shading faces the side `towards` points to.
void Face(MeshBuilder& b, glm::vec3 a, glm::vec3 c, glm::vec3 d, glm::vec3 e, glm::vec3 towards) {
    // Only the sign of the dot product matters, so `towards` need not be unit length or exact. The
    // corners are passed on in the order given; just the normal is flipped. A quad whose a, c and
    // e lie in one line is dropped, since normalising a near-zero cross product would give a
    // useless normal.
    glm::vec3 n = glm::cross(c - a, e - a);
    if (glm::length(n) < 1e-6f) return;
    n = glm::normalize(n);
    if (glm::dot(n, towards) < 0.0f) n = -n;
    b.AddQuad(a, c, d, e, n);
}

// One cross-section of the line. At() takes x along the track's right but y straight up in the
// world, measured from the rails.
struct Frame {
    glm::vec3 origin, right, forward;
    glm::vec3 At(float x, float y) const { return origin + right * x + glm::vec3(0.0f, y, 0.0f); }
};

}  // namespace

GameObject* TunnelModel::Build(const LineGeometry& line, float from, float to, const std::function<float(glm::vec3)>& groundAt,
                               glm::vec3 hill, const std::string& name, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    from = std::clamp(from, 0.0f, line.length());
    to = std::clamp(to, from + 1.0f, line.length());
    std::vector<Frame> frames;
    // Pieces are at most 8 long: a stretch of 100 gives 13 steps of about 7.7 and 14 frames. The
    // minimum of one step guarantees two frames, which the strips and the two ends rely on.
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / 8.0f)));
    for (int i = 0; i <= steps; ++i) {
        const LinePose pose = line.At(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
        frames.push_back({pose.position, pose.Right(), pose.Forward()});
    }

    // The bore: dark walls and vault, and a dark floor beside the ballast, all facing inwards.
    MeshBuilder bore;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame& f0 = frames[i];
        const Frame& f1 = frames[i + 1];
        for (std::size_t k = 0; k + 1 < kBore.size(); ++k) {
            // The first and last segments of the outline are the upright walls, drawn lighter than
            // the vault.
            bore.SetColor(palette::kTunnelBore * (k == 0 || k + 2 == kBore.size() ? 1.3f : 1.0f));
            const glm::vec2 p = kBore[k], q = kBore[k + 1];
            const glm::vec2 mid = (p + q) * 0.5f;
            // Points from the segment's middle to a point 3 above the rails on the centre line.
            // For the left wall the middle is (-4.6, 2.025), giving 4.6 to the right and 0.975 up.
            const glm::vec3 inward = f0.right * -mid.x + glm::vec3(0.0f, 3.0f - mid.y, 0.0f);
            Face(bore, f0.At(p.x, p.y), f0.At(q.x, q.y), f1.At(q.x, q.y), f1.At(p.x, p.y), inward);
        }
        // The floor, a little above the land, which the sun would otherwise light in here.
        bore.SetColor(palette::kTunnelBore * 0.8f);
        // Higher than kFoot, so the walls run 0.37 below the floor and leave no slit along its
        // edges.
        const float floor = -0.58f;
        Face(bore, f0.At(-kHalfWidth, floor), f0.At(kHalfWidth, floor), f1.At(kHalfWidth, floor), f1.At(-kHalfWidth, floor),
             glm::vec3(0.0f, 1.0f, 0.0f));
    }
    GameObject* boreObject = GameObject::Create(name + " bore", root);
    boreObject->AddComponent<MeshRenderer>(bore.Build(name + " bore"), SceneryMaterials::Matte())->isStatic = true;

    // The hill: across the line its crest over the bore, its flanks running down into the land.
    const std::vector<float> columns = {-50.0f, -42.0f, -34.0f, -27.0f, -21.0f, -16.0f, -11.0f, -7.0f, -3.5f, 0.0f,
                                        3.5f,   7.0f,   11.0f,  16.0f,  21.0f,  27.0f,  34.0f,  42.0f, 50.0f};
    // Hill height above the rails at offset x. Within 7 of the centre t is 0 and the height is
    // kHillTop plus bump; at 50 it is 1, and the edge lies 1.5 under the land so that no gap
    // opens. With land 0.5 below the rails, ground is -2, and halfway out, at 28.5, the height is
    // 4.5 plus half the bump. A bigger bump could rise over the portal, whose top is 1.9 above
    // kHillTop.
    auto profile = [&](const Frame& f, float x) {
        const float ground = groundAt(f.At(x, 0.0f)) - f.origin.y - 1.5f;
        const float t = noise::SmoothStep(7.0f, kHillHalfWidth, std::abs(x));
        const float bump = 1.5f * noise::Value(f.origin.x * 0.05f + x * 0.1f, f.origin.z * 0.05f, 41u);
        return kHillTop + bump * (1.0f - t) + (ground - kHillTop) * t;
    };
    MeshBuilder mound;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            const float x0 = columns[c], x1 = columns[c + 1];
            const float shade = 0.9f + 0.15f * noise::Hash(static_cast<int>(i), static_cast<int>(c), 43u);
            mound.SetColor(hill * shade);
            Face(mound, frames[i].At(x0, profile(frames[i], x0)), frames[i].At(x1, profile(frames[i], x1)),
                 frames[i + 1].At(x1, profile(frames[i + 1], x1)), frames[i + 1].At(x0, profile(frames[i + 1], x0)),
                 glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    // At each end: the stone portal round the opening, and the hill's cut face beside it.
    constexpr float kPortalHalf = 11.0f, kPortalTop = kHillTop + 1.9f;  // above the hill's crest at the cut
    MeshBuilder portal;
    for (int end = 0; end < 2; ++end) {
        const Frame& f = end == 0 ? frames.front() : frames.back();
        const glm::vec3 out = end == 0 ? -f.forward : f.forward;
        // Shifted slightly outwards so that the stone does not share a plane with the hill's cut
        // face and flicker against it.
        const Frame face{f.origin + out * 0.05f, f.right, f.forward};
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            const float x0 = columns[c], x1 = columns[c + 1];
            // The columns include -11 and 11, so the cut face starts exactly at the portal's edge.
            // Changing kPortalHalf means changing them too.
            if (std::max(std::abs(x0), std::abs(x1)) <= kPortalHalf + 0.01f) continue;
            mound.SetColor(hill * 0.8f);
            Face(mound, f.At(x0, profile(f, x0)), f.At(x1, profile(f, x1)), f.At(x1, kFoot - 1.5f), f.At(x0, kFoot - 1.5f), out);
        }
        // Between the hill's cut faces, beside and over the bore.
        portal.SetColor(palette::kStone);
        Face(portal, face.At(-kPortalHalf, kFoot), face.At(-kHalfWidth, kFoot), face.At(-kHalfWidth, kPortalTop), face.At(-kPortalHalf, kPortalTop), out);
        Face(portal, face.At(kHalfWidth, kFoot), face.At(kPortalHalf, kFoot), face.At(kPortalHalf, kPortalTop), face.At(kHalfWidth, kPortalTop), out);
        // Fills the stone above the vault segments, 1 to 4. The upright walls are left out because
        // their quads would have no width.
        for (std::size_t k = 1; k + 2 < kBore.size(); ++k) {
            const glm::vec2 p = kBore[k], q = kBore[k + 1];
            Face(portal, face.At(p.x, p.y), face.At(q.x, q.y), face.At(q.x, kPortalTop), face.At(p.x, kPortalTop), out);
        }
        // A darker ring of stones round the arch, and a coping along the top.
        portal.SetColor(palette::kStone * 0.72f);
        const glm::vec3 proud = out * 0.12f;
        for (std::size_t k = 0; k + 1 < kBore.size(); ++k) {
            const glm::vec2 p = kBore[k], q = kBore[k + 1];
            const glm::vec2 pn = p + glm::normalize(glm::vec2(p.x, p.y - 3.0f)) * 0.7f, qn = q + glm::normalize(glm::vec2(q.x, q.y - 3.0f)) * 0.7f;
            // The ring's outer edge lies 0.7 away from the same point 3 above the rails, so the
            // crown goes from 7.3 to 8.0. At the feet that direction would slope downwards, so
            // they move straight sideways, from -4.6 to -5.3.
            const glm::vec2 pp = k == 0 ? glm::vec2(p.x - 0.7f, p.y) : pn, qq = k + 2 == kBore.size() ? glm::vec2(q.x + 0.7f, q.y) : qn;
            Face(portal, face.At(p.x, p.y) + proud, face.At(q.x, q.y) + proud, face.At(qq.x, qq.y) + proud, face.At(pp.x, pp.y) + proud, out);
        }
        portal.SetColor(palette::kStone * 0.85f);
        const glm::vec3 a = face.At(-kPortalHalf - 0.3f, kPortalTop), b = face.At(kPortalHalf + 0.3f, kPortalTop);
        const glm::vec3 up{0.0f, 0.6f, 0.0f};
        Face(portal, a + out * 0.5f, b + out * 0.5f, b + out * 0.5f + up, a + out * 0.5f + up, out);
        // The coping's top reaches from 0.5 in front of the face to 0.8 behind it, covering the
        // seam between stone and hill.
        Face(portal, a + out * 0.5f + up, b + out * 0.5f + up, b - out * 0.8f + up, a - out * 0.8f + up, glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // The mound is built only now because the loop above added the cut faces to it.
    GameObject* hillObject = GameObject::Create(name + " hill", root);
    hillObject->AddComponent<MeshRenderer>(mound.Build(name + " hill"), SceneryMaterials::Ground())->isStatic = true;
    GameObject* portalObject = GameObject::Create(name + " portals", root);
    portalObject->AddComponent<MeshRenderer>(portal.Build(name + " portals"), SceneryMaterials::Matte())->isStatic = true;
    return root;
}

}  // namespace tl
