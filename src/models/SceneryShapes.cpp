/*
 * Builds the meshes for the scenery beside the line out of boxes, cylinders, cones, spheres and
 * quads. The shape methods go through Cached(), which runs a building lambda on the first request
 * for a key and returns the same mesh afterwards, so copies can be drawn as instances.
 * VehicleWheels() returns only positions and sizes, to go with Vehicle() and RoadWheel().
 * NightBuilding() calls Building() with a file-wide pointer set, which makes Windows() put the lit
 * panes into a second mesh.
 */
#include "models/SceneryShapes.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "models/Noise.h"
#include "models/Palette.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace tl {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// This is LevelModels::kGroundBelowRail with its sign turned. The two must change together, or
// posts and fences no longer meet the land. Shapes that use it have y = 0 at the rail tops, while
// houses and road vehicles have y = 0 at their own foot.
constexpr float kGround = -0.63f;  // the foot of things beside the line, below the rail tops

// The key alone decides whether a mesh is reused, so it must tell apart whatever changes the
// shape, and no two shapes may share one. `build` runs before this returns, which is why callers
// may capture locals by reference. The map holds its meshes until the program ends and has no
// lock: call this from one thread at a time, and leave a returned mesh unaltered, since its other
// holders would see the change.
std::shared_ptr<Mesh> Cached(const std::string& key, const std::function<void(MeshBuilder&)>& build) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    MeshBuilder b;
    build(b);
    auto mesh = b.Build(key);
    cache[key] = mesh;
    return mesh;
}

// Wraps variants beyond the list, negative ones too, since % keeps the sign: with four colours, -1
// gives (-1 + 4) % 4 = 3 and 5 gives 1. The list must not be empty, as n = 0 would divide by zero.
glm::vec3 Pick(const std::vector<glm::vec3>& colours, int variant) {
    const int n = static_cast<int>(colours.size());
    return colours[static_cast<std::size_t>(((variant % n) + n) % n)];
}

// While a night-time building is built its windows go here instead: some lit (into this
// builder), the rest dark glass in the building's own mesh.
MeshBuilder* g_litWindows = nullptr;
// Numbers the panes of one night-time building so that each gets its own hash. NightBuilding()
// sets it back to 0, so which windows are lit does not depend on the buildings made before.
int g_windowCount = 0;

// A row of windows on one face of a box: `face` is +1/-1 along `axis` (0 x, 2 z).
void Windows(MeshBuilder& main, glm::vec3 centre, glm::vec3 size, int axis, float face, float y0, float rows, float spacing,
             glm::vec3 colour) {
    // Each builder keeps its own current colour, so both are set once here and the loop only
    // chooses which builder takes the pane.
    main.SetColor(g_litWindows ? colour * 0.55f : colour);
    if (g_litWindows) g_litWindows->SetColor(palette::kWindowLit);
    const float along = axis == 0 ? size.z : size.x;
    // As many whole windows as fit, but at least one, spread evenly along the wall. A 10 m wall at
    // 3 m spacing gets 3, with t at -1/3, 0 and 1/3, so they stand 3.33 m apart.
    const int count = std::max(1, static_cast<int>(along / spacing));
    // Storeys are 3 m apart and `rows` is cut to a whole number: 5 rows from y0 = 2.2 end at 14.2.
    // These heights are absolute, because centre.y is overwritten below.
    for (int r = 0; r < static_cast<int>(rows); ++r) {
        for (int i = 0; i < count; ++i) {
            // The hash depends only on its inputs, so the same panes are lit on every run, about
            // three in five. By day the left side is false and the count stands still.
            const bool lit = g_litWindows && noise::Hash(g_windowCount++, 17, 5u) < 0.6f;
            MeshBuilder& b = lit ? *g_litWindows : main;
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 0.5f;
            const float y = y0 + static_cast<float>(r) * 3.0f;
            // A pane a little proud of the wall: only its face can be seen, so it is one quad.
            glm::vec3 c = centre;
            c.y = y;
            const glm::vec3 up{0.0f, 0.65f, 0.0f};
            if (axis == 0) {
                // Half the wall's depth plus 0.07 m. In the wall's own plane the pane would
                // flicker against it.
                c.x += face * (size.x * 0.5f + 0.07f);
                c.z += t * along;
                const glm::vec3 across{0.0f, 0.0f, 0.5f};
                // Both faces along this axis use the same corner order; only the place and the
                // normal passed here differ between them.
                b.AddQuad(c - across - up, c + across - up, c + across + up, c - across + up, {face, 0.0f, 0.0f});
            } else {
                c.z += face * (size.z * 0.5f + 0.07f);
                c.x += t * along;
                const glm::vec3 across{0.5f, 0.0f, 0.0f};
                b.AddQuad(c - across - up, c + across - up, c + across + up, c - across + up, {0.0f, 0.0f, face});
            }
        }
    }
}

// Walls and a pitched roof running along Z.
void House(MeshBuilder& b, glm::vec3 at, glm::vec3 size, glm::vec3 wall, glm::vec3 roof) {
    b.SetColor(wall);
    b.AddBox({at.x, at.y + size.y * 0.5f, at.z}, size);
    b.SetColor(roof);
    // The roof's height follows the width: 8 m across gives 3.04 m. Its centre lies half of that
    // above the wall tops, so it rests on them, and the extra 0.7 m makes eaves of 0.35 m on each
    // side.
    const float rh = size.x * 0.38f;
    b.AddTaperedBox({at.x, at.y + size.y + rh * 0.5f, at.z}, {size.x + 0.7f, rh, size.z + 0.7f}, 0.25f);
    // One row for each full 3 m of wall: 5 m walls get a single row at 2.75 m, 7 m walls get two,
    // and walls under 3 m none. The gable ends along Z are left bare for callers to dress.
    Windows(b, {at.x, 0.0f, at.z}, size, 0, 1.0f, at.y + size.y * 0.55f, std::floor(size.y / 3.0f), 3.0f, palette::kGlass);
    Windows(b, {at.x, 0.0f, at.z}, size, 0, -1.0f, at.y + size.y * 0.55f, std::floor(size.y / 3.0f), 3.0f, palette::kGlass);
}

// Draws one figure centred on c, in the builder's current colour. Each bit of the mask switches
// one bar, and an upright is half the height, so a full side takes an upper and a lower one. h
// runs between the centres of the top and bottom bars, so the figure stands h + t tall: 0.32 +
// 0.045 = 0.365 m on a speed sign.
void Digit(MeshBuilder& b, int digit, glm::vec3 c, float w, float h, float t) {
    // Segments a..g of a seven-segment figure.
    static const int masks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Clamped because a digit outside 0 to 9 would read past the table.
    const int m = masks[std::clamp(digit, 0, 9)];
    const float hw = w * 0.5f, hh = h * 0.5f;
    auto horizontal = [&](float y) { b.AddBox({c.x, c.y + y, c.z}, {w, t, 0.02f}); };
    auto vertical = [&](float x, float y) { b.AddBox({c.x + x, c.y + y, c.z}, {t, hh, 0.02f}); };
    if (m & 0x01) horizontal(hh);
    if (m & 0x02) vertical(hw, hh * 0.5f);
    if (m & 0x04) vertical(hw, -hh * 0.5f);
    if (m & 0x08) horizontal(-hh);
    if (m & 0x10) vertical(-hw, -hh * 0.5f);
    if (m & 0x20) vertical(-hw, hh * 0.5f);
    if (m & 0x40) horizontal(0.0f);
}

