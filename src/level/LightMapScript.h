#pragma once

#include <memory>
#include <vector>

#include "level/RendererInfo.h"
#include "platform/scene/Component.h"

namespace tl {
class Texture;
}

// Adds a level's own baked lighting to the scene's lightmaps when the level is created:
// the level's textures are appended after the lightmaps already installed, and each listed
// renderer is pointed at its texture in the combined list.
class LightMapScript : public tl::Component {
public:
    // Authoring flag: rebuild J_renderer from the scene's Tiling components.
    bool FillData = false;
    std::vector<RendererInfo> J_renderer;
    std::vector<std::shared_ptr<tl::Texture>> J_Lightmap;

    // Points every entry's renderer at lightmap `offset` + its index, with its scale-offset.
    static void ApplyLights(const std::vector<RendererInfo>& entries, int offset);

    // The authoring step: J_renderer becomes one entry per Tiling component of the loaded
    // scenes (its object's renderer, index and offset), and FillData is cleared. Only level
    // tools run it; the game never does.
    void CollectTilings();

    void Awake() override;
};
