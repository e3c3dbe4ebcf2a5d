#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace tl {

class Material;

// A view of the world. Every enabled camera on an active object draws each frame, in order of
// `depth` (lower first). The camera looks along its object's forward (+Z) with +Y up and +X to
// the right of the picture. Screen points are pixels with the origin at the bottom left.
class Camera : public Component {
public:
    static constexpr int kLayerCount = 32;
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    Camera();
    ~Camera() override;

    // The first enabled camera tagged "MainCamera" on an active object, else nullptr.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Per layer: objects of that layer farther than this are not drawn; 0 means the far plane.
    std::array<float, kLayerCount> layerCullDistances{};
    // Distances measured from the camera's position (true) or along its view direction (false).
    bool layerCullSpherical = false;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: layer n is drawn

    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Overrides the scene's sky for this camera when set.
    std::shared_ptr<Material> skybox;
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport as fractions of the screen: x, y, w, h

    // The viewport in pixels of the current screen.
    glm::ivec4 pixelRect() const;
    float aspect() const;
    // The same in the engine's own coordinates (looking along -Z, as the graphics device expects).
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }
    // The effective cull distance of a layer (its own, or the far plane).
    float CullDistance(int layer) const;

    // x, y in screen pixels; z the distance in front of the camera in world units.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // z: the distance in front of the camera at which to place the point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the camera through a screen point: origin on the near plane, unit direction.
    void ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const;

private:
    friend class ComponentRegistry<Camera>;
    std::size_t registryIndex_ = 0;
};

}  // namespace tl