// `top` is measured from the rail tops, and the foot goes 0.1 m into the ground so that no gap
// shows. A top of 2.1 gives a bottom of -0.73, a length of 2.83 and a centre at 0.685. The post's
// grey stays the current colour, so callers set their own afterwards.
void PostTo(MeshBuilder& b, float top, float radius = 0.05f) {
    b.SetColor(glm::vec3(0.55f, 0.56f, 0.58f));
    const float bottom = kGround - 0.1f;
    b.AddCylinder({0.0f, (top + bottom) * 0.5f, 0.0f}, {0, 1, 0}, radius, top - bottom, 8, true);
}

}  // namespace

// Body and windows are cached as a pair because `lit` is filled only while the body is really
// being built. On a second call Cached() would return the body without running its lambda, and
// `lit` would stay empty.
SceneryShapes::LitBuilding SceneryShapes::NightBuilding(const std::string& kind, int variant) {
    static std::map<std::string, LitBuilding> cache;
    const std::string key = kind + "." + std::to_string(((variant % 4) + 4) % 4);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    MeshBuilder lit;
    // Windows() and the key in Building() both look at this pointer. It is set for this one call
    // and cleared before `lit` goes out of scope.
    g_litWindows = &lit;
    g_windowCount = 0;
    LitBuilding out;
    out.body = Building(kind, variant);
    g_litWindows = nullptr;
    // Kinds without panes, such as the warehouse, tower and windmill, leave `windows` unset, so a
    // caller has to test it before use.
    if (lit.vertexCount() > 0) out.windows = lit.Build("lit windows." + key);
    cache[key] = out;
    return out;
}

// The variant wraps to 0..3 and changes only the colour of a house or a building; the other kinds
// build the same shape whatever its value.
std::shared_ptr<Mesh> SceneryShapes::Building(const std::string& kind, int variant) {
    const int v = ((variant % 4) + 4) % 4;
    // The suffix keeps the two bodies apart: the night one lacks its lit panes and would show bare
    // wall there if it were reused by day.
    const std::string key = "building." + kind + "." + std::to_string(v) + (g_litWindows ? ".night" : "");
    const std::vector<glm::vec3> walls{palette::kLiveryCream, {0.86f, 0.78f, 0.62f}, palette::kBrick, {0.78f, 0.80f, 0.76f}};
    if (kind == "house") {
        return Cached(key, [&](MeshBuilder& b) {
            House(b, {0, 0, 0}, {8.0f, 5.0f, 10.0f}, Pick(walls, v), palette::kRoofTile);
            b.SetColor(palette::kWood);
            // The wall's face is at x = 4, so the door stands 0.1 m out from it. It spans z from
            // 0.95 to 2.05, between the panes centred at 0 and 3.33.
            b.AddBox({4.05f, 1.1f, 1.5f}, {0.1f, 2.2f, 1.1f});  // the door, facing +X
            b.SetColor(palette::kBrick * 0.8f);
            // The chimney runs from 6.3 to 8.1: its foot is hidden in the roof and its top just
            // clears the ridge at 5 + 3.04 = 8.04.
            b.AddBox({0.0f, 7.2f, -3.0f}, {0.7f, 1.8f, 0.7f});
        });
    }
    if (kind == "building") {
        return Cached(key, [&](MeshBuilder& b) {
            const glm::vec3 size{12.0f, 15.0f, 14.0f};
            // Three colours for four variants, so variant 3 comes round to the first again.
            b.SetColor(Pick({palette::kConcrete, {0.80f, 0.74f, 0.66f}, {0.70f, 0.62f, 0.58f}}, v));
            b.AddBox({0, size.y * 0.5f, 0}, size);
            b.SetColor(palette::kConcreteDark);
            b.AddBox({0, size.y + 0.3f, 0}, {size.x + 0.4f, 0.6f, size.z + 0.4f});
            for (float f : {1.0f, -1.0f}) {
                // The 14 m sides take 5 windows a row and the 12 m sides 4, which makes 90 panes
                // over the four faces. The top row is centred at 14.2 and its panes end at 14.85,
                // just under the top of the 15 m wall.
                Windows(b, {0, 0, 0}, size, 0, f, 2.2f, 5, 2.6f, palette::kGlass);
                Windows(b, {0, 0, 0}, size, 2, f, 2.2f, 5, 2.6f, palette::kGlass);
            }
        });
    }
    if (kind == "church") {
        return Cached(key, [&](MeshBuilder& b) {
            House(b, {0, 0, 2.0f}, {8.0f, 7.0f, 16.0f}, glm::vec3(0.85f, 0.83f, 0.78f), palette::kRoofGrey * 0.8f);
            b.SetColor(glm::vec3(0.85f, 0.83f, 0.78f));
            // The nave covers z from -6 to 10 and the tower -9.5 to -5.5, so they overlap by half
            // a metre and no gap opens between them.
            b.AddBox({0, 8.0f, -7.5f}, {4.0f, 16.0f, 4.0f});
            b.SetColor(palette::kRoofGrey * 0.7f);
            b.AddCone({0, 16.0f, -7.5f}, {0, 1, 0}, 2.9f, 8.0f, 4);
            b.SetColor(palette::kGlass);
            b.AddBox({0, 12.5f, -9.55f}, {1.0f, 1.8f, 0.1f});
        });
    }
    if (kind == "barn") {
        return Cached(key, [&](MeshBuilder& b) {
            House(b, {0, 0, 0}, {10.0f, 5.5f, 14.0f}, glm::vec3(0.64f, 0.20f, 0.16f), glm::vec3(0.25f, 0.24f, 0.24f));
            b.SetColor(palette::kLiveryCream);
            b.AddBox({0, 2.0f, 7.05f}, {4.0f, 4.0f, 0.1f});
            b.SetColor(glm::vec3(0.55f, 0.17f, 0.13f));
            // Smaller than the cream panel and 0.05 m further out, so the cream shows as a frame
            // 0.2 m wide around the door.
            b.AddBox({0, 2.0f, 7.1f}, {3.6f, 3.6f, 0.1f});
        });
    }
    if (kind == "warehouse") {
        return Cached(key, [&](MeshBuilder& b) {
            const glm::vec3 size{20.0f, 8.0f, 40.0f};
            b.SetColor(glm::vec3(0.55f, 0.60f, 0.64f));
            b.AddBox({0, size.y * 0.5f, 0}, size);
            b.SetColor(glm::vec3(0.42f, 0.45f, 0.48f));
            b.AddTaperedBox({0, size.y + 0.8f, 0}, {size.x + 0.5f, 1.6f, size.z + 0.5f}, size.x * 0.6f);
            b.SetColor(glm::vec3(0.32f, 0.34f, 0.36f));
            for (float z : {-12.0f, 0.0f, 12.0f}) b.AddBox({10.05f, 2.5f, z}, {0.1f, 5.0f, 6.0f});
        });
    }
    if (kind == "farm") {
        return Cached(key, [&](MeshBuilder& b) {
            House(b, {-6.0f, 0, 0}, {7.0f, 4.5f, 9.0f}, palette::kLiveryCream, palette::kRoofTile);
            // Both houses go into one mesh. At night the pane count runs on from the first to the
            // second, so their lit windows do not repeat each other.
            House(b, {6.0f, 0, 2.0f}, {8.0f, 4.5f, 11.0f}, glm::vec3(0.64f, 0.20f, 0.16f), glm::vec3(0.25f, 0.24f, 0.24f));
            b.SetColor(glm::vec3(0.75f, 0.76f, 0.78f));
            b.AddCylinder({13.0f, 5.0f, -5.0f}, {0, 1, 0}, 1.8f, 10.0f, 12, true);
            b.SetColor(palette::kRoofGrey);
            b.AddCone({13.0f, 10.0f, -5.0f}, {0, 1, 0}, 1.9f, 1.4f, 12);
        });
    }
    if (kind == "tower") {
        return Cached(key, [&](MeshBuilder& b) {
            b.SetColor(palette::kSteelBlue);
            for (float x : {-1.6f, 1.6f})
                for (float z : {-1.6f, 1.6f}) b.AddBox({x, 5.0f, z}, {0.3f, 10.0f, 0.3f});
            b.SetColor(glm::vec3(0.62f, 0.66f, 0.70f));
            // The legs end at y = 10, where the tank begins; it is centred at 12 and 4 m tall, so
            // the roof cone starts at 14.
            b.AddCylinder({0, 12.0f, 0}, {0, 1, 0}, 2.8f, 4.0f, 14, true);
            b.SetColor(palette::kRoofGrey);
            b.AddCone({0, 14.0f, 0}, {0, 1, 0}, 3.0f, 1.6f, 14);
        });
    }
    if (kind == "windmill") {
        return Cached(key, [&](MeshBuilder& b) {
            b.SetColor(palette::kLiveryCream);
            b.AddCylinder({0, 5.0f, 0}, {0, 1, 0}, 2.6f, 10.0f, 10, true);
            b.SetColor(palette::kRoofTile);
            b.AddCone({0, 10.0f, 0}, {0, 1, 0}, 2.9f, 3.0f, 10);
            b.SetColor(palette::kWood);
            b.AddCylinder({0, 10.0f, -2.9f}, {0, 0, 1}, 0.35f, 0.8f, 8, true);
            for (int k = 0; k < 4; ++k) {
                // Quarter turns, with 0.3 rad added so that the sails do not stand as an upright
                // cross.
                const float a = static_cast<float>(k) * kPi / 2.0f + 0.3f;
                // The translation is outermost, so each sail turns about the hub at y = 10 and not
                // about the mill's foot. The sails reach 8 m from there and the lowest stays more
                // than 2 m off the ground. Each push needs its pop, or the next sail would inherit
                // this turn.
                b.PushTransform(glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 10.0f, -3.3f}), a, glm::vec3(0, 0, 1)));
                b.SetColor(palette::kWood);
                b.AddBox({0.0f, 4.0f, 0.0f}, {0.25f, 8.0f, 0.15f});
                b.SetColor(glm::vec3(0.92f, 0.90f, 0.86f));
                b.AddBox({0.6f, 4.8f, 0.05f}, {1.0f, 6.0f, 0.05f});
                b.PopTransform();
            }
        });
    }
    // An unknown kind gives no mesh, and NightBuilding() passes that on as an empty body.
    return nullptr;
}

