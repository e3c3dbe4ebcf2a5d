/*
 * Turns the laid-out canvas items into triangles, quads and text runs in a DrawList2D. Paint takes
 * the items in order and sends each to the text, image or plain shape path; images look for a
 * texture first and fall back to a shape picked by sprite or object name. Shapes are built as
 * outlines in the item's local units, and Fill carries them to the screen and adds the soft edge.
 * Shape rules, the picture cache and the overlay handle live in one shared Rules object, so
 * settings made before Install still apply. Coordinates run upwards in y throughout.
 */
#include "platform/render/InterfacePainter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace tl {
namespace {

constexpr float kPi = 3.14159265358979323846f;
using Shape = InterfacePainter::Shape;

// The name lists are vectors, not maps, because they are searched by prefix and their order
// decides which rule wins. A null entry in textures is meaningful: it records a sprite that has no
// usable picture.
struct Rules {
    std::map<std::string, Shape> spriteIcons;
    std::vector<std::pair<std::string, Shape>> nameShapes;
    std::vector<std::pair<std::string, Shape>> nameIcons;
    std::filesystem::path imageFolder;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    // The handle from Renderer::AddOverlay; 0 means the painter is not installed.
    int overlay = 0;
};

// Built on the first call, so shapes can be registered from another file's static initialiser
// without depending on initialisation order.
Rules& R() {
    static Rules r;
    return r;
}

glm::u8vec4 Bytes(glm::vec4 c) {
    // The cast truncates, so adding a half rounds to the nearest step: 0.5 becomes 128, and 1.0
    // becomes 255.5 and then 255. Without the clamp, a colour above 1 would not fit the byte.
    const glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(k.r), static_cast<std::uint8_t>(k.g), static_cast<std::uint8_t>(k.b),
            static_cast<std::uint8_t>(k.a)};
}

// Scales brightness only. Alpha passes through untouched, so the shaded parts of a fading control
// stay as transparent as the rest.
glm::vec4 Shade(glm::vec4 c, float k) { return {glm::clamp(glm::vec3(c) * k, 0.0f, 1.0f), c.a}; }

