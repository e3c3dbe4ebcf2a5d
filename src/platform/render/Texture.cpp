#include "platform/render/Texture.h"

#include <algorithm>

#include "platform/render/GpuResources.h"

namespace tl {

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

void Texture::ResizeHeight(int newHeight) {
    if (newHeight <= height_) return;
    height_ = newHeight;
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(bytesPerPixel()),
                   format_ == Format::RGBA8 ? 255 : 0);
    Apply();
}

}  // namespace tl
