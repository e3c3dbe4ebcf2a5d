/*
 * Builds engines, carriages and whole trains as game objects out of coloured boxes, cylinders and
 * quads. A Look gives a Style, ProfileOf turns the Style into half a cross-section, BodySections
 * places it along z, and Loft sweeps it into the painted body; the Hauler's engine uses this sweep
 * for its cab alone. Other helpers add details through the same MeshBuilder, while wheelsets,
 * doors and lamps become child objects with their own renderers. In a vehicle's own space y is 0
 * at the rail tops, z is 0 at its middle and the front faces +Z.
 */
#include "models/TrainModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "models/TrackModel.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {
namespace {

constexpr float kHalfWidth = 1.5f;
constexpr float kFloor = 1.3f;  // bottom of the body above the rail tops
constexpr float kSide = kHalfWidth + 0.012f;  // windows and doors sit just proud of the side
constexpr glm::vec3 kInsulator{0.86f, 0.84f, 0.78f};
constexpr glm::vec3 kMetal{0.36f, 0.37f, 0.39f};
constexpr glm::vec3 kLens{0.78f, 0.80f, 0.82f};  // a head lamp's glass by day

// The bands of a body's side, bottom to top; each look paints them its own way.
enum class Zone { Under, Lower, Band, Mid, Window, Upper, Roof };

// The zone of a profile's last point is never read, as no edge starts there.
struct ProfilePoint {
    glm::vec2 p;  // (x, y) on the right half of the section
    Zone zone;    // of the edge from this point to the next
};
using Profile = std::vector<ProfilePoint>;

// A cross-section of the body at z: the profile's widths times w, its heights over the floor times h.
struct Section {
    float z, w, h;
};

// What tells one train from another.
struct Style {
    float bandLow, bandHigh;      // the band (or stripe) under the windows
    float windowLow, windowHigh;  // the window line
    bool windowBand;              // a continuous dark band instead of separate windows
    bool roundRoof;
    float noseLength;  // at the standard engine length
    std::vector<glm::vec2> nose;  // (share of the nose length, width factor, height factor) below
    // Height factors, one for each entry of nose. BodySections reads both lists with one index, so
    // they must be equally long.
    std::vector<float> noseHeights;
    int pantographs;
    bool skirts;
    bool roofBoxes;
};

// The values go in by position, so a field added to the middle of Style shifts each of these
// lists. Regional leaves the switch and takes the last return, as would a value without a case.
// Heights must rise from bandLow to windowHigh and stay under the roof's first point (3.5 m, or
// 3.35 m with roundRoof), because ProfileOf stacks them in that order.
Style StyleOf(TrainModel::Look look) {
    using L = TrainModel::Look;
    switch (look) {
    case L::Shuttle:
        return {1.75f, 2.05f, 2.3f, 3.25f, false, false, 0.9f, {{0.0f, 1.0f}, {0.55f, 0.99f}, {1.0f, 0.95f}}, {1.0f, 0.99f, 0.97f},
                1, true, true};
    case L::Intercity:
        return {2.1f, 2.22f, 2.45f, 3.15f, true, false, 3.6f,
                {{0.0f, 1.0f}, {0.3f, 0.99f}, {0.62f, 0.95f}, {0.85f, 0.9f}, {1.0f, 0.84f}}, {1.0f, 0.93f, 0.8f, 0.66f, 0.52f}, 1,
                false, true};
    case L::Bullet:
        return {1.95f, 2.15f, 2.45f, 3.05f, true, true, 6.2f,
                {{0.0f, 1.0f}, {0.2f, 0.98f}, {0.42f, 0.92f}, {0.62f, 0.8f}, {0.78f, 0.63f}, {0.9f, 0.44f}, {1.0f, 0.2f}},
                {1.0f, 0.96f, 0.84f, 0.66f, 0.5f, 0.36f, 0.22f}, 1, true, false};
    case L::Hauler:
        // The nose lists stay empty because HaulerEngine shapes this engine's front itself and
        // carriages have no nose.
        return {2.0f, 2.2f, 2.45f, 3.1f, false, true, 0.0f, {}, {}, 0, false, false};
    case L::Regional:
        break;
    }
    return {1.95f, 2.3f, 2.5f, 3.15f, false, false, 2.2f, {{0.0f, 1.0f}, {0.45f, 0.99f}, {0.8f, 0.97f}, {1.0f, 0.95f}},
            {1.0f, 0.93f, 0.78f, 0.64f}, 2, false, false};
}

// Lists the right half of the section from the bottom centre out to the side and up to the roof's
// centre; At mirrors it for the left half. Each entry's zone colours the edge up to the next
// entry, so the order matters: for Regional the Window edge runs from 2.5 to 3.15 m.
Profile ProfileOf(const Style& s) {
    Profile p{{{0.0f, kFloor}, Zone::Under},
              {{kHalfWidth - 0.08f, kFloor}, Zone::Lower},
              {{kHalfWidth, kFloor + 0.12f}, Zone::Lower},
              {{kHalfWidth, s.bandLow}, Zone::Band},
              {{kHalfWidth, s.bandHigh}, Zone::Mid},
              {{kHalfWidth, s.windowLow}, Zone::Window},
              {{kHalfWidth, s.windowHigh}, Zone::Upper}};
    // The top points, 4.08 m and 4.0 m, are repeated in BuildEngine and BuildCarriage as the
    // height on which roof equipment stands; change them together.
    if (s.roundRoof) {
        p.push_back({{kHalfWidth, 3.35f}, Zone::Roof});
        p.push_back({{1.42f, 3.65f}, Zone::Roof});
        p.push_back({{1.2f, 3.88f}, Zone::Roof});
        p.push_back({{0.8f, 4.02f}, Zone::Roof});
        p.push_back({{0.0f, 4.08f}, Zone::Roof});
    } else {
        p.push_back({{kHalfWidth, 3.5f}, Zone::Roof});
        p.push_back({{1.36f, 3.8f}, Zone::Roof});
        p.push_back({{0.95f, 3.95f}, Zone::Roof});
        p.push_back({{0.0f, 4.0f}, Zone::Roof});
    }
    return p;
}

// Which colour each band takes on this look; the nose and front take the livery's nose colour low down.
glm::vec3 ZoneColour(TrainModel::Look look, const TrainModel::Livery& l, Zone z, bool nose) {
    using L = TrainModel::Look;
    const glm::vec3 dark = palette::kLiveryDark;
    switch (z) {
    case Zone::Under: return palette::kUnderframe;
    case Zone::Lower:
        return nose ? l.nose : l.body;
    case Zone::Band: return l.band;
    case Zone::Mid: return nose && look == L::Shuttle ? l.nose : l.body;
    case Zone::Window:
        // These two looks have the whole window line painted as glass, so the builders lay no
        // separate panes over it.
        if (look == L::Intercity || look == L::Bullet) return palette::kGlass * 0.8f;
        // Separate panes go on top of this strip: dark round the Shuttle's windows, plain body
        // colour on Regional and Hauler.
        return look == L::Shuttle ? dark : l.body;
    case Zone::Upper: return look == L::Intercity ? l.band : l.body;
    case Zone::Roof: return look == L::Bullet ? l.body : l.roof;
    }
    return l.body;
}

// Widths shrink towards the centre line and heights towards the floor, so the underside stays at
// kFloor in every section. At the Bullet's tip, with factors 0.2 and 0.22, the side comes in to
// 1.5 * 0.2 = 0.3 m and the roof's top down to 1.3 + 2.78 * 0.22 = about 1.91 m.
glm::vec3 At(const ProfilePoint& pt, const Section& s, float side) {
    return {side * pt.p.x * s.w, kFloor + (pt.p.y - kFloor) * s.h, s.z};
}

// The body swept through its sections, each band in its colour; `glass` says which bands of the
// nose are its windscreen. Ends closed with flat caps where asked.
template <class Colour, class Glass>
void Loft(MeshBuilder& b, const Profile& profile, const std::vector<Section>& sections, Colour colour, Glass glass, bool capBack,
          bool capFront) {
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section& s0 = sections[i];
        const Section& s1 = sections[i + 1];
        // A quad has one colour, chosen at the middle of its span in z, so along the body a colour
        // can change only at a section.
        const float zMid = (s0.z + s1.z) * 0.5f;
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            const Zone zone = profile[k].zone;
            b.SetColor(glass(zone, zMid) ? palette::kGlass : colour(zone, zMid));
            for (float side : {-1.0f, 1.0f}) {
                const glm::vec3 a = At(profile[k], s0, side), c = At(profile[k + 1], s0, side);
                const glm::vec3 d = At(profile[k + 1], s1, side), e = At(profile[k], s1, side);
                glm::vec3 n = glm::cross(c - a, e - a);
                // Where an edge shrinks to nothing the first three corners give no normal, so
                // three others are tried; a quad that fails both tests is skipped, which keeps
                // normalize from dividing by zero. The limit is on the squared length: 1e-10
                // stands for a length of 1e-5.
                if (glm::dot(n, n) < 1e-10f) n = glm::cross(d - c, e - c);
                if (glm::dot(n, n) < 1e-10f) continue;
                const glm::vec3 mid = (a + c + d + e) * 0.25f;
                if (glm::dot(n, mid - glm::vec3(0.0f, 2.6f, mid.z)) < 0.0f) n = -n;
                b.AddQuad(a, c, d, e, glm::normalize(n));
            }
        }
    }
    // Closes an end with level strips from the left edge to the right one, one for each profile
    // edge.
    auto cap = [&](const Section& s, float facing) {
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            const Zone zone = profile[k].zone;
            const glm::vec3 a = At(profile[k], s, -1.0f), c = At(profile[k], s, 1.0f);
            const glm::vec3 d = At(profile[k + 1], s, 1.0f), e = At(profile[k + 1], s, -1.0f);
            if (std::abs(c.x - a.x) + std::abs(d.x - e.x) < 1e-4f) continue;
            // A cap passes 1e9 (front) or -1e9 (back) instead of a real z. A test such as zMid >
            // noseStart then counts the front cap as nose and the back cap as body, and
            // HaulerEngine knows the front cap by zMid > 1e8. Glass is asked about for the front
            // cap only.
            b.SetColor(facing > 0.0f && glass(zone, 1e9f) ? palette::kGlass : colour(zone, facing > 0.0f ? 1e9f : -1e9f));
            b.AddQuad(a, c, d, e, {0.0f, 0.0f, facing});
        }
    };
    if (capBack) cap(sections.front(), -1.0f);
    if (capFront) cap(sections.back(), 1.0f);
}