std::shared_ptr<Mesh> SceneryShapes::Rock() {
    return Cached("rock", [](MeshBuilder& b) {
        b.SetColor(glm::vec3(0.52f, 0.50f, 0.47f));
        // The scale acts on the sphere's centre as well as its radius: the centre comes to 0.3 *
        // 0.8 = 0.24 and the half height to 0.96, so the rock spans -0.72 to 1.2 and sits partly
        // in the ground.
        b.PushTransform(glm::scale(glm::mat4(1.0f), {1.4f, 0.8f, 1.1f}));
        b.AddSphere({0, 0.3f, 0}, 1.2f, 4, 7);
        b.PopTransform();
        b.SetColor(glm::vec3(0.46f, 0.44f, 0.42f));
        b.AddSphere({1.2f, 0.1f, 0.4f}, 0.7f, 3, 6);
    });
}

std::shared_ptr<Mesh> SceneryShapes::Hill() {
    return Cached("hill", [](MeshBuilder& b) {
        b.SetColor(palette::kGrassDark);
        // Only the cap of a sunken sphere shows. After scaling, its centre is at -1.35 and its
        // half height is 4.5, so the hill rises 3.15 m and is about 9.5 m in radius along X where
        // it meets y = 0.
        b.PushTransform(glm::scale(glm::mat4(1.0f), {1.0f, 0.45f, 1.2f}));
        b.AddSphere({0, -3.0f, 0}, 10.0f, 6, 14);
        b.PopTransform();
    });
}

std::shared_ptr<Mesh> SceneryShapes::Lake() {
    return Cached("lake", [](MeshBuilder& b) {
        b.SetColor(glm::vec3(0.62f, 0.58f, 0.44f));
        b.AddCylinder({0, 0.0f, 0}, {0, 1, 0}, 13.0f, 0.12f, 24, true);
        b.SetColor(glm::vec3(0.24f, 0.45f, 0.62f));
        // Raised 0.05 m above the shore disc, which keeps the two tops from flickering; the
        // smaller radius leaves a rim of shore 1 m wide.
        b.AddCylinder({0, 0.05f, 0}, {0, 1, 0}, 12.0f, 0.12f, 24, true);
    });
}

std::shared_ptr<Mesh> SceneryShapes::Field(int variant) {
    const int v = ((variant % 3) + 3) % 3;
    return Cached("field." + std::to_string(v), [v](MeshBuilder& b) {
        const glm::vec3 crops[3] = {{0.78f, 0.68f, 0.30f}, {0.50f, 0.62f, 0.26f}, {0.58f, 0.45f, 0.30f}};
        // Sixteen strips of 4 m lie edge to edge from x = -30 to 34, every second one darker to
        // look like rows of crop.
        for (int i = 0; i < 16; ++i) {
            b.SetColor(crops[v] * (i % 2 == 0 ? 1.0f : 0.86f));
            b.AddBox({-30.0f + 4.0f * static_cast<float>(i) + 2.0f, 0.08f, 0.0f}, {4.0f, 0.16f, 80.0f});
        }
    });
}

