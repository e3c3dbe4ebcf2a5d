/*
 * Loads a TrueType font and turns its characters into distance-field pictures, packed into one
 * growing atlas texture. GetGlyph does this on first request and caches the result, so both
 * measuring and drawing text can fill the atlas. Place finds room in it row by row. Metrics go
 * through two scales: font units to atlas pixels, fixed at load, then atlas pixels to the
 * requested text size. Decode supplies the code points that the rest works on.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/scene/Log.h"

namespace tl {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 1024;
constexpr int kAtlasMaxHeight = 4096;

std::vector<std::filesystem::path>& SearchPaths() {
    static std::vector<std::filesystem::path> paths;
    return paths;
}

}  // namespace

struct Font::Impl {
    // The stb font info points into this buffer, so the bytes must live as long as the font and
    // must not be reallocated after stbtt_InitFont.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to atlas pixels
    int ascent = 0, descent = 0, lineGap = 0;
};

// Defined here because Impl is incomplete in the header, and unique_ptr needs the full type to
// delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font file " + path.string();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file is turned away before stb reads a header from it.
    const int offset = impl->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        if (error) *error = path.string() + " is not a TrueType font";
        return nullptr;
    }
    // Maps ascent minus descent to the atlas size. With an ascent of 800 and a descent of -200,
    // the scale is 40 / 1000 = 0.04.
    impl->scale = stbtt_ScaleForPixelHeight(&impl->info, kAtlasPixelSize);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);

    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Font> font(new Font());
    font->impl_ = std::move(impl);
    font->name_ = path.stem().string();
    font->atlas_ = std::make_shared<Texture>(kAtlasWidth, kAtlasStartHeight, Texture::Format::R8);
    font->atlas_->name = font->name_ + " atlas";
    font->atlas_->filter = Texture::Filter::Linear;
    font->atlas_->wrap = Texture::Wrap::Clamp;
    return font;
}

void Font::SetSearchPaths(std::vector<std::filesystem::path> folders) { SearchPaths() = std::move(folders); }

Font* Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    // The outcome is kept either way: after a failure later calls return nullptr without searching
    // or logging again. Search paths must therefore be set before the first call.
    if (font || tried) return font.get();
    tried = true;
    std::vector<std::filesystem::path> candidates;
    for (const auto& folder : SearchPaths()) {
        candidates.push_back(folder / kDefaultFileName);
        candidates.push_back(folder / "fonts" / kDefaultFileName);
    }
    candidates.emplace_back(kSystemPath);
    std::string why;
    for (const auto& c : candidates) {
        std::error_code ec;
        // The error_code form reports a missing or unreadable folder as false instead of throwing.
        if (!std::filesystem::is_regular_file(c, ec)) continue;
        font = Load(c, &why);
        if (font) return font.get();
        Log::Error("Font " + c.string() + " cannot be used: " + why);
    }
    std::string looked;
    for (const auto& c : candidates) looked += (looked.empty() ? "" : ", ") + c.string();
    Log::Error(std::string("The interface font ") + kDefaultFileName + " was not found (looked in " + looked +
               "); text will not be drawn. Install the fonts-dejavu-core package.");
    return nullptr;
}

bool Font::HasCharacter(char32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0; }

// With scale 0.04 and a text size of 20, an ascent of 800 gives 800 * 0.04 * 0.5 = 16 and a
// descent of -200 gives -4; together they span the 20 pixels asked for.
float Font::Ascent(float px) const { return static_cast<float>(impl_->ascent) * impl_->scale * Scale(px); }
float Font::Descent(float px) const { return static_cast<float>(impl_->descent) * impl_->scale * Scale(px); }
float Font::LineHeight(float px) const {
    // Descent is negative, so subtracting it adds the part below the baseline.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale * Scale(px);
}

float Font::Kerning(char32_t a, char32_t b, float px) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b))) *
           impl_->scale * Scale(px);
}

// Fills shelves from left to right and opens a new one below the tallest glyph of the last. One
// free pixel around each glyph keeps linear filtering from picking up its neighbours. A first
// glyph 30 wide lands at x = 1 and the next at x = 32. Returns false when the glyph is too wide or
// the atlas may not grow further.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > atlas_->width()) return false;
    if (shelfX_ + w + 1 > atlas_->width()) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    // Height doubles from 1024 up to 4096. Width stays fixed, so just the v coordinates need
    // correcting: 0.5 becomes 0.25.
    while (shelfY_ + h + 1 > atlas_->height()) {
        if (atlas_->height() * 2 > kAtlasMaxHeight) return false;
        atlas_->ResizeHeight(atlas_->height() * 2);
        // Coordinates are fractions of the atlas: the glyphs already placed move with it.
        for (auto& [cp, g] : glyphs_) {
            g.uvMin.y *= 0.5f;
            g.uvMax.y *= 0.5f;
        }
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements when it grows.
const Font::Glyph& Font::GetGlyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    int glyphIndex = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    g.present = glyphIndex != 0;
    if (!g.present && cp >= 32) {
        // Once per character: a label showing it every frame must not flood the log.
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        Log::Warning("Font " + name_ + " has no glyph for " + hex);
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyphIndex, &advance, &bearing);
    g.advance = static_cast<float>(advance) * impl_->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = nullptr;
    // Spaces, control characters and empty outlines need no atlas room; they carry just their
    // advance.
    if (cp > 32 && !stbtt_IsGlyphEmpty(&impl_->info, glyphIndex)) {
        // The outline sits at 128 and the value changes by 128 / 5 = 25.6 per pixel: 2.5 pixels
        // outside gives 64, and 5 pixels outside reaches 0.
        sdf = stbtt_GetGlyphSDF(&impl_->info, impl_->scale, glyphIndex, kSpread, 128, 128.0f / kSpread, &w, &h, &xoff, &yoff);
    }
    if (sdf) {
        int x = 0, y = 0;
        if (Place(w, h, x, y)) {
            // Taken after Place, which may have resized the atlas. The same goes for the height
            // used in the coordinates below.
            auto& px = atlas_->pixels();
            for (int row = 0; row < h; ++row) {
                for (int col = 0; col < w; ++col) {
                    px[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(atlas_->width()) + static_cast<std::size_t>(x + col)] =
                        sdf[row * w + col];
                }
            }
            atlas_->Apply();
            const float aw = static_cast<float>(atlas_->width()), ah = static_cast<float>(atlas_->height());
            // stb measures y downwards, so a top edge 30 pixels above the baseline arrives as -30
            // and is stored as 30.
            g.offset = {static_cast<float>(xoff), static_cast<float>(-yoff)};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            g.uvMin = {static_cast<float>(x) / aw, static_cast<float>(y) / ah};
            g.uvMax = {static_cast<float>(x + w) / aw, static_cast<float>(y + h) / ah};
        } else {
            // The glyph is still cached, with size zero: text keeps its spacing, and neither the
            // attempt nor this warning is repeated.
            Log::Warning("Font atlas of " + name_ + " is full; a character will not be drawn");
        }
        stbtt_FreeSDF(sdf, nullptr);
    }
    return glyphs_.emplace(cp, g).first->second;
}

// Adds kerning and advances exactly as DrawList2D::AddText does; the two must change together, or
// measured and drawn widths drift apart.
float Font::MeasureWidth(std::string_view utf8, float px) {
    const std::u32string text = Decode(utf8);
    float width = 0.0f;
    char32_t prev = 0;
    for (char32_t c : text) {
        if (c == U'\n') break;
        if (prev) width += Kerning(prev, c, px);
        width += GetGlyph(c).advance * Scale(px);
        prev = c;
    }
    return width;
}

std::u32string Font::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    // The lead byte tells how many bytes follow, and each of those adds six bits. E2 82 AC starts
    // as 2, becomes 0x82, then 0x20AC.
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, cannot start a character.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= s.size()) {
                ok = false;
                break;
            }
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above 10FFFF are not characters. Skipping one byte, not the whole
        // sequence, keeps valid text after the damage: E2 82 41 gives two replacements and then
        // the letter A.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace tl
