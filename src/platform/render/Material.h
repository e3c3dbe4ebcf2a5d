#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Texture.h"

namespace tl {

// How a surface is drawn. Renderers share materials; `MeshRenderer::material()` hands out the
// renderer's own copy when one object must change alone (a blinking lamp, a scrolling river).
class Material {
public:
    enum class Shader {
        Lit,          // sun, ambient, lamps, fog
        Unlit,        // colour and texture only (lamps, glows, signs); still fogged
        SkyGradient,  // a sky: zenith, horizon and ground colours and a sun disc
    };
    enum class Blend {
        Opaque,       // depth-written, drawn front to back
        Cutout,       // opaque, pixels with alpha below `alphaCutoff` dropped (leaves, fences)
        Transparent,  // blended over what is behind, drawn back to front
        Additive,     // added to what is behind (glows, lamp halos)
    };

    Material() : id_(NextId()) {}
    explicit Material(std::string materialName, Shader s = Shader::Lit) : name(std::move(materialName)), shader(s), id_(NextId()) {}
    Material(const Material& other) : Material() { CopyFrom(other); }
    Material& operator=(const Material& other) {
        CopyFrom(other);
        return *this;
    }

    static std::shared_ptr<Material> Make(std::string name, glm::vec4 color, Shader shader = Shader::Lit);
    // A gradient sky: `zenith` overhead, `horizon` at eye level, `ground` below it.
    static std::shared_ptr<Material> MakeSky(std::string name, glm::vec3 zenith, glm::vec3 horizon, glm::vec3 ground);
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    Shader shader = Shader::Lit;
    Blend blend = Blend::Opaque;

    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;  // null: plain colour
    glm::vec2 mainTextureOffset{0.0f};     // scroll by changing this
    glm::vec2 mainTextureScale{1.0f};
    // Above 0: from half this distance from the camera to all of it, the texture gives way to
    // its average colour. A fine grain far away would only shimmer; fading it out lets the
    // texture go without shrunken copies, which software renderers sample slowly.
    float textureFadeDistance = 0.0f;
    bool vertexColors = true;  // multiply by the mesh's colours
    bool doubleSided = false;
    float alphaCutoff = 0.5f;
    // Added after lighting (lit windows at night, lamp lenses). Ignored by the sky.
    glm::vec3 emission{0.0f};
    // Lit surfaces: 0 is matte; higher values add a soft highlight from the sun.
    float specular = 0.0f;
    // Drawing order among transparent surfaces at the same distance; higher draws later.
    int renderQueue = 0;

    // Sky colours (SkyGradient only).
    glm::vec3 skyZenith{0.25f, 0.45f, 0.8f};
    glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
    glm::vec3 skyGround{0.45f, 0.45f, 0.42f};
    float skyExponent = 0.6f;  // how quickly the zenith colour takes over above the horizon
    float sunSize = 0.035f;    // angular radius of the sun disc in radians; 0 hides it
    glm::vec3 sunColor{1.0f, 0.95f, 0.85f};

    bool transparent() const { return blend == Blend::Transparent || blend == Blend::Additive; }
    std::uint64_t id() const { return id_; }

private:
    static std::uint64_t NextId();
    void CopyFrom(const Material& o);
    std::uint64_t id_;
};

}  // namespace tl
