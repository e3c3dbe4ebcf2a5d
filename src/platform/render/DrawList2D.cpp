/*
 * Collects a frame's 2D shapes into one vertex array, one index array and a list of commands that
 * each cover a run of indices. Rectangles and text become quads, quads become triangles, and
 * AddTriangles is where geometry is stored. Neighbouring shapes with the same texture, mode and
 * clip share a command, which saves draw calls without changing the order. The clip on top of the
 * stack when a shape is added is the one recorded for it.
 */
#include "platform/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/render/Font.h"

namespace tl {
namespace {
glm::u8vec4 ToBytes(glm::vec4 c) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1.0 becomes 255.5, which
    // truncates to 255.
    const glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(k.r), static_cast<std::uint8_t>(k.g), static_cast<std::uint8_t>(k.b),
            static_cast<std::uint8_t>(k.a)};
}
}  // namespace

void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    // Dropping the clip stack too keeps an unmatched push from clipping the next frame.
    clips_.clear();
}

void DrawList2D::PushClipRect(glm::vec2 mn, glm::vec2 mx) {
    // Rounded outwards so partly covered pixels stay visible: 10.4 to 20.2 becomes x 10, width 11.
    glm::ivec4 r(static_cast<int>(std::floor(mn.x)), static_cast<int>(std::floor(mn.y)), 0, 0);
    r.z = std::max(0, static_cast<int>(std::ceil(mx.x)) - r.x);
    r.w = std::max(0, static_cast<int>(std::ceil(mx.y)) - r.y);
    if (!clips_.empty()) {
        const glm::ivec4 c = clips_.back();
        const int x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        const int x1 = std::min(r.x + r.z, c.x + c.z), y1 = std::min(r.y + r.w, c.y + c.w);
        // An empty overlap must become size 0, since a negative width means no clipping. It is
        // still pushed, so each push keeps its matching pop.
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(r);
}

void DrawList2D::PopClipRect() {
    if (!clips_.empty()) clips_.pop_back();
}

DrawList2D::Command& DrawList2D::Begin(const Texture* texture, Mode mode) {
    const glm::ivec4 clip = currentClip();
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // Just the last command may be extended: its indices end where the new ones begin, and
        // joining an earlier one would change what is drawn on top.
        if (last.texture == texture && last.mode == mode && last.clip == clip) return last;
    }
    Command c;
    c.texture = texture;
    c.mode = mode;
    c.clip = clip;
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    commands_.push_back(c);
    return commands_.back();
}

void DrawList2D::AddTriangles(const Vertex* v, std::size_t n, const std::uint32_t* idx, std::size_t ni, const Texture* texture,
                              Mode mode) {
    if (!v || !idx || n == 0 || ni < 3) return;
    const glm::ivec4 clip = currentClip();
    if (clip.z == 0 || clip.w == 0) return;  // clipped away entirely
    Command& c = Begin(texture, mode);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + n);
    std::size_t added = 0;
    for (std::size_t i = 0; i + 2 < ni; i += 3) {
        // A triangle with an index outside the caller's vertices is dropped whole; it would
        // otherwise reach into another shape.
        if (idx[i] >= n || idx[i + 1] >= n || idx[i + 2] >= n) continue;
        // Indices become relative to the whole list: a second quad, with base 4, stores 4, 5, 6,
        // 4, 6, 7.
        indices_.insert(indices_.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
        added += 3;
    }
    c.indexCount += static_cast<std::uint32_t>(added);
}

void DrawList2D::AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color, const Texture* texture, Mode mode) {
    const glm::u8vec4 c = ToBytes(color);
    if (c.a == 0) return;
    const Vertex v[4] = {{corners[0], uvs[0], c}, {corners[1], uvs[1], c}, {corners[2], uvs[2], c}, {corners[3], uvs[3], c}};
    static constexpr std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, idx, 6, texture, mode);
}

void DrawList2D::AddRect(glm::vec2 mn, glm::vec2 mx, glm::vec4 color, const Texture* texture, glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec2 corners[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    // Corners start at the bottom but v = 0 is the top row, so the bottom corners take uvMax.y.
    const glm::vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    AddQuad(corners, uvs, color, texture, Mode::Image);
}

float DrawList2D::AddText(Font& font, std::string_view utf8, glm::vec2 origin, float px, glm::vec4 color) {
    const std::u32string text = Font::Decode(utf8);
    const float s = font.Scale(px);
    float x = origin.x;
    char32_t prev = 0;
    for (char32_t cp : text) {
        if (cp == U'\n') break;
        if (prev) x += font.Kerning(prev, cp, px);
        const Font::Glyph& g = font.GetGlyph(cp);
        // Spaces and glyphs without a picture have no size; they still move the pen below.
        if (g.size.x > 0.0f) {
            const glm::vec2 tl(x + g.offset.x * s, origin.y + g.offset.y * s);
            const glm::vec2 br(tl.x + g.size.x * s, tl.y - g.size.y * s);
            const glm::vec2 corners[4] = {{tl.x, br.y}, {br.x, br.y}, {br.x, tl.y}, {tl.x, tl.y}};
            const glm::vec2 uvs[4] = {{g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, {g.uvMin.x, g.uvMin.y}};
            AddQuad(corners, uvs, color, font.atlasTexture().get(), Mode::Text);
        }
        x += g.advance * s;
        prev = cp;
    }
    return x - origin.x;
}

}  // namespace tl