// The weights add up to 1, so white gives 1 and black 0, and callers can compare against a fixed
// threshold. Alpha is ignored.
float Luminance(glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Where solids go: plain-colour calls, which a software renderer fills far faster than text
// (no picture to read, no edge to smooth), at the price of a call wherever text and shapes
// alternate.
struct Target {
    DrawList2D& list;
    const Texture* texture = nullptr;
    DrawList2D::Mode mode = DrawList2D::Mode::Image;
    glm::vec2 solidUv{0.0f};

    void Triangles(const std::vector<DrawList2D::Vertex>& v, const std::vector<std::uint32_t>& idx) {
        list.AddTriangles(v.data(), v.size(), idx.data(), idx.size(), texture, mode);
    }
};

Target MakeTarget(DrawList2D& list) { return Target{list}; }

// Drops z and w without dividing, so `world` has to be an affine matrix (move, turn, scale), not a
// perspective one.
glm::vec2 ToScreen(const glm::mat4& world, glm::vec2 p) {
    const glm::vec4 s = world * glm::vec4(p, 0.0f, 1.0f);
    return {s.x, s.y};
}

// A polygon that every point can see from `centre` (convex shapes, stars, pies), filled with a
// vertical gradient across `rect` and an anti-aliased one-pixel rim.
void Fill(Target& t, const std::vector<glm::vec2>& local, const glm::mat4& world, const Rect& rect, glm::vec4 top,
          glm::vec4 bottom, const glm::vec2* centre = nullptr) {
    // Vertices are laid out as 0 for the centre, 1 to n for the outline and n + 1 to 2n for the
    // transparent rim. The index arithmetic below depends on that order.
    const std::size_t n = local.size();
    if (n < 3) return;
    auto colorAt = [&](glm::vec2 p) {
        // k is 0 at the bottom edge of `rect` and 1 at the top. A rect without height takes the
        // middle of the two colours instead of dividing by zero.
        const float k = rect.height > 0.0f ? std::clamp((p.y - rect.y) / rect.height, 0.0f, 1.0f) : 0.5f;
        return Bytes(glm::mix(bottom, top, k));
    };
    glm::vec2 c(0.0f);
    if (centre) {
        c = *centre;
    } else {
        // The plain average of the corners is good enough for convex outlines and for the
        // symmetric star. A pie passes its own centre, since the average of its points could miss
        // the spot that sees the whole outline.
        for (const glm::vec2& p : local) c += p;
        c /= static_cast<float>(n);
    }
    std::vector<glm::vec2> screen(n);
    for (std::size_t i = 0; i < n; ++i) screen[i] = ToScreen(world, local[i]);
    // Winding on the screen decides which side of an edge is outside.
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = screen[i], b = screen[(i + 1) % n];
        // Sums to twice the signed area, positive for a counterclockwise outline. It is measured
        // after the transform, so a matrix that mirrors the shape still gets its rim on the outer
        // side.
        area += a.x * b.y - b.x * a.y;
    }
    const float outward = area >= 0.0f ? 1.0f : -1.0f;

    std::vector<DrawList2D::Vertex> v;
    std::vector<std::uint32_t> idx;
    v.reserve(2 * n + 1);
    idx.reserve(9 * n);
    v.push_back({ToScreen(world, c), t.solidUv, colorAt(c)});
    for (std::size_t i = 0; i < n; ++i) v.push_back({screen[i], t.solidUv, colorAt(local[i])});
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 prev = screen[(i + n - 1) % n], here = screen[i], next = screen[(i + 1) % n];
        // Unit normal pointing out of the edge. For a counterclockwise box the bottom edge (10, 0)
        // gives (0, -1), which is downwards. A zero-length edge gives no normal, so where two
        // points coincide the neighbouring edge alone sets the direction.
        auto normal = [&](glm::vec2 a, glm::vec2 b) {
            const glm::vec2 e = b - a;
            const float len = glm::length(e);
            return len > 1e-5f ? glm::vec2(e.y, -e.x) * (outward / len) : glm::vec2(0.0f);
        };
        glm::vec2 m = normal(prev, here) + normal(here, next);
        const float len = glm::length(m);
        // The rim point lies one unit from the corner along the bisector. The offset is added in
        // screen space, after `world`, so the soft edge keeps its width however much the shape is
        // scaled.
        m = len > 1e-5f ? m / len : glm::vec2(0.0f);
        glm::u8vec4 rim = colorAt(local[i]);
        // Same colour with alpha 0, so the edge fades out without drifting towards another hue.
        rim.a = 0;
        v.push_back({here + m, t.solidUv, rim});
    }
    // A convex outline is filled in bands that zigzag between its two sides, so a panel is a few
    // wide triangles; a fan from the middle would be slivers that all meet at one point, which a
    // software rasteriser pays for at every block they touch. Other outlines keep the fan.
    bool convex = !centre;
    for (std::size_t i = 0; convex && i < n; ++i) {
        const glm::vec2 a = screen[i], b = screen[(i + 1) % n], e = screen[(i + 2) % n];
        const float turn = (b.x - a.x) * (e.y - b.y) - (b.y - a.y) * (e.x - b.x);
        // Each corner has to turn the same way as the outline winds. The small negative allowance
        // lets nearly straight corners through despite rounding. A star fails at its inner corners
        // and falls back to the fan.
        convex = turn * outward >= -1e-3f;
    }
    if (convex) {
        // l and r are the two ends of the part not yet filled, and each triangle uses up one of
        // them in turn. For a box, n = 4: (1, 2, 4) moves l to 2, (2, 3, 4) moves r to 3, and the
        // loop ends after two triangles, n - 2 in general.
        std::uint32_t l = 1, r = static_cast<std::uint32_t>(n);
        for (bool fromLeft = true; l + 1 < r; fromLeft = !fromLeft) {
            if (fromLeft) {
                idx.insert(idx.end(), {l, l + 1, r});
                ++l;
            } else {
                idx.insert(idx.end(), {l, r - 1, r});
                --r;
            }
        }
    }
    // Each edge gets two rim triangles, from the solid outline at a and b to the transparent
    // points oa and ob. The fan triangle is added only if the bands above have not filled the
    // inside already.
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = 1 + i, b = 1 + (i + 1) % static_cast<std::uint32_t>(n);
        const std::uint32_t oa = a + static_cast<std::uint32_t>(n), ob = b + static_cast<std::uint32_t>(n);
        if (!convex) idx.insert(idx.end(), {0u, a, b});
        idx.insert(idx.end(), {a, ob, b, a, oa, ob});
    }
    t.Triangles(v, idx);
}

void FillFlat(Target& t, const std::vector<glm::vec2>& local, const glm::mat4& world, glm::vec4 color) {
    // With both colours equal the gradient has no effect, so the empty rect is never a matter of
    // concern.
    Fill(t, local, world, Rect{}, color, color);
}

