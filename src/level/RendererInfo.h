#pragma once

#include <glm/vec4.hpp>

#include "platform/scene/Object.h"

namespace tl {
class MeshRenderer;
}

// One renderer lit by an extra lightmap of the level.
struct RendererInfo {
    tl::Ref<tl::MeshRenderer> renderer;
    // Index into the level's own lightmap textures (LightMapScript::J_Lightmap).
    int lightmapIndex = 0;
    // Scale (x, y) and offset (z, w) of the renderer's lightmap coordinates.
    glm::vec4 lightmapOffsetScale{1.0f, 1.0f, 0.0f, 0.0f};
};
