#pragma once

#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace tl {

// One baked lightmap: the light that fell on the surfaces that use it.
struct LightmapData {
    std::shared_ptr<Texture> lightmapColor;
};

// The active scene's lightmaps. A renderer with lightmap index i (and a scale-offset for its
// lightmap coordinates) takes its light from entry i instead of the sun and the ambient light.
// Every scene starts with none.
class LightmapSettings {
public:
    static const std::vector<LightmapData>& lightmaps();
    static void SetLightmaps(std::vector<LightmapData> maps);
    // The texture of entry i, or nullptr when there is no such entry or it has no picture.
    static const Texture* At(int index);
};

}  // namespace tl
