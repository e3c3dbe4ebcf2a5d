/*
 * Builds the night sky's stars and applies a sky look to the scene. A look is a plain set of
 * values: ClearDay fills one in, and Apply copies it into the current RenderSettings and creates
 * the directional light that goes with it. Stars works apart from looks, hanging one mesh of small
 * triangles on an object that moves with the main camera.
 */
#include "models/SkyModel.h"

#include "models/Palette.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "models/Noise.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace tl {
namespace {

// Keeps the star dome centred on the camera, so the stars stay at their distance.
class FollowCamera : public Component {
public:
    // Only the position is copied, not the rotation, so the stars stay put in the sky when the
    // camera turns. Without a main camera the dome stays where it last was.
    void LateUpdate() override {
        if (Camera* camera = Camera::main()) transform()->SetPosition(camera->gameObject()->transform().position());
    }
};

}  // namespace

GameObject* SkyModel::Stars(int count, GameObject* parent) {
    // The dome is kept between calls and rebuilt only when a different count is asked for.
    static std::shared_ptr<Mesh> dome;
    static int domeCount = 0;
    if (!dome || domeCount != count) {
        MeshBuilder b;
        constexpr float kRadius = 380.0f;
        for (int i = 0; i < count; ++i) {
            // Spread over the sky from a little above the horizon: nearer hills hide the low ones.
            const float heading = noise::Hash(i, 1, 71u) * 6.2832f;
            // The sine of the elevation runs from 0.1 up to 1, and the power of 1.6 crowds stars
            // towards the low end: a hash of 0 gives about 6 degrees, 0.5 gives about 23.
            const float lift = std::asin(0.1f + 0.9f * std::pow(noise::Hash(i, 2, 71u), 1.6f));
            const glm::vec3 dir{std::cos(lift) * std::sin(heading), std::sin(lift), std::cos(lift) * std::cos(heading)};
            const glm::vec3 p = dir * kRadius;
            glm::vec3 right = glm::normalize(glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f)));
            const glm::vec3 up = glm::cross(right, dir);
            const float size = 0.9f + 1.1f * noise::Hash(i, 3, 71u);
            b.SetColor(palette::kStar * (0.55f + 0.45f * noise::Hash(i, 4, 71u)));
            // Corners at 1 up, and 0.5 down with 0.87 to either side, make a near equilateral
            // triangle centred on p and facing the viewer.
            const auto a = b.AddVertex(p + up * size, -dir), c = b.AddVertex(p - up * size * 0.5f + right * size * 0.87f, -dir),
                       d = b.AddVertex(p - up * size * 0.5f - right * size * 0.87f, -dir);
            b.AddTriangle(a, c, d);
        }
        dome = b.Build("Stars");
        domeCount = count;
    }
    static std::shared_ptr<Material> material;
    if (!material) {
        material = std::make_shared<Material>("Stars", Material::Shader::Unlit);
        material->doubleSided = true;
    }
    GameObject* g = GameObject::Create("Stars", parent);
    g->AddComponent<MeshRenderer>(dome, material);
    g->AddComponent<FollowCamera>();
    return g;
}

SkyModel::Look SkyModel::ClearDay() {
    Look l;
    l.zenith = palette::kSkyZenith;
    l.horizon = palette::kSkyHorizon;
    l.ground = palette::kSkyGround;
    l.sunColor = palette::kSunlight;
    l.sunIntensity = 1.0f;
    l.ambientSky = {0.44f, 0.51f, 0.62f};
    l.ambientEquator = {0.40f, 0.42f, 0.42f};
    l.ambientGround = {0.28f, 0.26f, 0.22f};
    l.fogColor = {0.76f, 0.84f, 0.91f};
    return l;
}

GameObject* SkyModel::Apply(const Look& look) {
    RenderSettings& rs = RenderSettings::Current();
    auto sky = Material::MakeSky("Sky", look.zenith, look.horizon, look.ground);
    sky->sunColor = look.sunColor;
    rs.skybox = sky;
    // A density of zero turns fog off altogether.
    rs.fog = look.fogDensity > 0.0f;
    rs.fogMode = RenderSettings::FogMode::ExponentialSquared;
    rs.fogDensity = look.fogDensity;
    rs.fogColor = look.fogColor;
    rs.ambientSkyColor = look.ambientSky;
    rs.ambientEquatorColor = look.ambientEquator;
    rs.ambientGroundColor = look.ambientGround;
    // Each call creates another light object, and rs.sun then points at the newest.
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles(look.sunAngles);
    auto* light = sun->AddComponent<Light>(Light::Type::Directional);
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    rs.sun = light;
    return sun;
}

}  // namespace tl
