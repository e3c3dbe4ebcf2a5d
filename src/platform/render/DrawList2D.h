#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tl {

class Font;
class Texture;

// What the interface draws over the scene in one frame: textured, coloured triangles in screen
// pixels (origin at the bottom left, y up), in the order they were added, optionally clipped to
// rectangles. Textures are referenced, not owned: keep them alive until the frame is drawn.
class DrawList2D {
public:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::u8vec4 color;
    };
    enum class Mode : std::uint8_t {
        Image,  // the texture's colour times the vertex colour
        Text,   // the texture is a font's distance field: the vertex colour where it is inside;
                // vertices with a negative u are plain vertex colour (shapes batched with text)
    };
    struct Command {
        const Texture* texture = nullptr;  // null: plain colour
        Mode mode = Mode::Image;
        glm::ivec4 clip{0, 0, -1, -1};  // x, y, width, height in pixels; negative width: none
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    void Clear();
    bool empty() const { return indices_.empty(); }

    // Clip rectangles nest: a pushed rectangle is cut to the current one.
    void PushClipRect(glm::vec2 min, glm::vec2 max);
    void PopClipRect();

    // An axis-aligned rectangle; `uvMin`/`uvMax` select part of the texture (v = 0 is the top row).
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color, const Texture* texture = nullptr,
                 glm::vec2 uvMin = {0.0f, 0.0f}, glm::vec2 uvMax = {1.0f, 1.0f});
    // Any four corners (bottom-left, bottom-right, top-right, top-left), for turned or skewed pictures.
    void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color, const Texture* texture = nullptr,
                 Mode mode = Mode::Image);
    // Free-form triangles (filled images, rounded shapes). Indices refer to `vertices`.
    void AddTriangles(const Vertex* vertices, std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount,
                      const Texture* texture = nullptr, Mode mode = Mode::Image);
    // One line of text with its baseline starting at `origin`; answers the advance width.
    // `pixelSize` is the font size in pixels (see Font).
    float AddText(Font& font, std::string_view utf8, glm::vec2 origin, float pixelSize, glm::vec4 color);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Command>& commands() const { return commands_; }

private:
    Command& Begin(const Texture* texture, Mode mode);
    glm::ivec4 currentClip() const { return clips_.empty() ? glm::ivec4(0, 0, -1, -1) : clips_.back(); }

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Command> commands_;
    std::vector<glm::ivec4> clips_;
};

}  // namespace tl
