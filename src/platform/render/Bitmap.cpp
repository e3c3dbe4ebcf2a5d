/*
 * Holds an image as rows of four bytes per pixel (red, green, blue, alpha) and reads, edits,
 * averages, loads and saves it. Pixel access is bounds-checked, so callers may step over the
 * edges. Loading goes from file to bytes to LoadMemory, where stb decodes them. Failures are
 * reported by the result, with a reason written when the caller passes `error`.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// The stb implementations are compiled here with internal linkage, so that other parts of the
// program may carry their own copies without clashing at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tl {

Bitmap::Bitmap(int w, int h, glm::u8vec4 fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    // Widened before multiplying, so large dimensions do not overflow int.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

glm::u8vec4 Bitmap::At(int x, int y) const {
    // Outside the image reads as transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Bitmap::Set(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    pixels[i] = c.r;
    pixels[i + 1] = c.g;
    pixels[i + 2] = c.b;
    pixels[i + 3] = c.a;
}

// Averages only the part of the rectangle inside the image, on the 0 to 255 scale. On a 4 by 4
// image, x = -1, w = 3, h = 1 covers columns 0 and 1 and divides by 2, not 3. No overlap gives
// zeros.
glm::vec4 Bitmap::Average(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
    const int x1 = std::clamp(x + w, 0, width), y1 = std::clamp(y + h, 0, height);
    glm::dvec4 sum(0.0);
    long long n = 0;
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
            const glm::u8vec4 c = At(xx, yy);
            sum += glm::dvec4(c.r, c.g, c.b, c.a);
            ++n;
        }
    }
    return n ? glm::vec4(sum / static_cast<double>(n)) : glm::vec4(0.0f);
}

void Bitmap::FlipVertically() {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Stops at half the height so no pair is swapped back; with 5 rows, 0 and 4 then 1 and 3
    // change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        auto a = pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row);
        auto b = pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row);
        std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(row), b);
    }
}

Bitmap Bitmap::LoadMemory(const std::uint8_t* data, std::size_t size, std::string* error) {
    Bitmap out;
    // stb takes the length as an int, so larger sizes are refused before the cast.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        if (error) *error = "no image data";
        return out;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; `channels` receives the file's
    // own count and is not used.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) {
        if (error) *error = std::string("not a readable image (") + stbi_failure_reason() + ")";
        return out;
    }
    out.width = w;
    out.height = h;
    // Copied, because the decoded buffer belongs to stb and is freed next.
    out.pixels.assign(decoded, decoded + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(decoded);
    return out;
}

Bitmap Bitmap::LoadFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return {};
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Collected separately so that the path can be put in front of the reason.
    std::string why;
    Bitmap img = LoadMemory(bytes.data(), bytes.size(), &why);
    if (img.empty() && error) *error = path.string() + ": " + why;
    return img;
}

bool Bitmap::WritePng(const std::filesystem::path& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "the image is empty";
        return false;
    }
    std::error_code ec;
    // With `ec` a failure here does not throw; a directory that is still missing makes the write
    // below fail, and that is reported.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4)) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace tl
