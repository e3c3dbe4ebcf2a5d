#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/Bitmap.h"

namespace tl {

// A picture the renderer samples. The pixels live here; the device uploads them the first time
// the texture is drawn and again whenever `Apply()` marks them changed. Safe to create and edit
// in headless runs (nothing touches the graphics device).
class Texture {
public:
    enum class Format { RGBA8, R8 };
    // Bilinear: smooth within the nearest of the shrunken copies (cheap, for ground and stone);
    // Trilinear: also blended between copies (no visible steps, costs more).
    enum class Filter { Nearest, Linear, Bilinear, Trilinear };
    enum class Wrap { Repeat, Clamp };

    Texture(int width, int height, Format format = Format::RGBA8);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromImage(const Bitmap& image);
    // A PNG or JPEG file; nullptr (and `error`) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path, std::string* error = nullptr);
    // One-pixel textures for "no texture".
    static std::shared_ptr<Texture> White();

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::RGBA8 ? 4 : 1; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void SetPixel(int x, int y, glm::u8vec4 c);
    // Grows the picture downwards, keeping its rows (the font atlas grows this way).
    void ResizeHeight(int newHeight);
    // Marks the pixels changed so the device uploads them again.
    void Apply() { ++version_; }

    Filter filter = Filter::Trilinear;
    Wrap wrap = Wrap::Repeat;
    std::string name;

    // The mean of all pixels (0..1 per channel), what the picture looks like from far away.
    glm::vec4 AverageColor() const;

    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }

private:
    int width_;
    int height_;
    Format format_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    mutable std::uint32_t averageVersion_ = 0;
    mutable glm::vec4 average_{1.0f};
};

}  // namespace tl