std::shared_ptr<Mesh> SceneryShapes::Pole() {
    return Cached("pole", [](MeshBuilder& b) {
        b.SetColor(palette::kWood * 0.85f);
        b.AddCylinder({0, 3.7f, 0}, {0, 1, 0}, 0.12f, 8.6f, 7, true);
        b.AddBox({0, 7.6f, 0}, {1.8f, 0.12f, 0.12f});
        b.SetColor(glm::vec3(0.85f, 0.86f, 0.88f));
        // The insulators are centred 0.18 m above the middle of the crossarm, so their lower ends
        // rest on its top at 7.66.
        for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) b.AddCylinder({x, 7.78f, 0}, {0, 1, 0}, 0.05f, 0.24f, 6, true);
    });
}

std::shared_ptr<Mesh> SceneryShapes::Fence() {
    return Cached("fence", [](MeshBuilder& b) {
        b.SetColor(glm::vec3(0.86f, 0.84f, 0.78f));
        for (float z : {-3.0f, 0.0f}) b.AddBox({0, kGround + 0.55f, z}, {0.12f, 1.3f, 0.12f});
        // The rails run from z = -4.5 to 1.5, which is 1.5 m past either post. Copies set 6 m
        // apart therefore meet end to end, with a post every 3 m.
        for (float y : {0.45f, 0.95f}) b.AddBox({0, kGround + y, -1.5f}, {0.06f, 0.1f, 6.0f});
    });
}

std::shared_ptr<Mesh> SceneryShapes::Bush() {
    return Cached("bush", [](MeshBuilder& b) {
        b.SetColor(palette::kFoliage);
        b.AddSphere({0, 0.5f, 0}, 1.1f, 4, 7);
        b.SetColor(palette::kFoliageLight);
        b.AddSphere({0.6f, 0.7f, 0.3f}, 0.7f, 3, 6);
    });
}

std::shared_ptr<Mesh> SceneryShapes::LightSignalMast() {
    return Cached("signal.light", [](MeshBuilder& b) {
        PostTo(b, 3.4f, 0.09f);
        b.SetColor(glm::vec3(0.35f, 0.36f, 0.38f));
        b.AddBox({0, kGround + 0.15f, 0}, {0.9f, 0.3f, 0.9f});
        b.SetColor(glm::vec3(0.10f, 0.10f, 0.11f));
        // The head starts at 3.375, just below the post's top at 3.4, so the two join without a
        // gap.
        b.AddBox({0, 4.1f, 0}, {0.55f, 1.45f, 0.35f});
        // Hoods over the lenses, and the dark glass of the unlit ones.
        for (float y : {4.4f, 3.8f}) {
            b.AddBox({0, y + 0.2f, -0.3f}, {0.42f, 0.05f, 0.28f});
            b.SetColor(glm::vec3(0.14f, 0.14f, 0.15f));
            b.AddCylinder({0, y, -0.19f}, {0, 0, 1}, 0.15f, 0.04f, 12, true);
            // Back to black for the next hood, which would otherwise come out in the glass's grey.
            b.SetColor(glm::vec3(0.10f, 0.10f, 0.11f));
        }
        b.SetColor(glm::vec3(0.95f, 0.95f, 0.95f));
        b.AddBox({0, 3.15f, -0.05f}, {0.5f, 0.25f, 0.05f});
    });
}

std::shared_ptr<Mesh> SceneryShapes::SemaphoreMast() {
    return Cached("signal.semaphore", [](MeshBuilder& b) {
        b.SetColor(glm::vec3(0.25f, 0.26f, 0.27f));
        const float bottom = kGround - 0.1f;
        // Centre and height both come from the two ends, -0.73 and 5.2, so moving either end keeps
        // the mast whole.
        b.AddBox({0, (5.2f + bottom) * 0.5f, 0}, {0.22f, 5.2f - bottom, 0.22f});
        b.SetColor(glm::vec3(0.9f, 0.9f, 0.9f));
        b.AddSphere({0, 5.3f, 0}, 0.14f, 3, 6);
        b.SetColor(glm::vec3(0.10f, 0.10f, 0.11f));
        for (float y : {4.4f, 3.8f}) b.AddCylinder({0.2f, y, -0.12f}, {0, 0, 1}, 0.13f, 0.1f, 10, true);
    });
}

std::shared_ptr<Mesh> SceneryShapes::SemaphoreArm() {
    return Cached("signal.arm", [](MeshBuilder& b) {
        // The blade reaches out from its pivot; the signal turns it to show its aspect.
        b.SetColor(palette::kLampRed);
        // The origin is the pivot, so turning the object swings the blade about it. The blade runs
        // from x = 0.1 to 1.6; moving it off the origin would make the arm swing wide of its mast.
        b.AddBox({0.85f, 0.0f, -0.15f}, {1.5f, 0.22f, 0.05f});
        b.SetColor(glm::vec3(0.96f, 0.96f, 0.96f));
        b.AddBox({1.3f, 0.0f, -0.18f}, {0.16f, 0.24f, 0.02f});
        b.SetColor(glm::vec3(0.2f, 0.2f, 0.2f));
        b.AddCylinder({0, 0, -0.1f}, {0, 0, 1}, 0.08f, 0.12f, 8, true);
    });
}

std::shared_ptr<Mesh> SceneryShapes::Lens(int aspect) {
    return Cached("lens." + std::to_string(aspect), [aspect](MeshBuilder& b) {
        b.SetColor(aspect == 0 ? glm::vec3(1.0f, 0.18f, 0.12f) : glm::vec3(0.25f, 1.0f, 0.45f));
        // Shares the mast's depth along Z: its front at -0.23 lies ahead of the dark glass, which
        // ends at -0.21. Set at a lens's height on the mast, it covers the glass.
        b.AddCylinder({0, 0, -0.21f}, {0, 0, 1}, 0.14f, 0.04f, 12, true);
    });
}

std::shared_ptr<Mesh> SceneryShapes::Halo(int aspect) {
    return Cached("halo." + std::to_string(aspect), [aspect](MeshBuilder& b) {
        const glm::vec3 c = aspect == 0 ? glm::vec3(0.9f, 0.15f, 0.08f) : glm::vec3(0.15f, 0.85f, 0.35f);
        b.SetColor(glm::vec4(c * 0.55f, 1.0f));
        // The small bright disc lies 0.01 m in front of the wide dim one, so both rings show. The
        // fading is done in the colours, with alpha left at 1.
        b.AddCylinder({0, 0, -0.26f}, {0, 0, 1}, 0.4f, 0.01f, 16, true);
        b.SetColor(glm::vec4(c * 0.35f, 1.0f));
        b.AddCylinder({0, 0, -0.25f}, {0, 0, 1}, 0.7f, 0.01f, 16, true);
    });
}