// A pane on a side of the body (x = +-kSide), facing outward.
void SidePane(MeshBuilder& b, float side, float z0, float z1, float y0, float y1) {
    // Fits only where the body has its full width; beside a narrowed nose section the pane would
    // hang in the air. The 12 mm offset keeps pane and body out of one plane, where they would
    // flicker.
    const float x = side * kSide;
    b.AddQuad({x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}, {side, 0, 0});
}

// A square bar from p0 to p1.
void Beam(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, float thickness) {
    const glm::vec3 dir = p1 - p0;
    const float length = glm::length(dir);
    // Leaves before the division by length, and before PushTransform, so the transform stack stays
    // balanced.
    if (length < 1e-4f) return;
    const glm::vec3 z = dir / length;
    glm::vec3 x = glm::cross(glm::vec3(0, 1, 0), z);
    // For an upright bar the cross product with the up direction is zero and can't be normalized,
    // so x is set by hand.
    x = glm::dot(x, x) < 1e-6f ? glm::vec3(1, 0, 0) : glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0.0f);
    m[1] = glm::vec4(y, 0.0f);
    m[2] = glm::vec4(z, 0.0f);
    m[3] = glm::vec4((p0 + p1) * 0.5f, 1.0f);
    // The box is made round the origin and the matrix carries it to the bar's middle. Without the
    // matching pop, whatever is added next would land in this bar's frame.
    b.PushTransform(m);
    b.AddBox({0, 0, 0}, {thickness, thickness, length});
    b.PopTransform();
}

