#pragma once

#include <memory>

#include "platform/render/Material.h"

namespace tl {

// The few materials every model shares, so that a level's scenery batches into few draws.
// Colours come from the meshes' vertex colours; the materials add texture and shine.
class SceneryMaterials {
public:
    static std::shared_ptr<Material> Ground();    // terrain: soft grain
    static std::shared_ptr<Material> Gravel();    // ballast and sleepers
    static std::shared_ptr<Material> Steel();     // rails: a little shine
    static std::shared_ptr<Material> Painted();   // vehicles and buildings: vertex colours, soft highlight
    static std::shared_ptr<Material> Matte();     // plain vertex colours
    static std::shared_ptr<Material> Foliage();   // trees
    static std::shared_ptr<Material> LampGlow();  // unlit lamp lenses and lit windows
    static std::shared_ptr<Material> Shadow();    // soft dark patches under vehicles
};

}  // namespace tl
