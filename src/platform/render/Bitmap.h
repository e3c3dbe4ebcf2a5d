#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace tl {

// Pixels in memory, four bytes per pixel (red, green, blue, alpha), the first row at the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, glm::u8vec4 fill = {0, 0, 0, 255});

    bool empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 c);
    // The mean colour of a rectangle (clipped to the image), channels 0..255.
    glm::vec4 Average(int x, int y, int w, int h) const;
    void FlipVertically();

    // PNG files. Load answers an empty image and fills `error` when the file cannot be read.
    static Bitmap LoadFile(const std::filesystem::path& path, std::string* error = nullptr);
    static Bitmap LoadMemory(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
    bool WritePng(const std::filesystem::path& path, std::string* error = nullptr) const;
};

}  // namespace tl