// A pantograph raised to the wire: base on insulators, a lower and an upper arm, the pan head.
void Pantograph(MeshBuilder& b, float z, float roof) {
    b.SetColor(kInsulator);
    for (float x : {-0.45f, 0.45f})
        for (float dz : {-0.45f, 0.45f}) b.AddCylinder({x, roof + 0.1f, z + dz}, {0, 1, 0}, 0.06f, 0.2f, 6);
    b.SetColor(kMetal);
    b.AddBox({0.0f, roof + 0.23f, z}, {1.1f, 0.06f, 1.1f});
    // The arm leans forward from hinge to knee and back again to the head. On a flat roof the pan
    // is 4.0 + 1.35 + 0.03 = 5.38 m above the rails.
    const glm::vec3 hinge(0.0f, roof + 0.28f, z - 0.5f), knee(0.0f, roof + 0.8f, z + 0.55f), head(0.0f, roof + 1.35f, z - 0.05f);
    // The two lower bars close in from 0.3 m off the centre to 0.3 * 0.3 = 0.09 m at the knee,
    // where the single upper arm starts.
    for (float x : {-0.3f, 0.3f}) Beam(b, hinge + glm::vec3(x, 0, 0), knee + glm::vec3(x * 0.3f, 0, 0), 0.06f);
    Beam(b, knee, head, 0.05f);
    b.AddBox(head + glm::vec3(0.0f, 0.03f, 0.0f), {1.7f, 0.05f, 0.22f});
    b.SetColor(kMetal * 0.7f);
    for (float x : {-0.85f, 0.85f}) Beam(b, head + glm::vec3(x, 0.03f, 0.0f), head + glm::vec3(x * 1.15f, -0.12f, 0.0f), 0.05f);
}

// Two horns facing forward, each a pipe with a cone at its front end: the 0.18 is half the pipe's
// 0.36 m.
void Horns(MeshBuilder& b, float z, float roof) {
    b.SetColor(kMetal * 1.2f);
    for (float x : {-0.22f, 0.22f}) {
        b.AddCylinder({x, roof + 0.12f, z}, {0, 0, 1}, 0.06f, 0.36f, 8);
        b.AddCone({x, roof + 0.12f, z + 0.18f}, {0, 0, 1}, 0.11f, -0.14f, 8);
    }
}

// Bogie frames over the wheelsets, with axle boxes and springs.
void Bogies(MeshBuilder& b, float bogieOffset) {
    // Wheelsets puts the wheels at the same places: it gets the same bogieOffset from the caller
    // and also sets the axles 1.2 m either side of the bogie's middle. A change to one must be
    // made in the other, or the wheels leave their axle boxes.
    for (float z : {-bogieOffset, bogieOffset}) {
        b.SetColor(palette::kUnderframe);
        b.AddBox({0.0f, 0.95f, z}, {2.1f, 0.3f, 1.2f});  // bolster under the body
        for (float x : {-1.0f, 1.0f}) {
            b.SetColor(palette::kUnderframe * 1.25f);
            b.AddBox({x, 0.62f, z}, {0.14f, 0.26f, 3.3f});
            for (float axle : {-1.2f, 1.2f}) {
                b.SetColor(palette::kUnderframe * 1.6f);
                b.AddBox({x * 1.04f, TrainModel::kWheelRadius, z + axle}, {0.16f, 0.24f, 0.34f});
                b.SetColor(kMetal);
                b.AddCylinder({x, 0.8f, z + axle * 0.55f}, {0, 1, 0}, 0.1f, 0.26f, 8);
            }
        }
    }
}

void Underframe(MeshBuilder& b, float length, float bogieOffset) {
    b.SetColor(palette::kUnderframe);
    // Reaches from 1.0 to 1.3 m, so its top meets the body's floor, and stops 0.3 m short of each
    // end.
    b.AddBox({0.0f, 1.15f, 0.0f}, {2.6f, 0.3f, length - 0.6f});
    Bogies(b, bogieOffset);
    // Equipment boxes between the bogies.
    b.SetColor(palette::kUnderframe * 1.3f);
    b.AddBox({0.0f, 0.9f, 0.0f}, {2.0f, 0.5f, length * 0.3f});
}

// Side skirts between and over the bogies, in the body's colour.
void Skirts(MeshBuilder& b, const glm::vec3& colour, float zBack, float zFront) {
    b.SetColor(colour * 0.9f);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kHalfWidth - 0.03f);
        // The upper edge lies 0.05 m above the floor, so that no gap opens between skirt and body.
        b.AddQuad({x, 0.78f, zBack + 0.3f}, {x, kFloor + 0.05f, zBack + 0.3f}, {x, kFloor + 0.05f, zFront - 0.3f},
                  {x, 0.78f, zFront - 0.3f}, {side, 0, 0});
    }
}

// Buffers at an end: round heads on their stocks, and the coupler hook between them.
void Buffers(MeshBuilder& b, float zEnd, float facing) {
    // The sign of facing turns every offset outward, 1 at the front and -1 at the back. The heads
    // end about 0.5 m beyond zEnd (0.47 plus half of 0.05), in the gap between vehicles.
    b.SetColor(palette::kUnderframe);
    b.AddBox({0.0f, 1.15f, zEnd + facing * 0.05f}, {2.7f, 0.45f, 0.1f});  // the headstock
    for (float x : {-0.85f, 0.85f}) {
        b.SetColor(palette::kUnderframe * 1.4f);
        b.AddCylinder({x, 1.15f, zEnd + facing * 0.25f}, {0, 0, 1}, 0.1f, 0.4f, 8);
        b.SetColor(kMetal * 1.3f);
        b.AddCylinder({x, 1.15f, zEnd + facing * 0.47f}, {0, 0, 1}, 0.22f, 0.05f, 12);
    }
    b.SetColor(palette::kUnderframe * 1.6f);
    b.AddBox({0.0f, 1.1f, zEnd + facing * 0.3f}, {0.14f, 0.14f, 0.5f});
}