// A band along an arc (open or closed), for rings and the speaker's sound waves.
void Band(Target& t, glm::vec2 c, float radius, float thickness, float a0, float a1, const glm::mat4& world, glm::vec4 color) {
    // One step for each 11.25 degrees and at least four: a full ring gets 32, a sound wave from
    // -0.8 to 0.8 radians gets 8.
    const int steps = std::max(4, static_cast<int>(std::abs(a1 - a0) / (kPi / 16.0f)));
    std::vector<DrawList2D::Vertex> v;
    std::vector<std::uint32_t> idx;
    const glm::u8vec4 col = Bytes(color);
    const float r0 = radius - thickness * 0.5f, r1 = radius + thickness * 0.5f;
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        const glm::vec2 d(std::cos(a), std::sin(a));
        v.push_back({ToScreen(world, c + d * r0), t.solidUv, col});
        v.push_back({ToScreen(world, c + d * r1), t.solidUv, col});
        if (i > 0) {
            // Every step adds an inner and an outer point, so even indices are inner and odd ones
            // outer. At i = 1, k is 2 and the quad between the first two pairs is (0, 1, 3) and
            // (0, 3, 2).
            const auto k = static_cast<std::uint32_t>(2 * i);
            idx.insert(idx.end(), {k - 2, k - 1, k + 1, k - 2, k + 1, k});
        }
    }
    t.Triangles(v, idx);
}

std::vector<glm::vec2> RoundedBox(const Rect& r, float radius) {
    // Capping the radius at half the shorter side keeps opposite corners from overlapping; at
    // exactly that cap the short ends become half circles, which is how Pill is made.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius < 0.5f) return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    std::vector<glm::vec2> out;
    // Each corner yields seg + 1 points, so an outline has 24 points, or 36 for a radius above 24.
    const int seg = radius > 24.0f ? 8 : 5;
    const glm::vec2 centres[4] = {{r.xMax() - radius, r.yMin() + radius},
                                  {r.xMax() - radius, r.yMax() - radius},
                                  {r.xMin() + radius, r.yMax() - radius},
                                  {r.xMin() + radius, r.yMin() + radius}};
    for (int k = 0; k < 4; ++k) {
        // The corners go counterclockwise from the lower right, and each arc begins at the angle
        // where the one before ended. Centres and start angles must keep matching orders, or the
        // outline would cross itself.
        const float start = -kPi / 2.0f + static_cast<float>(k) * kPi / 2.0f;
        for (int i = 0; i <= seg; ++i) {
            const float a = start + (kPi / 2.0f) * static_cast<float>(i) / static_cast<float>(seg);
            out.push_back(centres[k] + glm::vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
    return out;
}

std::vector<glm::vec2> Ellipse(glm::vec2 c, glm::vec2 radius, int segments = 32) {
    std::vector<glm::vec2> out;
    // Stops one step short of the full turn: outlines close by themselves, and a repeated first
    // point would only add a zero-length edge.
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * radius);
    }
    return out;
}

std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer) {
    std::vector<glm::vec2> out;
    // Ten points 36 degrees apart, starting straight up, alternate between the tips and the
    // notches at 0.45 of the radius.
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float rr = i % 2 == 0 ? outer : outer * 0.45f;
        out.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * rr);
    }
    return out;
}

// The same polygon turned by a multiple of a quarter turn about `c` (arrows in four directions).
std::vector<glm::vec2> Turn(std::vector<glm::vec2> pts, glm::vec2 c, int quarters) {
    for (glm::vec2& p : pts) {
        glm::vec2 d = p - c;
        // The double modulo also brings negative counts into 0 to 3, so -1 becomes 3. Each pass
        // turns counterclockwise: (1, 0) goes to (0, 1), right to up.
        for (int q = 0; q < ((quarters % 4) + 4) % 4; ++q) d = {-d.y, d.x};
        p = c + d;
    }
    return pts;
}

Rect Square(const Rect& r, float fraction) {
    const float s = std::min(r.width, r.height) * fraction;
    const glm::vec2 c = r.center();
    return {c.x - s / 2.0f, c.y - s / 2.0f, s, s};
}

