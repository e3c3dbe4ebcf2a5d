#include "models/SceneryMaterials.h"

#include <algorithm>
#include <cmath>

#include "models/Noise.h"

namespace tl {
namespace {

// A grey noise picture around mid-grey-to-white, to be multiplied over vertex colours.
std::shared_ptr<Texture> Grain(int size, std::uint32_t seed, float scale, float low, float high, float speckle) {
    auto t = std::make_shared<Texture>(size, size);
    t->name = "Grain";
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Tileable: the noise wraps at the picture's edge.
            const float fx = static_cast<float>(x) / static_cast<float>(size), fy = static_cast<float>(y) / static_cast<float>(size);
            float n = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float wx = fx - static_cast<float>(k & 1), wy = fy - static_cast<float>(k >> 1);
                const float w = (k & 1 ? fx : 1.0f - fx) * (k >> 1 ? fy : 1.0f - fy);
                n += w * noise::Fractal(wx * scale, wy * scale, seed, 3);
            }
            const float s = noise::Hash(x, y, seed + 7u);
            float v = low + (high - low) * n;
            if (s > 1.0f - speckle) v *= 0.75f;
            const auto b = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
            t->SetPixel(x, y, {b, b, b, 255});
        }
    }
    t->Apply();
    return t;
}

std::shared_ptr<Material> Keep(std::shared_ptr<Material>& slot, std::shared_ptr<Material> (*make)()) {
    if (!slot) slot = make();
    return slot;
}

}  // namespace

std::shared_ptr<Material> SceneryMaterials::Ground() {
    static std::shared_ptr<Material> m;
    // The land's colour comes from its vertices alone: it fills most of the picture, and a
    // texture read for every one of those pixels is the dearest thing a software renderer
    // does, for a grain that the haze and the motion blur hide anyway.
    return Keep(m, [] { return std::make_shared<Material>("Ground"); });
}

std::shared_ptr<Material> SceneryMaterials::Gravel() {
    static std::shared_ptr<Material> m;
    return Keep(m, [] {
        auto x = std::make_shared<Material>("Gravel");
        x->mainTexture = Grain(128, 23u, 40.0f, 0.70f, 1.0f, 0.08f);
        x->mainTexture->filter = Texture::Filter::Linear;
        x->textureFadeDistance = 60.0f;
        return x;
    });
}

std::shared_ptr<Material> SceneryMaterials::Steel() {
    static std::shared_ptr<Material> m;
    return Keep(m, [] {
        auto x = std::make_shared<Material>("Steel");
        x->specular = 0.6f;
        return x;
    });
}

std::shared_ptr<Material> SceneryMaterials::Painted() {
    static std::shared_ptr<Material> m;
    return Keep(m, [] {
        auto x = std::make_shared<Material>("Painted");
        x->specular = 0.25f;
        return x;
    });
}

std::shared_ptr<Material> SceneryMaterials::Matte() {
    static std::shared_ptr<Material> m;
    return Keep(m, [] { return std::make_shared<Material>("Matte"); });
}

std::shared_ptr<Material> SceneryMaterials::Foliage() {
    static std::shared_ptr<Material> m;
    return Keep(m, [] { return std::make_shared<Material>("Foliage"); });
}

std::shared_ptr<Material> SceneryMaterials::LampGlow() {
    static std::shared_ptr<Material> m;
    return Keep(m, [] { return std::make_shared<Material>("LampGlow", Material::Shader::Unlit); });
}

std::shared_ptr<Material> SceneryMaterials::Shadow() {
    static std::shared_ptr<Material> m;
    return Keep(m, [] {
        auto x = std::make_shared<Material>("Shadow", Material::Shader::Unlit);
        x->blend = Material::Blend::Transparent;
        x->color = {0.0f, 0.0f, 0.0f, 0.35f};
        x->vertexColors = true;  // alpha fades to the edges through the vertex colours
        return x;
    });
}

}  // namespace tl