// A coupler under a streamlined end: one block with its head.
void AutoCoupler(MeshBuilder& b, float zEnd, float facing) {
    b.SetColor(palette::kUnderframe * 1.5f);
    // With its head the coupler ends 0.62 + 0.06 = 0.68 m beyond zEnd, further out than the
    // buffers.
    b.AddBox({0.0f, 1.0f, zEnd + facing * 0.3f}, {0.22f, 0.2f, 0.6f});
    b.SetColor(kMetal);
    b.AddBox({0.0f, 1.0f, zEnd + facing * 0.62f}, {0.36f, 0.32f, 0.12f});
}

// One mesh serves the wheelsets of every vehicle: the first call builds it and the static keeps it
// for the rest of the run. It is centred on the axle, which lies along x, so turning the object
// about its own x axis rolls the wheels in place.
std::shared_ptr<Mesh> WheelsetMesh() {
    static std::shared_ptr<Mesh> mesh;
    if (mesh) return mesh;
    MeshBuilder b;
    b.SetColor(palette::kWheel);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * TrackModel::kRailCentre;
        b.AddCylinder({x, 0.0f, 0.0f}, {1, 0, 0}, TrainModel::kWheelRadius, 0.13f, 18);
        // The flange on the inside, a little larger than the tread.
        b.SetColor(palette::kWheel * 0.8f);
        // With kRailCentre at 0.7525 m the flange lies 0.6525 to 0.6825 m from the centre, inside
        // the rail heads' inner faces at 1.435 / 2 = 0.7175 m.
        b.AddCylinder({x - side * 0.085f, 0.0f, 0.0f}, {1, 0, 0}, TrainModel::kWheelRadius + 0.03f, 0.03f, 18);
        // Bright spokes on the outer face, so the wheel is seen to turn.
        b.SetColor(palette::kWheel * 1.7f);
        b.AddBox({x + side * 0.07f, 0.0f, 0.0f}, {0.02f, 0.62f, 0.07f});
        b.AddBox({x + side * 0.07f, 0.0f, 0.0f}, {0.02f, 0.07f, 0.62f});
        // Puts the plain colour back for the second wheel's tread and for the axle.
        b.SetColor(palette::kWheel);
    }
    b.AddCylinder({0.0f, 0.0f, 0.0f}, {1, 0, 0}, 0.08f, 2.0f * TrackModel::kRailCentre, 8, false);
    mesh = b.Build("Wheelset");
    return mesh;
}

void Wheelsets(GameObject* vehicle, float bogieOffset) {
    int n = 0;
    // Goes from front to back, so Wheelset 0 is the foremost. With the engine's offset of 5.0 the
    // axles are at z 6.2, 3.8, -3.8 and -6.2.
    for (float bogie : {bogieOffset, -bogieOffset}) {
        for (float axle : {1.2f, -1.2f}) {
            GameObject* w = GameObject::Create("Wheelset " + std::to_string(n++), vehicle);
            // Raised by the wheel's radius, the tread touches the rail top at y 0 and the flange
            // reaches 0.03 m below it.
            w->transform().SetLocalPosition({0.0f, TrainModel::kWheelRadius, bogie + axle});
            // Under the body, a wheel is a few pixels at most beyond this: a train far down the
            // line draws without its wheels, hundreds of triangles each.
            w->AddComponent<MeshRenderer>(WheelsetMesh(), SceneryMaterials::Painted())->lodRange = {0.0f, TrainModel::kWheelsUntil};
        }
    }
}

// Made anew for each carriage, since it takes the livery's colour, and shared by that carriage's
// four doors.
std::shared_ptr<Mesh> DoorMesh(const TrainModel::Livery& l) {
    MeshBuilder b;
    // The door's origin is its hinge-side bottom corner on the body side; it faces +X.
    b.SetColor(l.body * 0.85f);
    // Along z the leaf reaches 0.65 m to each side of the origin, so the half turn that
    // BuildCarriage gives the left doors keeps them over the same stretch of the body.
    b.AddBox({0.02f, 1.0f, 0.0f}, {0.04f, 2.0f, 1.3f});
    b.SetColor(palette::kGlass);
    b.AddQuad({0.045f, 1.2f, -0.4f}, {0.045f, 1.85f, -0.4f}, {0.045f, 1.85f, 0.4f}, {0.045f, 1.2f, 0.4f}, {1, 0, 0});
    b.SetColor(palette::kPlatformEdge);
    b.AddBox({0.05f, 1.0f, 0.55f}, {0.02f, 0.2f, 0.05f});
    return b.Build("Door");
}

// Lamp lenses: the day look, and the glowing copy shown while the lights are on.
struct Lamp {
    glm::vec3 at;
    glm::vec2 size;
};

// Needs at least one lamp, as the search for the beams starts from the first. The glowing lenses
// start inactive and both spot lights disabled, so switching the lights on means activating the
// one and enabling the others.
void HeadLamps(GameObject* engine, const std::vector<Lamp>& lamps) {
    MeshBuilder day, lit;
    for (const Lamp& lamp : lamps) {
        day.SetColor(palette::kUnderframe);
        day.AddBox(lamp.at - glm::vec3(0, 0, 0.02f), {lamp.size.x + 0.08f, lamp.size.y + 0.08f, 0.06f});
        day.SetColor(kLens);
        day.AddBox(lamp.at + glm::vec3(0, 0, 0.02f), {lamp.size.x, lamp.size.y, 0.04f});
        lit.SetColor(palette::kLampWarm);
        // Lies 1 cm further out than the day lens and so covers it; the day lamps need not be
        // hidden while the lights are on.
        lit.AddBox(lamp.at + glm::vec3(0, 0, 0.03f), {lamp.size.x, lamp.size.y, 0.04f});
    }
    GameObject* dayLamps = GameObject::Create("HeadLamps", engine);
    dayLamps->AddComponent<MeshRenderer>(day.Build("Lamps"), SceneryMaterials::Painted());
    GameObject* litLamps = GameObject::Create("HeadLampsLit", engine);
    litLamps->AddComponent<MeshRenderer>(lit.Build("Lamps lit"), SceneryMaterials::LampGlow());
    litLamps->SetActive(false);
    for (float side : {-1.0f, 1.0f}) {
        // The beams come from the outermost lamps on each side.
        glm::vec3 from = lamps.front().at;
        // A tie keeps the earlier lamp. For the Hauler's lamps at x -0.8, 0.8 and 0 the beams
        // start at -0.8 and 0.8, and the middle lamp casts none.
        for (const Lamp& lamp : lamps)
            if (lamp.at.x * side > from.x * side) from = lamp.at;
        GameObject* lampObject = GameObject::Create(side < 0 ? "HeadLight L" : "HeadLight R", engine);
        lampObject->transform().SetLocalPosition(from + glm::vec3(0.0f, 0.0f, 0.2f));
        lampObject->transform().SetLocalEulerAngles({6.0f, 0.0f, 0.0f});
        auto* light = lampObject->AddComponent<Light>(Light::Type::Spot);
        light->color = palette::kLampWarm;
        light->intensity = 1.6f;
        light->range = 70.0f;
        light->spotAngle = 38.0f;
        light->SetEnabled(false);
    }
}