std::shared_ptr<Mesh> SceneryShapes::SpeedSign(int limit) {
    return Cached("sign.speed." + std::to_string(limit), [limit](MeshBuilder& b) {
        PostTo(b, 2.1f);
        b.SetColor(palette::kLampRed);
        b.AddCylinder({0, 2.1f, 0}, {0, 0, 1}, 0.45f, 0.05f, 24, true);
        b.SetColor(glm::vec3(0.97f, 0.97f, 0.95f));
        // Layers step towards -Z, the side that is read: the red disc ends at -0.025, this white
        // one at -0.045 and the figures at -0.065. The red left uncovered is the sign's rim.
        b.AddCylinder({0, 2.1f, -0.03f}, {0, 0, 1}, 0.36f, 0.03f, 24, true);
        b.SetColor(glm::vec3(0.08f, 0.08f, 0.09f));
        // Clamping leaves one to three characters and no minus sign, so each one less '0' is a
        // digit from 0 to 9.
        const std::string digits = std::to_string(std::clamp(limit, 0, 999));
        // Three figures are made narrower to stay within the white disc. For 120 the gap is 0.13 *
        // 1.45 = 0.1885, so the figures are centred at -0.1885, 0 and 0.1885.
        const float w = digits.size() > 2 ? 0.13f : 0.17f, gap = w * 1.45f;
        const float start = -gap * static_cast<float>(digits.size() - 1) * 0.5f;
        for (std::size_t i = 0; i < digits.size(); ++i)
            Digit(b, digits[i] - '0', {start + gap * static_cast<float>(i), 2.1f, -0.055f}, w, 0.32f, 0.045f);
    });
}

std::shared_ptr<Mesh> SceneryShapes::HornSign() {
    return Cached("sign.horn", [](MeshBuilder& b) {
        PostTo(b, 2.1f);
        b.SetColor(palette::kPlatformEdge);
        b.PushTransform(glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 2.1f, 0.0f}), kPi / 4.0f, glm::vec3(0, 0, 1)));
        b.AddBox({0, 0, -0.03f}, {0.6f, 0.6f, 0.04f});
        b.SetColor(glm::vec3(0.08f, 0.08f, 0.09f));
        // Wider than the yellow board but set behind its front, so only a black rim of 0.03 m
        // shows.
        b.AddBox({0, 0, -0.02f}, {0.66f, 0.66f, 0.02f});
        b.PopTransform();
        // A black "W" for whistle.
        b.SetColor(glm::vec3(0.08f, 0.08f, 0.09f));
        const float xs[4] = {-0.14f, -0.05f, 0.05f, 0.14f};
        // The strokes lean left and right by turns. Each covers about 0.3 * sin(0.3) = 0.089 m
        // sideways, close to the spacing between them, so their ends meet to form the letter.
        for (int i = 0; i < 4; ++i) {
            b.PushTransform(glm::rotate(glm::translate(glm::mat4(1.0f), {xs[i] * 0.9f, 2.1f, -0.06f}),
                                        (i % 2 == 0 ? 1.0f : -1.0f) * 0.3f, glm::vec3(0, 0, 1)));
            b.AddBox({0, 0, 0}, {0.045f, 0.3f, 0.02f});
            b.PopTransform();
        }
    });
}

std::shared_ptr<Mesh> SceneryShapes::Arrow(int direction) {
    return Cached("sign.arrow." + std::to_string(direction), [direction](MeshBuilder& b) {
        b.SetColor(palette::kPlatformEdge);
        b.AddBox({0, 0, 0}, {0.6f, 0.6f, 0.05f});
        b.SetColor(glm::vec3(0.08f, 0.08f, 0.09f));
        // 0 points up, 1 towards -X and other values towards +X. The return below leaves only the
        // lambda; the mesh is still built and cached.
        if (direction == 0) {
            b.AddBox({0, -0.02f, -0.035f}, {0.1f, 0.36f, 0.02f});
            b.AddPolygon({{-0.16f, 0.12f, -0.04f}, {0.16f, 0.12f, -0.04f}, {0.0f, 0.25f, -0.04f}}, {0, 0, -1});
            return;
        }
        // Mirrors shaft and head together. With s = 1 the shaft runs from -0.2 to 0.1 and the head
        // goes on from there to 0.26.
        const float s = direction == 1 ? -1.0f : 1.0f;
        b.AddBox({-s * 0.05f, 0, -0.035f}, {0.3f, 0.1f, 0.02f});
        b.AddPolygon({{s * 0.1f, -0.17f, -0.04f}, {s * 0.26f, 0.0f, -0.04f}, {s * 0.1f, 0.17f, -0.04f}}, {0, 0, -1});
    });
}

std::shared_ptr<Mesh> SceneryShapes::SignPost(float height) {
    // The key counts whole tenths of a metre, so 2.25 is filed as 22 and shares its mesh with
    // other heights that cut down to the same figure.
    return Cached("sign.post." + std::to_string(static_cast<int>(height * 10.0f)), [height](MeshBuilder& b) { PostTo(b, height); });
}

std::shared_ptr<Mesh> SceneryShapes::StopMarker() {
    return Cached("marker.stop", [](MeshBuilder& b) {
        // A board on a post beside the line, where the cab should come to rest, and a bright
        // bar across the sleepers.
        b.SetColor(glm::vec3(0.97f, 0.97f, 0.95f));
        b.AddBox({0, -0.16f, 0}, {2.2f, 0.02f, 0.35f});
        b.SetColor(palette::kPlatformEdge);
        // The yellow patches lie 0.01 m higher than the white bar and are slightly deeper, so they
        // cover it without flicker. At -0.14 their tops still stay below the rail tops.
        for (float x : {-0.8f, 0.0f, 0.8f}) b.AddBox({x, -0.15f, 0}, {0.35f, 0.02f, 0.36f});
        // PostTo() builds at x = 0, so the shift is what brings post and board to the side of the
        // track.
        b.PushTransform(glm::translate(glm::mat4(1.0f), {-2.4f, 0.0f, 0.0f}));
        PostTo(b, 2.2f);
        b.SetColor(glm::vec3(0.97f, 0.97f, 0.95f));
        b.AddBox({0, 2.35f, -0.03f}, {0.5f, 0.7f, 0.04f});
        b.SetColor(palette::kLampRed);
        b.AddBox({0, 2.35f, -0.06f}, {0.3f, 0.08f, 0.02f});
        b.PopTransform();
    });
}

