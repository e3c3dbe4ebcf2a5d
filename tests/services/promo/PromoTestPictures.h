#pragma once

// Small pictures made on the spot for the cross-promotion tests: a JPEG or PNG of a given
// size in a plain colour with a band across it, as the bytes a server would send.

#include <cstdint>
#include <string>
#include <vector>

// The writer with internal linkage, as the game's own copies are.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace promo_test {

inline std::vector<std::uint8_t> Pixels(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const bool band = y > h * 2 / 5 && y < h * 3 / 5;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
            p[0] = band ? 250 : r;
            p[1] = band ? 250 : g;
            p[2] = band ? 250 : b;
        }
    }
    return px;
}

inline void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

inline std::string Jpeg(int w, int h, std::uint8_t r = 40, std::uint8_t g = 90, std::uint8_t b = 160) {
    std::string out;
    const auto px = Pixels(w, h, r, g, b);
    stbi_write_jpg_to_func(Append, &out, w, h, 3, px.data(), 85);
    return out;
}

inline std::string Png(int w, int h, std::uint8_t r = 200, std::uint8_t g = 120, std::uint8_t b = 30) {
    std::string out;
    const auto px = Pixels(w, h, r, g, b);
    stbi_write_png_to_func(Append, &out, w, h, 3, px.data(), w * 3);
    return out;
}

}  // namespace promo_test