// The standard body of a vehicle between two z values, with its roof and (for the engine) its nose.
std::vector<Section> BodySections(const Style& s, float zBack, float zFront, bool nose) {
    // Sections run from back to front, and there are at least two. The first nose entry has share
    // 0 and factors of 1, so it ends the straight part; the last has share 1 and lands on zFront.
    // Regional's 2.2 m nose gives sections 2.2, 1.21, 0.44 and 0 m behind zFront.
    std::vector<Section> out{{zBack, 1.0f, 1.0f}};
    if (!nose || s.nose.empty()) {
        out.push_back({zFront, 1.0f, 1.0f});
        return out;
    }
    const float noseStart = zFront - s.noseLength;
    for (std::size_t i = 0; i < s.nose.size(); ++i)
        out.push_back({noseStart + s.nose[i].x * s.noseLength, s.nose[i].y, s.noseHeights[i]});
    return out;
}

// The hauler: a diesel with a full-width cab, a short nose before it and a long hood behind it
// on an open deck with handrails.
void HaulerEngine(MeshBuilder& b, const TrainModel::Livery& l, const Style& s, float half) {
    // Measured from the front end: 2.1 m of short nose, then 2.6 m of cab. The hood takes what is
    // left behind them, so a change of engine length goes into the hood.
    const float cabBack = half - 4.7f, cabFront = half - 2.1f;
    // The deck and its walkway edge.
    b.SetColor(palette::kUnderframe);
    b.AddBox({0.0f, 1.3f, 0.0f}, {2.95f, 0.3f, 2.0f * half - 0.4f});
    b.SetColor(l.band);
    for (float side : {-1.0f, 1.0f}) b.AddBox({side * 1.47f, 1.3f, 0.0f}, {0.04f, 0.14f, 2.0f * half - 0.5f});
    // The cab.
    Profile cab = ProfileOf(s);
    // The cab is a straight loft whose callbacks pick out the front cap: its lower band takes the
    // nose colour and its window band becomes glass. The cab's sides get their windows as panes
    // afterwards.
    Loft(b, cab, {{cabBack, 1.0f, 1.0f}, {cabFront, 1.0f, 1.0f}},
         [&](Zone z, float zMid) { return zMid > 1e8f && z == Zone::Lower ? l.nose : ZoneColour(TrainModel::Look::Hauler, l, z, false); },
         [&](Zone z, float zMid) { return zMid > 1e8f && z == Zone::Window; }, true, true);
    b.SetColor(palette::kGlass);
    for (float side : {-1.0f, 1.0f}) SidePane(b, side, cabFront - 1.5f, cabFront - 0.3f, s.windowLow, s.windowHigh);
    // Pillars dividing the front windows.
    b.SetColor(l.body);
    b.AddBox({0.0f, (s.windowLow + s.windowHigh) * 0.5f, cabFront + 0.01f}, {0.14f, s.windowHigh - s.windowLow, 0.04f});
    // The short nose, its top sloping down to the front, the chevrons of the nose colour on its face.
    b.SetColor(l.body);
    // Being 2.1 m long and centred 1.05 m behind the end, it fills the space from cabFront to the
    // end.
    b.AddTaperedBox({0.0f, 2.1f, half - 1.05f}, {2.3f, 1.3f, 2.1f}, 2.1f);
    b.SetColor(l.nose);
    b.AddQuad({-1.15f, 1.46f, half + 0.005f}, {1.15f, 1.46f, half + 0.005f}, {1.15f, 2.0f, half + 0.005f},
              {-1.15f, 2.0f, half + 0.005f}, {0, 0, 1});
    // The long hood, narrower than the deck, with grilles, stacks and radiator fans.
    const float hoodBack = -half + 0.5f, hoodFront = cabBack - 0.05f;
    const float hoodMid = (hoodBack + hoodFront) * 0.5f, hoodLength = hoodFront - hoodBack;
    b.SetColor(l.body);
    b.AddBox({0.0f, 2.4f, hoodMid}, {2.1f, 2.0f, hoodLength});
    b.SetColor(l.roof);
    b.AddTaperedBox({0.0f, 3.5f, hoodMid}, {2.1f, 0.2f, hoodLength}, 1.8f);
    b.SetColor(l.band);
    for (float side : {-1.0f, 1.0f}) b.AddBox({side * 1.055f, 2.05f, hoodMid}, {0.02f, 0.16f, hoodLength});
    b.SetColor(palette::kLiveryDark);
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i) {
            // The last grille ends 0.6 + 3 * 2.3 + 1.6 = 9.1 m from hoodBack. The hood is
            // kEngineLength - 5.25 m long, so the engine must be at least 14.35 m for all four to
            // stay on it.
            const float z0 = hoodBack + 0.6f + static_cast<float>(i) * 2.3f;
            b.AddQuad({side * 1.06f, 2.6f, z0}, {side * 1.06f, 3.2f, z0}, {side * 1.06f, 3.2f, z0 + 1.6f},
                      {side * 1.06f, 2.6f, z0 + 1.6f}, {side, 0, 0});
        }
    b.SetColor(palette::kUnderframe);
    // The stacks, like the fans after them, start just below the hood's top at 3.6 m, so no gap
    // shows underneath.
    for (float z : {hoodFront - 1.6f, hoodFront - 2.3f}) b.AddCylinder({0.0f, 3.72f, z}, {0, 1, 0}, 0.16f, 0.3f, 10);
    for (float z : {hoodBack + 1.2f, hoodBack + 2.9f}) {
        b.SetColor(kMetal);
        b.AddCylinder({0.0f, 3.62f, z}, {0, 1, 0}, 0.62f, 0.06f, 16);
        b.SetColor(palette::kUnderframe);
        b.AddCylinder({0.0f, 3.66f, z}, {0, 1, 0}, 0.5f, 0.04f, 16);
    }
    // Handrails along the walkway.
    b.SetColor(l.band);
    for (float side : {-1.0f, 1.0f}) {
        b.AddBox({side * 1.38f, 2.35f, hoodMid}, {0.04f, 0.04f, hoodLength});
        // Five posts at even quarters of the hood, each from the deck's top at 1.45 m up to the
        // rail at 2.35 m.
        for (int i = 0; i <= 4; ++i)
            b.AddBox({side * 1.38f, 1.9f, hoodBack + hoodLength * static_cast<float>(i) / 4.0f}, {0.04f, 0.9f, 0.04f});
    }
    Horns(b, cabFront - 0.6f, 4.0f);
    b.SetColor(palette::kPlatformEdge);
    b.AddCylinder({0.0f, 4.07f, cabBack + 0.8f}, {0, 1, 0}, 0.1f, 0.14f, 8);  // the beacon
}

}  // namespace