std::shared_ptr<Mesh> SceneryShapes::BufferStop() {
    return Cached("blocker", [](MeshBuilder& b) {
        b.SetColor(glm::vec3(0.25f, 0.26f, 0.28f));
        for (float x : {-0.75f, 0.75f}) b.AddBox({x, kGround + 0.7f, 0.2f}, {0.25f, 1.4f, 0.9f});
        for (int i = 0; i < 6; ++i) {
            b.SetColor(i % 2 == 0 ? palette::kLampRed : glm::vec3(0.96f, 0.96f, 0.95f));
            // Six blocks of half a metre, red and white by turns, fill the beam from x = -1.5 to
            // 1.5.
            b.AddBox({-1.5f + 0.5f * static_cast<float>(i) + 0.25f, 0.55f, -0.2f}, {0.5f, 0.45f, 0.25f});
        }
        b.SetColor(palette::kLampRed);
        b.AddBox({0, 1.05f, -0.2f}, {0.3f, 0.3f, 0.1f});
    });
}

std::shared_ptr<Mesh> SceneryShapes::Road(float length, float trackAt) {
    // Keyed by whole metres, so two roads whose lengths and track positions differ only after the
    // point share the mesh built first.
    const std::string key = "road." + std::to_string(static_cast<int>(length)) + "." + std::to_string(static_cast<int>(trackAt));
    return Cached(key, [length, trackAt](MeshBuilder& b) {
        // The road is left open for 3.4 m about the track; the boards added at the end fill
        // exactly that stretch.
        const float gap0 = trackAt - 1.7f, gap1 = trackAt + 1.7f;
        auto slab = [&](float z0, float z1) {
            // A track within 1.7 m of either end leaves no road on that side, and a box of no
            // length or a negative one must not be added.
            if (z1 <= z0) return;
            b.SetColor(glm::vec3(0.30f, 0.30f, 0.32f));
            // The top lies 0.03 m below the rail tops and the slab is 3 m deep, so its sides reach
            // well under the ground beside the line.
            b.AddBox({0, -1.5f - 0.03f, (z0 + z1) * 0.5f}, {7.0f, 3.0f, z1 - z0});
            b.SetColor(glm::vec3(0.55f, 0.52f, 0.46f));
            for (float x : {-3.9f, 3.9f}) b.AddBox({x, -1.6f, (z0 + z1) * 0.5f}, {0.8f, 3.0f, z1 - z0});
            // Dashes down the middle.
            b.SetColor(glm::vec3(0.92f, 0.92f, 0.90f));
            // A dash of 2 m every 6 m, beginning 1 m in and drawn only if it ends before the slab
            // does: a slab from 0 to 10 gets dashes at 1 to 3 and 7 to 9.
            for (float z = z0 + 1.0f; z + 2.0f < z1; z += 6.0f) b.AddBox({0, -0.025f, z + 1.0f}, {0.15f, 0.02f, 2.0f});
        };
        slab(0.0f, gap0);
        slab(gap1, length);
        // Boards between and beside the rails, a little below their tops.
        b.SetColor(palette::kWood * 0.8f);
        // The middle board ends 0.65 m from the centre and the outer ones begin at 1.65, which
        // leaves a channel on each side for the rail and the wheels.
        for (float x : {-2.6f, 0.0f, 2.6f}) b.AddBox({x, -0.05f - 0.3f, trackAt}, {x == 0.0f ? 1.3f : 1.9f, 0.6f, 3.4f});
    });
}

std::shared_ptr<Mesh> SceneryShapes::GateArm() {
    return Cached("gate.arm", [](MeshBuilder& b) {
        for (int i = 0; i < 6; ++i) {
            b.SetColor(i % 2 == 0 ? palette::kLampRed : glm::vec3(0.96f, 0.96f, 0.95f));
            // The arm reaches from the pivot at the origin to z = 6, while the weight below stays
            // behind it, so a turn about the origin raises one and lowers the other.
            b.AddBox({0, 0, 0.5f + static_cast<float>(i)}, {0.14f, 0.14f, 1.0f});
        }
        b.SetColor(glm::vec3(0.2f, 0.2f, 0.22f));
        b.AddBox({0, 0, -0.5f}, {0.3f, 0.3f, 0.8f});
    });
}

std::shared_ptr<Mesh> SceneryShapes::GatePost() {
    return Cached("gate.post", [](MeshBuilder& b) {
        b.SetColor(glm::vec3(0.92f, 0.92f, 0.90f));
        // Runs from the ground at -0.63 up to 1.0, hence a height of 1.63 centred at 0.185.
        b.AddBox({0, (1.0f + kGround) * 0.5f, 0}, {0.3f, 1.0f - kGround, 0.3f});
        b.SetColor(glm::vec3(0.1f, 0.1f, 0.1f));
        b.AddBox({0, 1.9f, 0}, {0.9f, 0.35f, 0.12f});
        // The lenses dark: the lamps that blink are objects of their own in front of them.
        b.SetColor(palette::kLampRed * 0.25f);
        for (float x : {-0.3f, 0.3f}) b.AddCylinder({x, 1.9f, -0.07f}, {0, 0, 1}, 0.12f, 0.04f, 10, true);
        b.SetColor(glm::vec3(0.92f, 0.92f, 0.90f));
        b.AddBox({0, 1.55f, 0}, {0.1f, 0.5f, 0.1f});
    });
}

std::shared_ptr<Mesh> SceneryShapes::Boulder(int style) {
    const int v = ((style % 3) + 3) % 3;
    // Style 0 is the plain rock, passed on so that both methods hand out the same mesh.
    if (v == 0) return Rock();
    return Cached("boulder." + std::to_string(v), [v](MeshBuilder& b) {
        const glm::vec3 body = v == 1 ? palette::kSandstone : glm::vec3(0.50f, 0.50f, 0.52f);
        b.SetColor(body);
        b.PushTransform(glm::scale(glm::mat4(1.0f), {1.4f, 0.8f, 1.1f}));
        b.AddSphere({0, 0.3f, 0}, 1.2f, 4, 7);
        b.PopTransform();
        b.SetColor(body * 0.88f);
        b.AddSphere({1.2f, 0.1f, 0.4f}, 0.7f, 3, 6);
        if (v == 2) {
            // Snow lying on top.
            b.SetColor(palette::kSnow);
            b.PushTransform(glm::scale(glm::mat4(1.0f), {1.25f, 0.35f, 0.95f}));
            b.AddSphere({0, 2.35f, 0}, 1.0f, 3, 7);
            b.PopTransform();
        }
    });
}

std::shared_ptr<Mesh> SceneryShapes::DryBush() {
    return Cached("bush.dry", [](MeshBuilder& b) {
        b.SetColor(palette::kDryBush);
        b.PushTransform(glm::scale(glm::mat4(1.0f), {1.0f, 0.6f, 1.0f}));
        b.AddSphere({0, 0.6f, 0}, 0.9f, 3, 6);
        b.PopTransform();
        b.SetColor(palette::kDryBush * 0.8f);
        b.AddSphere({0.5f, 0.35f, 0.3f}, 0.5f, 3, 5);
    });
}