// The icon shapes, drawn flat inside `r` (a square).
void Icon(Target& t, Shape shape, const Rect& r, const glm::mat4& world, glm::vec4 color) {
    const glm::vec2 c = r.center();
    const float s = r.width;
    // Corners are given as fractions of the side measured from the centre, so -0.5 to 0.5 spans
    // the whole square.
    auto box = [&](float x0, float y0, float x1, float y1) {
        FillFlat(t, {{c.x + x0 * s, c.y + y0 * s}, {c.x + x1 * s, c.y + y0 * s}, {c.x + x1 * s, c.y + y1 * s}, {c.x + x0 * s, c.y + y1 * s}},
                 world, color);
    };
    switch (shape) {
        case Shape::ArrowUp:
        case Shape::ArrowDown:
        case Shape::ArrowLeft:
        case Shape::ArrowRight: {
            const int q = shape == Shape::ArrowUp ? 1 : shape == Shape::ArrowLeft ? 2 : shape == Shape::ArrowDown ? 3 : 0;
            // Pointing right, then turned.
            const std::vector<glm::vec2> head{{c.x + 0.05f * s, c.y - 0.42f * s}, {c.x + 0.48f * s, c.y}, {c.x + 0.05f * s, c.y + 0.42f * s}};
            // The shaft runs to 0.08 while the head begins at 0.05; the overlap keeps the two soft
            // rims from leaving a thin seam between them.
            const std::vector<glm::vec2> shaft{{c.x - 0.45f * s, c.y - 0.15f * s}, {c.x + 0.08f * s, c.y - 0.15f * s},
                                               {c.x + 0.08f * s, c.y + 0.15f * s}, {c.x - 0.45f * s, c.y + 0.15f * s}};
            FillFlat(t, Turn(head, c, q), world, color);
            FillFlat(t, Turn(shaft, c, q), world, color);
            break;
        }
        case Shape::Speaker:
        case Shape::SpeakerMuted: {
            box(-0.42f, -0.14f, -0.22f, 0.14f);
            FillFlat(t, {{c.x - 0.24f * s, c.y - 0.14f * s}, {c.x + 0.02f * s, c.y - 0.38f * s}, {c.x + 0.02f * s, c.y + 0.38f * s},
                         {c.x - 0.24f * s, c.y + 0.14f * s}},
                     world, color);
            if (shape == Shape::Speaker) {
                Band(t, {c.x + 0.02f * s, c.y}, 0.2f * s, 0.07f * s, -0.8f, 0.8f, world, color);
                Band(t, {c.x + 0.02f * s, c.y}, 0.36f * s, 0.07f * s, -0.8f, 0.8f, world, color);
            } else {
                for (int k = 0; k < 2; ++k) {
                    const glm::vec2 m(c.x + 0.3f * s, c.y);
                    const glm::vec2 d = glm::normalize(glm::vec2(1.0f, k == 0 ? 1.0f : -1.0f)) * (0.17f * s);
                    // d is half a bar's length, 0.17 of the side, and n is d turned a quarter and
                    // shrunk to 0.035 of the side, half its width. The two passes make the two
                    // strokes of a cross.
                    const glm::vec2 n = glm::vec2(-d.y, d.x) * (0.035f / 0.17f);
                    FillFlat(t, {m - d - n, m + d - n, m + d + n, m - d + n}, world, color);
                }
            }
            break;
        }
        case Shape::Pause:
            box(-0.3f, -0.36f, -0.08f, 0.36f);
            box(0.08f, -0.36f, 0.3f, 0.36f);
            break;
        case Shape::Play:
            FillFlat(t, {{c.x - 0.28f * s, c.y - 0.38f * s}, {c.x + 0.4f * s, c.y}, {c.x - 0.28f * s, c.y + 0.38f * s}}, world, color);
            break;
        case Shape::Lamp: {
            FillFlat(t, Ellipse({c.x, c.y + 0.08f * s}, glm::vec2(0.22f * s), 20), world, color);
            box(-0.1f, -0.32f, 0.1f, -0.12f);
            for (int k = 0; k < 5; ++k) {
                // Rays at 18, 54, 90, 126 and 162 degrees, a fan over the upper half that leaves
                // the underside free for the lamp's base.
                const float a = kPi * (0.1f + 0.2f * static_cast<float>(k));
                const glm::vec2 d(std::cos(a), std::sin(a));
                const glm::vec2 n = glm::vec2(-d.y, d.x) * (0.03f * s);
                const glm::vec2 o(c.x, c.y + 0.08f * s);
                FillFlat(t, {o + d * (0.3f * s) - n, o + d * (0.45f * s) - n, o + d * (0.45f * s) + n, o + d * (0.3f * s) + n}, world,
                         color);
            }
            break;
        }
        case Shape::Camera:
            FillFlat(t, RoundedBox({c.x - 0.45f * s, c.y - 0.28f * s, 0.9f * s, 0.56f * s}, 0.08f * s), world, color);
            box(-0.15f, 0.26f, 0.15f, 0.36f);
            // The lens is a disc at 35 percent brightness with a smaller disc in the full colour
            // over it, so the order of these two calls matters.
            FillFlat(t, Ellipse(c, glm::vec2(0.19f * s), 20), world, glm::vec4(glm::vec3(color) * 0.35f, color.a));
            FillFlat(t, Ellipse(c, glm::vec2(0.11f * s), 16), world, color);
            break;
        case Shape::Horn:
            box(-0.42f, -0.1f, -0.05f, 0.1f);
            FillFlat(t, {{c.x - 0.08f * s, c.y - 0.1f * s}, {c.x + 0.42f * s, c.y - 0.34f * s}, {c.x + 0.42f * s, c.y + 0.34f * s},
                         {c.x - 0.08f * s, c.y + 0.1f * s}},
                     world, color);
            break;
        case Shape::Star:
            FillFlat(t, StarPoints(c, 0.5f * s), world, color);
            break;
        case Shape::Disc:
            FillFlat(t, Ellipse(c, glm::vec2(0.5f * s)), world, color);
            break;
        case Shape::Ring:
            Band(t, c, 0.42f * s, 0.12f * s, 0.0f, 2.0f * kPi, world, color);
            break;
        case Shape::Triangle:
            FillFlat(t, {{c.x - 0.45f * s, c.y - 0.4f * s}, {c.x + 0.45f * s, c.y - 0.4f * s}, {c.x, c.y + 0.45f * s}}, world, color);
            break;
        default:
            // Shapes without a drawing of their own here, including Auto, Box, RoundedBox and
            // Pill, all end up as a slightly rounded square.
            FillFlat(t, RoundedBox(r, 0.15f * s), world, color);
            break;
    }
}