TrainModel::Livery TrainModel::Classic() { return {palette::kLiveryRed, palette::kLiveryCream, palette::kRoofGrey, palette::kPlatformEdge}; }

// Compares with NameOf, so the names are written in one place. The match is exact, case included,
// and an unknown or empty name gives nullopt. A new look must be added to this list too, or its
// name won't be found.
std::optional<TrainModel::Look> TrainModel::LookNamed(std::string_view name) {
    for (Look look : {Look::Regional, Look::Shuttle, Look::Hauler, Look::Intercity, Look::Bullet})
        if (NameOf(look) == name) return look;
    return std::nullopt;
}

std::string_view TrainModel::NameOf(Look look) {
    switch (look) {
    case Look::Shuttle: return "shuttle";
    case Look::Hauler: return "hauler";
    case Look::Intercity: return "intercity";
    case Look::Bullet: return "bullet";
    case Look::Regional: break;
    }
    return "regional";
}

// The point is in the engine's own space. BuildEngine also uses its z for the cab's side windows,
// the horns and the end of the engine room, so moving an eye far enough back moves those parts as
// well.
glm::vec3 TrainModel::CabEye(Look look) {
    const float half = kEngineLength * 0.5f;
    switch (look) {
    case Look::Shuttle: return {0.0f, 2.85f, half - 1.5f};
    case Look::Hauler: return {0.0f, 3.05f, half - 3.0f};
    case Look::Intercity: return {0.0f, 2.9f, half - 3.2f};
    case Look::Bullet: return {0.0f, 2.75f, half - 5.2f};
    case Look::Regional: break;
    }
    return {0.0f, 2.95f, half - 1.9f};
}

// Shorthand for a Regional engine that carries its own tail lamps, as one running without
// carriages needs.
GameObject* TrainModel::BuildEngine(const Livery& l, const std::string& name, GameObject* parent) {
    return BuildEngine(l, Look::Regional, name, parent, true);
}