std::shared_ptr<Mesh> SceneryShapes::Mesa(int variant) {
    const int v = ((variant % 3) + 3) % 3;
    return Cached("mesa." + std::to_string(v), [v](MeshBuilder& b) {
        // Layered sandstone: a broad foot, a steep body and a flat cap.
        const float r = 14.0f + 5.0f * static_cast<float>(v), h = 16.0f + 6.0f * static_cast<float>(v);
        b.SetColor(palette::kSandstone * 1.08f);
        // Width and height grow with the variant (radius 14, 19 and 24; height 16, 22 and 28) and
        // the plan goes from a flattened 0.7 to fully round.
        b.PushTransform(glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, 0.7f + 0.15f * static_cast<float>(v)}));
        // The three layers overlap so that no gap shows between them. For variant 0 the foot spans
        // -2 to 4.8, the body 4 to 13.6 and the cap 12.8 to 16; the 2 m below ground keep the foot
        // closed on uneven land.
        b.AddCylinder({0, h * 0.15f - 1.0f, 0}, {0, 1, 0}, r * 1.25f, h * 0.3f + 2.0f, 8, true);
        b.SetColor(palette::kSandstone);
        b.AddCylinder({0, h * 0.55f, 0}, {0, 1, 0}, r, h * 0.6f, 8, true);
        b.SetColor(palette::kSandstone * 0.85f);
        b.AddCylinder({0, h * 0.9f, 0}, {0, 1, 0}, r * 0.92f, h * 0.2f, 8, true);
        b.PopTransform();
    });
}

std::shared_ptr<Mesh> SceneryShapes::Bridge() {
    return Cached("bridge", [](MeshBuilder& b) {
        // A stone road bridge over a stream: the stream runs along Z under it, the road along X.
        b.SetColor(palette::kRiver);
        b.AddBox({0, 0.06f, 0}, {5.0f, 0.04f, 36.0f});
        b.SetColor(palette::kSand * 0.85f);
        for (float x : {-3.1f, 3.1f}) b.AddBox({x, 0.05f, 0}, {1.4f, 0.06f, 36.0f});
        b.SetColor(palette::kStone);
        // Abutments on either bank and the deck between them.
        for (float x : {-6.0f, 6.0f}) b.AddBox({x, 0.9f, 0}, {5.0f, 2.2f, 6.0f});
        // Rests on the abutments, whose tops are at 2.0, and spans the 7 m opening between them.
        b.AddBox({0, 2.25f, 0}, {17.0f, 0.5f, 6.0f});
        b.SetColor(palette::kStone * 0.85f);
        for (float z : {-2.8f, 2.8f}) b.AddBox({0, 2.85f, z}, {17.0f, 0.7f, 0.4f});
        b.SetColor(palette::kAsphalt);
        // At 5.2 m wide the asphalt just fits between the parapets, and its top lies 0.04 m above
        // the stone deck.
        b.AddBox({0, 2.52f, 0}, {17.0f, 0.04f, 5.2f});
    });
}

std::shared_ptr<Mesh> SceneryShapes::RailBridge(float length) {
    const std::string key = "bridge.rail." + std::to_string(static_cast<int>(length));
    return Cached(key, [length](MeshBuilder& b) {
        // Under the ballast: a deck from abutment to abutment, low steel girders either side
        // (clear of the train), piers down into the river bed.
        const float deckTop = kGround - 0.25f;
        b.SetColor(palette::kConcreteDark);
        b.AddBox({0, deckTop - 0.5f, length * 0.5f}, {5.4f, 1.0f, length});
        b.SetColor(palette::kConcrete);
        // The abutments fill the first and last 4 m, their tops level with the deck's at -0.88 and
        // their feet 7 m further down.
        for (float z : {2.0f, length - 2.0f}) b.AddBox({0, deckTop - 3.5f, z}, {7.0f, 7.0f, 4.0f});
        b.SetColor(palette::kConcrete * 0.9f);
        // Spans of about 14 m, with piers only where two meet: 42 m gives 3 spans and piers at 14
        // and 28, while 20 m rounds to one span and needs none.
        const int spans = std::max(1, static_cast<int>(std::round(length / 14.0f)));
        for (int i = 1; i < spans; ++i) {
            const float z = length * static_cast<float>(i) / static_cast<float>(spans);
            b.AddBox({0, deckTop - 4.0f, z}, {3.6f, 7.0f, 1.6f});
        }
        b.SetColor(palette::kSteelBlue);
        for (float x : {-2.95f, 2.95f}) {
            // The girders stand just outside the 5.4 m deck, from its top upwards, and stop 2 m
            // short of either end.
            b.AddBox({x, deckTop + 0.9f, length * 0.5f}, {0.35f, 1.8f, length - 4.0f});
            b.AddBox({x, deckTop + 1.85f, length * 0.5f}, {0.6f, 0.12f, length - 4.0f});
            // Stiffening ribs every 3 m; the factor 1.06 moves them outwards on both sides so that
            // they stand proud of the web.
            for (float z = 3.0f; z < length - 2.5f; z += 3.0f) b.AddBox({x * 1.06f, deckTop + 0.9f, z}, {0.12f, 1.7f, 0.25f});
        }
    });
}

std::shared_ptr<Mesh> SceneryShapes::StreetLamp() {
    return Cached("lamp.street", [](MeshBuilder& b) {
        b.SetColor(glm::vec3(0.26f, 0.28f, 0.30f));
        b.AddCylinder({0, 2.9f, 0}, {0, 1, 0}, 0.09f, 6.4f, 7, true);
        b.AddBox({0.0f, 6.0f, -0.7f}, {0.1f, 0.1f, 1.5f});
        b.AddBox({0.0f, 5.95f, -1.4f}, {0.4f, 0.14f, 0.6f});
    });
}

std::shared_ptr<Mesh> SceneryShapes::StreetLampHead() {
    return Cached("lamp.street.head", [](MeshBuilder& b) {
        b.SetColor(palette::kLampWarm);
        // A mesh of its own so that it can have a glowing material. It has the same origin as
        // StreetLamp(), so both take the same position, and it shows 0.05 m below the housing.
        b.AddBox({0.0f, 5.86f, -1.4f}, {0.32f, 0.06f, 0.5f});
    });
}

