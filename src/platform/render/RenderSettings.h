#pragma once

#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Object.h"

namespace tl {

class Light;
class Material;

// The lighting of the scene being played: fog, ambient light, the sky and the sun. Every scene
// starts from the defaults; its builder (or its theme) sets what it needs.
struct RenderSettings {
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    bool fog = false;
    glm::vec3 fogColor{0.72f, 0.80f, 0.88f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.004f;
    float fogStartDistance = 50.0f;
    float fogEndDistance = 600.0f;

    // Light from all around: from above, from the horizon, from below.
    glm::vec3 ambientSkyColor{0.52f, 0.60f, 0.72f};
    glm::vec3 ambientEquatorColor{0.45f, 0.47f, 0.48f};
    glm::vec3 ambientGroundColor{0.30f, 0.28f, 0.24f};
    float ambientIntensity = 1.0f;

    std::shared_ptr<Material> skybox;  // null: cameras that clear to the sky clear to their background colour
    Ref<Light> sun;                    // null: the brightest enabled directional light

    // The active scene's settings (reset to the defaults when another scene becomes active).
    static RenderSettings& Current();
    // Back to the defaults now (tests that build objects without loading a scene).
    static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace tl