// Gathers the whole body in one MeshBuilder, and so in one renderer, before adding wheelsets and
// lamps as children. Every look has to fill the lamp list, because HeadLamps can't work on an
// empty one. Pass false for tailLamps when carriages follow, as BuildTrain does.
GameObject* TrainModel::BuildEngine(const Livery& l, Look look, const std::string& name, GameObject* parent, bool tailLamps) {
    GameObject* engine = GameObject::Create(name, parent);
    const float half = kEngineLength * 0.5f;
    const Style s = StyleOf(look);
    MeshBuilder b;
    std::vector<Lamp> lamps;
    if (look == Look::Hauler) {
        HaulerEngine(b, l, s, half);
        lamps = {{{-0.8f, 1.75f, half}, {0.24f, 0.24f}}, {{0.8f, 1.75f, half}, {0.24f, 0.24f}},
                 {{0.0f, 3.62f, half - 2.1f}, {0.3f, 0.22f}}};
        Underframe(b, kEngineLength, 5.0f);
        Buffers(b, half, 1.0f);
        Buffers(b, -half, -1.0f);
    } else {
        const Profile profile = ProfileOf(s);
        const float noseStart = half - s.noseLength;
        Loft(
            b, profile, BodySections(s, -half, half, true),
            [&](Zone z, float zMid) { return ZoneColour(look, l, z, zMid > noseStart); },
            [&](Zone z, float zMid) {
                // Each span is judged by its middle. On the Bullet the spans at shares 0.31 and
                // 0.52 of the nose become glass, while 0.1 is too far back and 0.84 too far
                // forward; so is its front cap at 1e9.
                if (zMid < noseStart) return false;
                // The windscreen: the window line of the nose, and on the long noses the slope above it.
                if (look == Look::Bullet) return (z == Zone::Upper || z == Zone::Roof) && zMid > noseStart + 0.3f * s.noseLength &&
                                                 zMid < noseStart + 0.7f * s.noseLength;
                // Without a forward limit the Intercity's front cap is glass in these bands too.
                // The first span, at share 0.15, keeps the paint from ZoneColour.
                if (look == Look::Intercity) return (z == Zone::Window || z == Zone::Upper) && zMid > noseStart + 0.2f * s.noseLength;
                return z == Zone::Window;
            },
            true, true);
        // Side windows: the cab's, then the engine room's grilles or the saloon's windows.
        const glm::vec3 eye = CabEye(look);
        b.SetColor(palette::kGlass);
        for (float side : {-1.0f, 1.0f}) {
            // With the present eye points min gives noseStart: for Regional, half - 2.2 against
            // half - 1.3. The pane then ends 0.1 m behind the nose, on the straight part where
            // SidePane fits.
            if (!s.windowBand) SidePane(b, side, std::min(noseStart, eye.z + 0.6f) - 1.3f, std::min(noseStart, eye.z + 0.6f) - 0.1f,
                                        s.windowLow, s.windowHigh);
            const float roomFront = std::min(noseStart, eye.z + 0.6f) - 2.3f;
            if (look == Look::Regional) {
                b.SetColor(palette::kLiveryDark);
                // A grille is laid only if it ends before roomFront, so the row follows the
                // engine's length without running into the cab.
                for (float z0 = -half + 1.0f; z0 + 1.7f < roomFront; z0 += 2.4f) SidePane(b, side, z0, z0 + 1.7f, 2.5f, 3.1f);
            } else if (look == Look::Shuttle) {
                b.SetColor(palette::kGlass);
                // Panes of 1.2 m every 1.5 m, set in by 0.08 m above and below, leave the dark
                // window strip showing as a frame round each.
                for (float z0 = -half + 0.9f; z0 + 1.2f < roomFront; z0 += 1.5f) SidePane(b, side, z0, z0 + 1.2f, s.windowLow + 0.08f, s.windowHigh - 0.08f);
            }
            // The cab door.
            b.SetColor(l.body * 0.8f);
            SidePane(b, side, roomFront + 0.6f, roomFront + 1.3f, kFloor + 0.15f, s.windowHigh);
            // The next side begins with its cab window, which sets no colour of its own.
            b.SetColor(palette::kGlass);
        }
        const float roof = s.roundRoof ? 4.08f : 4.0f;
        // Roof equipment: pantographs behind the cab, horns over it, boxes and vents.
        if (s.pantographs >= 1) Pantograph(b, look == Look::Bullet ? -half + 4.0f : -half + 3.2f, roof);
        if (s.pantographs >= 2) Pantograph(b, noseStart - 3.6f, roof);
        if (look == Look::Bullet) {
            // A fairing round the pantograph's base.
            b.SetColor(l.body * 0.95f);
            // Shares its z with the Bullet's pantograph above; move the two together.
            b.AddTaperedBox({0.0f, roof + 0.12f, -half + 4.0f}, {1.6f, 0.24f, 2.6f}, 1.2f);
        } else {
            Horns(b, std::min(noseStart, eye.z + 0.6f) - 0.6f, roof - 0.05f);
        }
        if (s.roofBoxes) {
            b.SetColor(l.roof * 0.85f);
            b.AddBox({0.0f, roof + 0.18f, -1.0f}, {1.8f, 0.36f, 2.6f});
            b.SetColor(palette::kUnderframe);
            b.AddBox({0.0f, roof + 0.37f, -1.0f}, {1.3f, 0.03f, 1.8f});
        } else if (look == Look::Regional) {
            b.SetColor(palette::kLiveryDark);
            b.AddBox({0.0f, roof + 0.1f, 0.0f}, {1.4f, 0.2f, 3.0f});
            for (float z : {-2.2f, -1.0f, 2.0f}) b.AddBox({0.0f, roof + 0.05f, z}, {0.8f, 0.1f, 0.5f});
        }
        Underframe(b, kEngineLength, 5.0f);
        // The skirts keep the body's lower colour along their whole length, also beside the nose.
        if (s.skirts) Skirts(b, ZoneColour(look, l, Zone::Lower, false), -half, half - s.noseLength * 0.5f);
        if (look == Look::Regional) {
            Buffers(b, half, 1.0f);
        } else {
            // Set back 1 m on the Bullet, the coupler's head ends 0.32 m behind the tip instead of
            // 0.68 m ahead of it.
            AutoCoupler(b, look == Look::Bullet ? half - 1.0f : half, 1.0f);
        }
        AutoCoupler(b, -half, -1.0f);
        // The head lamps, where each nose has room for them.
        const float fw = s.nose.empty() ? 1.0f : s.nose.back().y;
        switch (look) {
        case Look::Shuttle:
            lamps = {{{-1.05f * fw, 1.62f, half}, {0.34f, 0.16f}}, {{1.05f * fw, 1.62f, half}, {0.34f, 0.16f}}};
            break;
        case Look::Intercity:
            lamps = {{{-0.8f, 1.55f, half}, {0.42f, 0.12f}}, {{0.8f, 1.55f, half}, {0.42f, 0.12f}}};
            break;
        case Look::Bullet:
            // The tip is only 1.5 * 0.2 = 0.3 m wide on each side, too narrow for lamps at 0.55 m,
            // so they sit 1.15 m back where the nose is wider.
            lamps = {{{-0.55f, 1.75f, half - 1.15f}, {0.3f, 0.1f}}, {{0.55f, 1.75f, half - 1.15f}, {0.3f, 0.1f}}};
            break;
        default:
            lamps = {{{-0.95f, 1.75f, half}, {0.32f, 0.2f}}, {{0.95f, 1.75f, half}, {0.32f, 0.2f}}};
            break;
        }
    }
    engine->AddComponent<MeshRenderer>(b.Build(name + " body"), SceneryMaterials::Painted());
    // The offset must equal the one given to Underframe in both branches above.
    Wheelsets(engine, 5.0f);
    HeadLamps(engine, lamps);
    if (tailLamps) AddTailLamps(engine, -half);
    return engine;
}

GameObject* TrainModel::BuildCarriage(const Livery& l, const std::string& name, GameObject* parent) {
    return BuildCarriage(l, Look::Regional, name, parent);
}