std::shared_ptr<Mesh> SceneryShapes::Vehicle(const std::string& kind, glm::vec3 size, int variant) {
    const std::vector<glm::vec3> paints{{0.80f, 0.17f, 0.14f}, {0.16f, 0.42f, 0.76f}, {0.95f, 0.95f, 0.93f},
                                        {0.20f, 0.55f, 0.32f}, {0.95f, 0.72f, 0.18f}, {0.25f, 0.26f, 0.28f}};
    const int v = ((variant % 6) + 6) % 6;
    // Of the size only the length is in the key, so vehicles of one kind, variant and length must
    // also agree in width and height.
    const std::string key = "vehicle." + kind + "." + std::to_string(v) + "." + std::to_string(static_cast<int>(size.z * 10));
    return Cached(key, [&](MeshBuilder& b) {
        const glm::vec3 paint = kind == "bus" ? glm::vec3(0.95f, 0.72f, 0.18f) : Pick(paints, v);
        const float w = size.x, h = size.y, l = size.z;
        // How far the body is raised to leave room for the wheels. It goes with the radii in
        // VehicleWheels(), so a change to one calls for a look at the other.
        const float wheel = kind == "tractor" ? 0.55f : (kind == "bus" || kind == "truck") ? 0.5f : 0.34f;
        b.SetColor(paint);
        if (kind == "bus") {
            b.AddBox({0, wheel + (h - wheel) * 0.5f, 0}, {w, h - wheel, l});
            b.SetColor(palette::kGlass);
            // Each pane is 0.04 m thick and starts at the body's side, so only the glass shows
            // there.
            for (float x : {-w * 0.5f - 0.02f, w * 0.5f + 0.02f}) b.AddBox({x, h * 0.68f, 0.3f}, {0.04f, h * 0.3f, l * 0.86f});
            b.AddBox({0, h * 0.65f, l * 0.5f + 0.02f}, {w * 0.9f, h * 0.4f, 0.04f});
        } else if (kind == "truck") {
            b.AddBox({0, wheel + 1.0f, l * 0.38f}, {w, 2.0f, l * 0.24f});
            b.SetColor(palette::kGlass);
            b.AddBox({0, wheel + 1.5f, l * 0.5f + 0.02f}, {w * 0.85f, 0.8f, 0.04f});
            b.SetColor(glm::vec3(0.85f, 0.85f, 0.83f));
            // The load box ends at 0.25 of the length and the cab begins at 0.26, which leaves a
            // narrow gap between them. The box also sits 0.2 m higher than the cab's floor.
            b.AddBox({0, wheel + 0.2f + (h - wheel - 0.2f) * 0.5f, -l * 0.12f}, {w, h - wheel - 0.2f, l * 0.74f});
        } else if (kind == "tractor") {
            b.AddBox({0, 1.0f, l * 0.15f}, {w * 0.6f, 0.9f, l * 0.6f});
            b.SetColor(palette::kGlass);
            b.AddBox({0, 2.0f, -l * 0.2f}, {w * 0.7f, 1.2f, l * 0.35f});
        } else {
            const bool van = kind == "van";
            // Other kinds than those above are built as a van or, failing that, a car. A car's
            // body takes 0.55 of the height and its glass cabin the rest: at 1.5 m the body ends
            // at 0.825.
            const float body = van ? h * 0.92f : h * 0.55f;
            b.AddBox({0, wheel * 0.7f + (body - wheel * 0.7f) * 0.5f, 0}, {w, body - wheel * 0.7f, l});
            if (van) {
                b.SetColor(palette::kGlass);
                b.AddTaperedBox({0, h * 0.72f, l * 0.5f - 0.1f}, {w * 0.9f, h * 0.3f, 0.3f}, w * 0.85f);
                for (float x : {-w * 0.5f - 0.02f, w * 0.5f + 0.02f}) b.AddBox({x, h * 0.72f, l * 0.33f}, {0.04f, h * 0.26f, 0.8f});
            } else {
                b.SetColor(palette::kGlass);
                b.AddTaperedBox({0, body + (h - body) * 0.5f, -l * 0.05f}, {w * 0.88f, h - body, l * 0.52f}, w * 0.7f);
                b.SetColor(paint);
                // A painted panel over the top of the glass, level with the full height, makes the
                // car's roof.
                b.AddBox({0, h - 0.03f, -l * 0.05f}, {w * 0.68f, 0.06f, l * 0.42f});
            }
        }
        // Lamps: warm in front, red behind.
        b.SetColor(palette::kLampWarm);
        // Shows that the front is +Z; VehicleWheels() places the axles by the same rule.
        for (float x : {-w * 0.35f, w * 0.35f}) b.AddBox({x, wheel + 0.35f, l * 0.5f + 0.01f}, {0.3f, 0.15f, 0.04f});
        b.SetColor(palette::kLampRed);
        for (float x : {-w * 0.38f, w * 0.38f}) b.AddBox({x, wheel + 0.4f, -l * 0.5f - 0.01f}, {0.25f, 0.15f, 0.04f});
    });
}

std::vector<SceneryShapes::VehicleWheel> SceneryShapes::VehicleWheels(const std::string& kind, glm::vec3 size) {
    const float w = size.x, l = size.z;
    std::vector<VehicleWheel> out;
    // Adds a pair of wheels with their centres one radius up, so that they touch y = 0 under
    // Vehicle()'s body. An inset of 0.12 with a width of 0.28 puts the outer face 0.02 m outside
    // the body.
    auto axle = [&](float z, float r, float width, float inset) {
        for (float x : {-w * 0.5f + inset, w * 0.5f - inset}) out.push_back({{x, r, z}, r, width});
    };
    if (kind == "tractor") {
        // Big driven wheels behind, small steering wheels in front.
        axle(-l * 0.25f, 0.8f, 0.4f, 0.2f);
        axle(l * 0.35f, 0.45f, 0.3f, 0.2f);
    } else if (kind == "bus") {
        axle(l * 0.32f, 0.5f, 0.28f, 0.12f);
        axle(-l * 0.3f, 0.5f, 0.28f, 0.12f);
    } else if (kind == "truck") {
        axle(l * 0.36f, 0.5f, 0.28f, 0.12f);
        axle(-l * 0.3f, 0.5f, 0.28f, 0.12f);
    } else {
        // The axles lie the same way from the middle here, while a bus or truck has its rear axle
        // slightly nearer the middle than its front one.
        axle(l * 0.32f, 0.34f, 0.28f, 0.12f);
        axle(-l * 0.32f, 0.34f, 0.28f, 0.12f);
    }
    return out;
}

std::shared_ptr<Mesh> SceneryShapes::RoadWheel(float radius, float width) {
    const std::string key = "vehicle.wheel." + std::to_string(static_cast<int>(radius * 100)) + "." +
                            std::to_string(static_cast<int>(width * 100));
    return Cached(key, [radius, width](MeshBuilder& b) {
        b.SetColor(glm::vec3(0.12f, 0.12f, 0.13f));
        // The axis runs along X, so the wheel rolls by turning about its own X axis at the origin.
        b.AddCylinder({0, 0, 0}, {1, 0, 0}, radius, width, 10, true);
        // A pale hub with a spoke across it, so the wheel is seen to turn.
        b.SetColor(glm::vec3(0.70f, 0.70f, 0.72f));
        b.AddCylinder({0, 0, 0}, {1, 0, 0}, radius * 0.45f, width + 0.02f, 8, true);
        b.SetColor(glm::vec3(0.25f, 0.25f, 0.27f));
        // As long as the hub is wide, 0.9 of the radius, and 0.01 m further out on each side, so
        // it shows against the hub.
        b.AddBox({0, 0, 0}, {width + 0.04f, radius * 0.9f, radius * 0.16f});
    });
}

}  // namespace tl