float ScaleOf(const glm::mat4& world) {
    // Column lengths are unaffected by rotation, so a turned item still reports its size. Unequal
    // scales are averaged, as text has just one size: 1 and 2 give 1.5.
    const float sx = glm::length(glm::vec3(world[0]));
    const float sy = glm::length(glm::vec3(world[1]));
    return (sx + sy) * 0.5f;
}

bool CoversScreen(const Rect& r, const glm::mat4& world) {
    const glm::vec2 a = ToScreen(world, r.min()), b = ToScreen(world, r.max());
    // Ninety percent on both axes is enough: on a 1920 by 1080 screen that is 1728 by 972. A wide
    // but low bar therefore still counts as an ordinary box.
    return std::abs(b.x - a.x) >= 0.9f * static_cast<float>(Screen::width()) &&
           std::abs(b.y - a.y) >= 0.9f * static_cast<float>(Screen::height());
}

Shape Match(const std::vector<std::pair<std::string, Shape>>& rules, const std::string& name) {
    // The first rule that fits wins, in order of registration. If "Star" is added before
    // "StarBig", the second is never reached, so longer prefixes must be registered first. Auto
    // stands for no match.
    for (const auto& [prefix, shape] : rules)
        if (name.rfind(prefix, 0) == 0) return shape;
    return Shape::Auto;
}

// Returns a pointer owned by the cache, or null when the sprite has no picture and the caller
// should draw a shape.
const Texture* SpriteTexture(const std::string& sprite) {
    if (sprite.empty()) return nullptr;
    Rules& rules = R();
    auto it = rules.textures.find(sprite);
    if (it != rules.textures.end()) return it->second.get();
    std::filesystem::path path;
    if (sprite.rfind("file://", 0) == 0) path = sprite.substr(7);
    else if (!rules.imageFolder.empty()) path = rules.imageFolder / (sprite + ".png");
    std::shared_ptr<Texture> tex;
    std::error_code ec;
    // The error_code overload reports a failing lookup as false instead of throwing in the middle
    // of a frame.
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
        std::string error;
        tex = Texture::Load(path, &error);
        if (tex) {
            tex->filter = Texture::Filter::Linear;
            tex->wrap = Texture::Wrap::Clamp;
        } else {
            Log::Warning("Picture " + path.string() + " cannot be read: " + error);
        }
    }
    // Misses are stored too, so an absent or broken file costs one disk lookup and at most one
    // warning rather than one each frame. A file that appears later is noticed only after
    // SetImageFolder empties the cache.
    rules.textures[sprite] = tex;
    return tex.get();
}

// A box or shape, with the look of a control when it is one.
void PaintShape(Target& t, Shape shape, const Rect& r, const glm::mat4& world, glm::vec4 color, bool control) {
    // Settled before the switch, so Auto never reaches the default case, where Icon would draw it
    // as a centred square instead of filling the rectangle.
    if (shape == Shape::Auto) shape = CoversScreen(r, world) ? Shape::Box : Shape::RoundedBox;
    std::vector<glm::vec2> pts;
    switch (shape) {
        case Shape::Box: pts = RoundedBox(r, 0.0f); break;
        // The radius follows the shorter side up to a limit: 50 units give 11, while 100 would
        // give 22 and is held at 18.
        case Shape::RoundedBox: pts = RoundedBox(r, std::min(std::min(r.width, r.height) * 0.22f, 18.0f)); break;
        case Shape::Pill: pts = RoundedBox(r, std::min(r.width, r.height) * 0.5f); break;
        case Shape::Disc: pts = Ellipse(r.center(), r.size() * 0.5f, 40); break;
        case Shape::Star: pts = StarPoints(r.center(), std::min(r.width, r.height) * 0.5f); break;
        case Shape::Triangle: pts = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.center().x, r.yMax()}}; break;
        // Icon-only shapes are drawn flat in the largest centred square and return at once, so
        // they get neither the gradient nor the lip, even on a control.
        default: Icon(t, shape, Square(r, 1.0f), world, color); return;
    }
    if (control) {
        // A darker lip below makes a button stand off the screen; the face is lit from above.
        const float lip = std::max(4.0f, r.height * 0.06f);
        std::vector<glm::vec2> under = pts;
        for (glm::vec2& p : under) p.y -= lip;
        // Drawn before the face, which then covers all but the strip at the bottom. For a button
        // 100 units tall that strip is 6 units.
        FillFlat(t, under, world, Shade(color, 0.55f));
        Fill(t, pts, world, r, Shade(color, 1.12f), Shade(color, 0.9f));
    } else {
        Fill(t, pts, world, r, Shade(color, 1.04f), Shade(color, 0.96f));
    }
}