// Uses the engine's profile without a nose, so engine and carriages of one look share an outline.
// The loft has no glass of its own: windows are laid on as panes, or painted in the window band.
GameObject* TrainModel::BuildCarriage(const Livery& l, Look look, const std::string& name, GameObject* parent) {
    GameObject* car = GameObject::Create(name, parent);
    const float half = kCarriageLength * 0.5f;
    const Style s = StyleOf(look);
    MeshBuilder b;
    const Profile profile = ProfileOf(s);
    Loft(
        b, profile, BodySections(s, -half, half, false), [&](Zone z, float) { return ZoneColour(look, l, z, false); },
        [](Zone, float) { return false; }, true, true);
    b.SetColor(palette::kLiveryDark);
    // Gangway ends.
    for (float z : {-half - 0.2f, half + 0.2f}) b.AddBox({0.0f, 2.4f, z}, {1.3f, 2.2f, 0.4f});
    if (!s.windowBand) {
        b.SetColor(palette::kGlass);
        const float inset = look == Look::Hauler ? 0.1f : 0.0f;
        for (float side : {-1.0f, 1.0f}) {
            for (int i = 0; i < 7; ++i) {
                // The seven panes run from -4.9 to 3.8 + 1.15 = 4.95 m, clear of the doors, which
                // cover 5.95 to 7.25 m. These places are fixed, while the end windows below move
                // with kCarriageLength.
                const float z0 = -4.9f + static_cast<float>(i) * 1.45f;
                SidePane(b, side, z0, z0 + 1.15f, s.windowLow + inset, s.windowHigh - inset);
            }
            for (float z0 : {-half + 0.5f, half - 1.5f}) SidePane(b, side, z0, z0 + 1.0f, s.windowLow + inset, s.windowHigh - inset);
        }
    } else {
        // Pillars between the panes of the band.
        b.SetColor(palette::kLiveryDark);
        for (float side : {-1.0f, 1.0f})
            for (float z = -half + 1.6f; z < half - 1.5f; z += 1.6f) SidePane(b, side, z, z + 0.1f, s.windowLow, s.windowHigh);
    }
    // Roof vents and, on the city unit, its air-conditioning boxes.
    const float roof = s.roundRoof ? 4.08f : 4.0f;
    b.SetColor(l.roof * 0.8f);
    if (s.roofBoxes) {
        b.AddBox({0.0f, roof + 0.16f, -4.0f}, {1.7f, 0.32f, 2.4f});
        b.AddBox({0.0f, roof + 0.16f, 4.0f}, {1.7f, 0.32f, 2.4f});
    } else if (look != Look::Bullet) {
        // Five vents; steps of 3.5 are exact in floating point, so the one at 7 isn't lost to
        // rounding.
        for (float z = -7.0f; z <= 7.0f; z += 3.5f) b.AddCylinder({0.0f, roof + 0.04f, z}, {0, 1, 0}, 0.22f, 0.12f, 8);
    }
    Underframe(b, kCarriageLength, 6.3f);
    if (s.skirts) Skirts(b, ZoneColour(look, l, Zone::Lower, false), -half, half);
    if (look == Look::Hauler || look == Look::Regional) {
        Buffers(b, -half, -1.0f);
        Buffers(b, half, 1.0f);
    } else {
        AutoCoupler(b, -half, -1.0f);
        AutoCoupler(b, half, 1.0f);
    }
    car->AddComponent<MeshRenderer>(b.Build(name + " body"), SceneryMaterials::Painted());
    // Has to match the 6.3 given to Underframe above.
    Wheelsets(car, 6.3f);
    auto door = DoorMesh(l);
    int n = 0;
    for (float z : {-6.6f, 6.6f}) {
        for (float side : {-1.0f, 1.0f}) {
            // Halving n numbers the doors by pair: Door L0 and Door R0 are at z -6.6, Door L1 and
            // Door R1 at 6.6.
            GameObject* d = GameObject::Create(std::string(side < 0 ? "Door L" : "Door R") + std::to_string(n / 2), car);
            d->transform().SetLocalPosition({side * kHalfWidth, kFloor, z});
            // The left door is the right one turned half way round, so both face outward.
            if (side < 0) d->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            d->AddComponent<MeshRenderer>(door, SceneryMaterials::Painted());
            ++n;
        }
    }
    return car;
}

// zBack is the vehicle's rear face in its own space, and the lamps sit 0.01 to 0.09 m behind it.
// Unlike the lit head lamps they show from the start; the returned object lets the caller hide
// them.
GameObject* TrainModel::AddTailLamps(GameObject* vehicle, float zBack) {
    MeshBuilder b;
    b.SetColor(palette::kLampRed);
    for (float x : {-1.0f, 1.0f}) b.AddBox({x, 1.62f, zBack - 0.05f}, {0.2f, 0.16f, 0.08f});
    GameObject* lamps = GameObject::Create("TailLamps", vehicle);
    lamps->AddComponent<MeshRenderer>(b.Build("Tail lamps"), SceneryMaterials::LampGlow());
    return lamps;
}

// The train's origin is the front of the engine's body, placed at the given point, with the
// vehicles trailing towards -Z. The tail lamps go to the last vehicle: the engine when carriages
// is 0, otherwise the final carriage.
GameObject* TrainModel::BuildTrain(const Livery& l, int carriages, glm::vec3 front, const std::string& name) {
    GameObject* train = GameObject::Create(name);
    train->transform().SetPosition(front);
    GameObject* engine = BuildEngine(l, Look::Regional, "Engine", train, carriages == 0);
    engine->transform().SetLocalPosition({0.0f, 0.0f, -kEngineLength * 0.5f});
    // Holds the front end of the next vehicle. Since a vehicle's origin is its middle, each
    // carriage is placed half its length further back, and z then moves on by one length and one
    // gap.
    float z = -kEngineLength - kGap;
    for (int i = 0; i < carriages; ++i) {
        GameObject* c = BuildCarriage(l, "Carriage " + std::to_string(i + 1), train);
        c->transform().SetLocalPosition({0.0f, 0.0f, z - kCarriageLength * 0.5f});
        if (i + 1 == carriages) AddTailLamps(c, -kCarriageLength * 0.5f);
        z -= kCarriageLength + kGap;
    }
    return train;
}

}  // namespace tl
