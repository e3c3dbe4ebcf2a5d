/*
 * Gives each material an id of its own, which a copy does not take over from its source, and
 * builds shared surface and sky materials from a few colours.
 */
#include "platform/render/Material.h"

namespace tl {

std::uint64_t Material::NextId() {
    // Ids start at 1 and rise by one for each material made, copies included.
    static std::uint64_t next = 1;
    return next++;
}

void Material::CopyFrom(const Material& o) {
    // Everything but the identity: a copy is a new material for batching purposes.
    const std::uint64_t keep = id_;
    name = o.name;
    shader = o.shader;
    blend = o.blend;
    color = o.color;
    mainTexture = o.mainTexture;
    mainTextureOffset = o.mainTextureOffset;
    mainTextureScale = o.mainTextureScale;
    vertexColors = o.vertexColors;
    doubleSided = o.doubleSided;
    alphaCutoff = o.alphaCutoff;
    emission = o.emission;
    specular = o.specular;
    renderQueue = o.renderQueue;
    skyZenith = o.skyZenith;
    skyHorizon = o.skyHorizon;
    skyGround = o.skyGround;
    skyExponent = o.skyExponent;
    sunSize = o.sunSize;
    sunColor = o.sunColor;
    id_ = keep;
}

std::shared_ptr<Material> Material::Make(std::string name, glm::vec4 color, Shader shader) {
    auto m = std::make_shared<Material>(std::move(name), shader);
    m->color = color;
    // An alpha of 0.5 selects blending and 1.0 leaves the material opaque. This is decided once:
    // changing `color` later leaves `blend` as it is.
    if (color.a < 1.0f) m->blend = Blend::Transparent;
    return m;
}

std::shared_ptr<Material> Material::MakeSky(std::string name, glm::vec3 zenith, glm::vec3 horizon, glm::vec3 ground) {
    auto m = std::make_shared<Material>(std::move(name), Shader::SkyGradient);
    m->skyZenith = zenith;
    m->skyHorizon = horizon;
    m->skyGround = ground;
    return m;
}

}  // namespace tl
