/*
 * Describes a sky, fog and lighting look and puts it into effect. ClearDay only fills in values,
 * while Apply writes them to the current render settings and creates the sun object it returns.
 */
#include "content/models/SkyModel.h"

#include "content/models/Palette.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"

namespace tl {

SkyModel::Look SkyModel::ClearDay() {
    // fogDensity and sunAngles are not set here, so they keep what Look starts with.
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
    // The sky and the light below take the same colour, so the two agree.
    sky->sunColor = look.sunColor;
    rs.skybox = sky;
    // A density of zero or less switches fog off altogether.
    rs.fog = look.fogDensity > 0.0f;
    rs.fogMode = RenderSettings::FogMode::ExponentialSquared;
    rs.fogDensity = look.fogDensity;
    rs.fogColor = look.fogColor;
    rs.ambientSkyColor = look.ambientSky;
    rs.ambientEquatorColor = look.ambientEquator;
    rs.ambientGroundColor = look.ambientGround;
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles(look.sunAngles);
    auto* light = sun->AddComponent<Light>(Light::Type::Directional);
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    rs.sun = light;
    return sun;
}

}  // namespace tl
