/*
 * Keeps a texture's pixels in memory and tracks when they differ from what was uploaded. Edits
 * show up once the version number moves on: SetPixel leaves that to the caller's Apply, while
 * ResizeHeight calls it itself. The same number tells AverageColor when its stored mean is stale.
 * The destructor reports the id, so that the device can free what it made under it.
 */
#include "platform/render/Texture.h"

#include <algorithm>

#include "platform/render/GpuResources.h"

namespace tl {

// Sizes below one become one, so 0 x 5 makes a 1 x 5 picture.
Texture::Texture(int width, int height, Format format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), id_(GpuResources::NextId()) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(bytesPerPixel()),
                   format == Format::RGBA8 ? 255 : 0);
}

Texture::~Texture() { GpuResources::Released(id_); }

std::shared_ptr<Texture> Texture::FromImage(const Bitmap& image) {
    if (image.empty()) return nullptr;
    auto t = std::make_shared<Texture>(image.width, image.height);
    t->pixels_ = image.pixels;
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path, std::string* error) {
    const Bitmap img = Bitmap::LoadFile(path, error);
    auto t = FromImage(img);
    if (t) t->name = path.filename().string();
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1);
        t->name = "White";
        t->filter = Filter::Nearest;
        return t;
    }();
    return white;
}

void Texture::SetPixel(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Rows lie one after another: at width 4 in RGBA8, pixel (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(bytesPerPixel());
    if (format_ == Format::R8) {
        pixels_[i] = c.r;
        return;
    }
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
}

glm::vec4 Texture::AverageColor() const {
    // version_ starts at 1 and averageVersion_ at 0, so the first call computes the mean.
    if (averageVersion_ == version_) return average_;
    averageVersion_ = version_;
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (n == 0 || pixels_.empty()) return average_ = glm::vec4(1.0f);
    const int bpp = bytesPerPixel();
    double sum[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        for (int c = 0; c < bpp; ++c) sum[c] += pixels_[i * static_cast<std::size_t>(bpp) + static_cast<std::size_t>(c)];
    }
    const auto mean = [&](int c) { return static_cast<float>(sum[c] / (255.0 * static_cast<double>(n))); };
    average_ = bpp == 4 ? glm::vec4(mean(0), mean(1), mean(2), mean(3)) : glm::vec4(mean(0), mean(0), mean(0), 1.0f);
    return average_;
}

void Texture::ResizeHeight(int newHeight) {
    if (newHeight <= height_) return;
    height_ = newHeight;
    // The width stays the same, so old rows keep their offsets and new bytes are appended.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(bytesPerPixel()),
                   format_ == Format::RGBA8 ? 255 : 0);
    Apply();
}

}  // namespace tl
