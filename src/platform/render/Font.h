#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Texture.h"

namespace tl {

// A TrueType font rasterised into a signed-distance atlas, so one atlas draws crisp text at any
// size. Glyphs are rasterised the first time they are asked for. Works without a graphics
// device (interface layout measures text in headless runs too). Sizes are in pixels: the
// distance from the lowest descender to the highest ascender of a line.
class Font {
public:
    struct Glyph {
        bool present = false;   // the font has this character (otherwise its missing-glyph box)
        float advance = 0.0f;   // in atlas pixels
        glm::vec2 offset{0.0f}; // from the pen position on the baseline to the quad's top-left, y up
        glm::vec2 size{0.0f};   // quad size in atlas pixels
        glm::vec2 uvMin{0.0f};  // top-left corner in the atlas
        glm::vec2 uvMax{0.0f};
    };

    // The pixel size glyphs are rasterised at, and how far (in those pixels) the distance field
    // reaches beyond a glyph's outline.
    static constexpr float kAtlasPixelSize = 40.0f;
    static constexpr int kSpread = 5;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr (and `error`) when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path, std::string* error = nullptr);
    // The game's font, DejaVu Sans: looked for in the search paths, then where the system keeps
    // it. nullptr, with one error line in the log, when it is nowhere.
    static Font* Default();
    static void SetSearchPaths(std::vector<std::filesystem::path> folders);
    static constexpr const char* kDefaultFileName = "DejaVuSans.ttf";
    static constexpr const char* kSystemPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    const std::string& name() const { return name_; }
    const Glyph& GetGlyph(char32_t codepoint);
    bool HasCharacter(char32_t codepoint) const;
    // Metrics scaled to a text size in pixels.
    float Scale(float pixelSize) const { return pixelSize / kAtlasPixelSize; }
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;  // negative: below the baseline
    float LineHeight(float pixelSize) const;
    float Kerning(char32_t left, char32_t right, float pixelSize) const;
    // The advance width of one line (stops at the first line break).
    float MeasureWidth(std::string_view utf8, float pixelSize);

    Texture& atlas() { return *atlas_; }
    const std::shared_ptr<Texture>& atlasTexture() const { return atlas_; }

    // UTF-8 to code points; a malformed sequence becomes U+FFFD.
    static std::u32string Decode(std::string_view utf8);

private:
    Font() = default;
    bool Place(int w, int h, int& x, int& y);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace tl