bool IsControlFace(const Graphic* g) {
    const Selectable* s = g->gameObject()->GetComponent<Selectable>();
    if (!s) return false;
    // A control may name another graphic as its target, and then only that one is its face. With
    // no target set, the graphic on the control's own object counts.
    const Graphic* target = s->targetGraphic.get();
    return !target || target == g;
}

// The part of `r` a horizontal or vertical fill shows.
Rect FilledPart(const Image& img, Rect r, float fill) {
    // Origin 1 keeps the far end, right or top, and other values the near end. At a fill of 0.25,
    // a 200 wide rect with origin 1 moves 150 to the right and becomes 50 wide. Radial methods
    // return the rect unchanged.
    if (img.fillMethod == Image::FillMethod::Horizontal) {
        const float w = r.width * fill;
        if (img.fillOrigin == 1) r.x += r.width - w;
        r.width = w;
    } else if (img.fillMethod == Image::FillMethod::Vertical) {
        const float h = r.height * fill;
        if (img.fillOrigin == 1) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

void PaintPie(Target& t, const Image& img, const Rect& r, const glm::mat4& world, glm::vec4 color, float fill) {
    const float sweepAll = img.fillMethod == Image::FillMethod::Radial90 ? kPi / 2.0f
                         : img.fillMethod == Image::FillMethod::Radial180 ? kPi
                                                                          : 2.0f * kPi;
    // Origins 0 to 3 are bottom, right, top and left; other values are clamped into that range. A
    // full-circle clockwise fill of 0.25 from the top sweeps -90 degrees and ends at the right.
    const float starts[4] = {-kPi / 2.0f, 0.0f, kPi / 2.0f, kPi};
    const float start = starts[std::clamp(img.fillOrigin, 0, 3)];
    const float sweep = sweepAll * fill * (img.fillClockwise ? -1.0f : 1.0f);
    const glm::vec2 c = r.center();
    const glm::vec2 half = r.size() * 0.5f;
    std::vector<glm::vec2> pts{c};
    const int steps = std::max(2, static_cast<int>(std::abs(sweep) / (kPi / 90.0f)));
    for (int i = 0; i <= steps; ++i) {
        const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const glm::vec2 d(std::cos(a), std::sin(a));
        // Distances along the ray to the vertical and horizontal sides; the nearer one is where it
        // leaves the rectangle. A ray nearly parallel to a side gets a huge distance, so the other
        // side decides and nothing is divided by zero.
        const float tx = std::abs(d.x) > 1e-5f ? half.x / std::abs(d.x) : 1e9f;
        const float ty = std::abs(d.y) > 1e-5f ? half.y / std::abs(d.y) : 1e9f;
        pts.push_back(c + d * std::min(tx, ty));
    }
    if (!img.fillClockwise) {
        Fill(t, pts, world, r, color, color, &c);
    } else {
        // Reverses the border points so that a clockwise sweep is also listed counterclockwise.
        // The centre stays first, and passing &c makes Fill use a fan, which stays right when the
        // sector passes half a turn and is no longer convex.
        std::reverse(pts.begin() + 1, pts.end());
        Fill(t, pts, world, r, color, color, &c);
    }
}

void PaintImage(Target& t, const Image& img, const Canvas::DrawItem& item, glm::vec4 color) {
    Rect r = item.rect;
    float fill = 1.0f;
    if (img.type == Image::Type::Filled) {
        fill = img.fill();
        if (fill <= 0.0f) return;
    }
    if (const Texture* tex = SpriteTexture(img.sprite)) {
        // Shrinks the longer direction and keeps the centre: a square picture in a 200 by 100 box
        // becomes 100 by 100, inset by 50 on each side.
        if (img.preserveAspect && tex->height() > 0 && r.height > 0.0f) {
            const float aspect = static_cast<float>(tex->width()) / static_cast<float>(tex->height());
            const glm::vec2 c = r.center();
            if (r.width / r.height > aspect) r.width = r.height * aspect;
            else r.height = r.width / aspect;
            r.x = c.x - r.width / 2.0f;
            r.y = c.y - r.height / 2.0f;
        }
        Rect part = r;
        if (fill < 1.0f) part = FilledPart(img, r, fill);
        // Texture rows count down from the top, hence the 1 minus. A partial fill cuts the picture
        // rather than squeezing it: the left quarter of the box shows u from 0 to 0.25. The lower
        // limit on the divisor covers boxes without size.
        const glm::vec2 uvMin((part.x - r.x) / std::max(r.width, 1e-4f), 1.0f - (part.yMax() - r.y) / std::max(r.height, 1e-4f));
        const glm::vec2 uvMax((part.xMax() - r.x) / std::max(r.width, 1e-4f), 1.0f - (part.y - r.y) / std::max(r.height, 1e-4f));
        const glm::vec2 corners[4] = {ToScreen(item.world, {part.xMin(), part.yMin()}), ToScreen(item.world, {part.xMax(), part.yMin()}),
                                      ToScreen(item.world, {part.xMax(), part.yMax()}), ToScreen(item.world, {part.xMin(), part.yMax()})};
        const glm::vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
        t.list.AddQuad(corners, uvs, color, tex, DrawList2D::Mode::Image);
        return;
    }
    const std::string& name = img.gameObject()->name;
    const Shape shape = Match(R().nameShapes, name);
    Shape icon = Shape::Auto;
    // An icon set for the exact sprite goes before one set by object name; if it is Auto, the name
    // rules are still asked.
    if (auto it = R().spriteIcons.find(img.sprite); !img.sprite.empty() && it != R().spriteIcons.end()) icon = it->second;
    if (icon == Shape::Auto) icon = Match(R().nameIcons, name);

    if (fill < 1.0f && img.fillMethod != Image::FillMethod::Horizontal && img.fillMethod != Image::FillMethod::Vertical) {
        PaintPie(t, img, r, item.world, color, fill);
        return;
    }
    // Shortened before the shape is made, so a partly filled bar keeps rounded corners at its
    // moving end, and an icon is centred on the filled part.
    if (fill < 1.0f) r = FilledPart(img, r, fill);
    PaintShape(t, shape, r, item.world, color, IsControlFace(&img));
    if (icon != Shape::Auto) {
        // Light on dark faces, dark on light ones; faint, so a label over it still reads.
        const bool dark = Luminance(color) < 0.65f;
        const glm::vec4 ink = dark ? glm::vec4(1.0f, 1.0f, 1.0f, 0.9f * color.a) : glm::vec4(0.12f, 0.13f, 0.16f, 0.85f * color.a);
        // Having any child is taken as having a label. The icon then becomes larger but keeps only
        // 30 percent of its ink, so on an opaque dark face its alpha falls from 0.9 to 0.27.
        const bool labelled = img.gameObject()->transform().childCount() > 0;
        Icon(t, icon, Square(r, labelled ? 0.7f : 0.62f), item.world, labelled ? glm::vec4(glm::vec3(ink), ink.a * 0.3f) : ink);
    }
}

void PaintText(Target& t, Font& font, const Text& text, const Canvas::DrawItem& item, glm::vec4 color) {
    if (text.text.empty()) return;
    const std::string content = text.richText ? TextLayout::StripTags(text.text) : text.text;
    if (content.empty()) return;
    const float scale = ScaleOf(item.world);
    if (scale <= 0.0f) return;
    // Laid out in the interface's own units and then scaled, so the lines break in the same
    // places on every screen and while a button swells under the finger.
    TextLayout::Settings s;
    s.pixelSize = static_cast<float>(text.fontSize);
    s.box = item.rect.size();
    s.anchor = text.alignment;
    s.horizontal = text.horizontalOverflow;
    s.vertical = text.verticalOverflow;
    s.lineSpacing = text.lineSpacing;
    s.bestFit = text.resizeTextForBestFit;
    s.minSize = static_cast<float>(text.resizeTextMinSize);
    s.maxSize = static_cast<float>(text.resizeTextMaxSize);
    // Letters under one pixel cannot be read, so size 14 at scale 0.05 is skipped. Best fit is
    // exempt because its size is not known until the layout has run.
    if (s.pixelSize * scale < 1.0f && !s.bestFit) return;
    TextLayout::Result layout = TextLayout::Layout(font, content, s);
    // Size and line origins must be scaled together, or the lines would drift apart or overlap:
    // size 20 at scale 1.5 is drawn at 30, with its offsets 1.5 times as far from the corner of
    // the box.
    layout.pixelSize *= scale;
    for (TextLayout::Line& line : layout.lines) line.origin *= scale;
    const glm::vec2 base = ToScreen(item.world, item.rect.min());
    const bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    // Light letters get a soft shadow, so they read over a bright sky as well as on a panel.
    const bool shadow = Luminance(color) > 0.55f;
    const float drop = std::clamp(layout.pixelSize * 0.05f, 1.0f, 3.0f);
    for (const TextLayout::Line& line : layout.lines) {
        const glm::vec2 o = base + line.origin;
        // Goes in before the letters so that it lies beneath them, and its alpha follows the
        // text's own, so both fade together. At 30 pixels the drop is 1.5, to the right and down.
        if (shadow) t.list.AddText(font, line.text, o + glm::vec2(drop, -drop), layout.pixelSize, {0.0f, 0.0f, 0.0f, 0.45f * color.a});
        t.list.AddText(font, line.text, o, layout.pixelSize, color);
        // Bold is made by drawing the line a second time, shifted right by 3 percent of its size
        // but at least one pixel, so small text thickens too.
        if (bold) t.list.AddText(font, line.text, o + glm::vec2(std::max(1.0f, layout.pixelSize * 0.03f), 0.0f), layout.pixelSize, color);
    }
}

}  // namespace

void InterfacePainter::Install() {
    // Keeps repeated calls from adding a second overlay, which would paint the interface twice.
    if (R().overlay) return;
    R().overlay = Renderer::Get().AddOverlay(0, [](DrawList2D& list) { Paint(list); });
}

void InterfacePainter::Uninstall() {
    if (R().overlay) Renderer::Get().RemoveOverlay(R().overlay);
    // Clearing the handle lets Install add the overlay again. Shape rules and loaded pictures
    // stay.
    R().overlay = 0;
}

bool InterfacePainter::installed() { return R().overlay != 0; }

void InterfacePainter::SetSpriteIcon(const std::string& sprite, Shape icon) { R().spriteIcons[sprite] = icon; }
// Appends without replacing, so a second rule for the same prefix has no effect until ClearShapes
// removes the first. Sprite icons, in contrast, are overwritten.
void InterfacePainter::SetNameShape(const std::string& prefix, Shape shape) { R().nameShapes.emplace_back(prefix, shape); }
void InterfacePainter::SetNameIcon(const std::string& prefix, Shape icon) { R().nameIcons.emplace_back(prefix, icon); }

void InterfacePainter::ClearShapes() {
    R().spriteIcons.clear();
    R().nameShapes.clear();
    R().nameIcons.clear();
}

void InterfacePainter::SetImageFolder(const std::filesystem::path& folder) {
    R().imageFolder = folder;
    // Cached results, misses included, belong to the old folder. This also gives up the cache's
    // hold on the pictures, so a pointer from SpriteTexture should not be kept across this call.
    R().textures.clear();
}

void InterfacePainter::DrawShape(DrawList2D& list, Shape shape, const Rect& rect, const glm::mat4& world, glm::vec4 color) {
    Target t = MakeTarget(list);
    PaintShape(t, shape, rect, world, color, false);
}

void InterfacePainter::Paint(DrawList2D& list) {
    // Has to come before ScreenItems, so that the rectangles and matrices read below reflect
    // changes made during this frame.
    Canvas::ForceUpdateCanvases();
    Target t = MakeTarget(list);
    Font* font = Font::Default();
    // Held in a local for the whole loop, because the items are used by reference from what it
    // points to.
    const auto kept = Canvas::ScreenItems();
    for (const Canvas::DrawItem& item : *kept) {
        const Graphic* g = item.graphic;
        if (!g || !g->gameObject() || g->gameObject()->destroyed()) continue;
        const glm::vec4 color = g->drawColor().vec4();
        // About half a step of an 8-bit channel, so what is skipped here would not be visible
        // anyway.
        if (color.a <= 0.002f) continue;
        if (const auto* text = dynamic_cast<const Text*>(g)) {
            // Without a default font the texts are left out, but images and shapes are still
            // painted.
            if (font) PaintText(t, *font, *text, item, color);
        } else if (const auto* img = dynamic_cast<const Image*>(g)) {
            PaintImage(t, *img, item, color);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
            if (const Texture* tex = SpriteTexture(raw->texture)) {
                const Rect& r = item.rect;
                const glm::vec2 corners[4] = {ToScreen(item.world, {r.xMin(), r.yMin()}), ToScreen(item.world, {r.xMax(), r.yMin()}),
                                              ToScreen(item.world, {r.xMax(), r.yMax()}), ToScreen(item.world, {r.xMin(), r.yMax()})};
                const Rect& u = raw->uvRect;
                // uvRect is measured from the bottom of the picture and texture rows from the top,
                // so v is flipped: for the full rect the lower corners get 1 and the upper ones 0.
                const glm::vec2 uvs[4] = {{u.xMin(), 1.0f - u.yMin()}, {u.xMax(), 1.0f - u.yMin()}, {u.xMax(), 1.0f - u.yMax()},
                                          {u.xMin(), 1.0f - u.yMax()}};
                list.AddQuad(corners, uvs, color, tex, DrawList2D::Mode::Image);
            } else {
                PaintShape(t, Shape::Box, item.rect, item.world, color, false);
            }
        } else {
            // Graphics of other kinds still show their area, as a rounded box or, when they cover
            // the screen, a plain one.
            PaintShape(t, Shape::Auto, item.rect, item.world, color, false);
        }
    }
}

}  // namespace tl
