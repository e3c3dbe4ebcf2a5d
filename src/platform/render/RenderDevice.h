#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Camera.h"

namespace tl {

class DrawList2D;
struct Bitmap;
class Material;
class Mesh;
class Texture;

// A lamp as the device sees it: world position and direction, colour times intensity.
struct LampData {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 color{1.0f};
    float range = 10.0f;
    float cosOuter = -1.0f;  // spot cone: cosine of half the angle; -1 for a point light
    float cosInner = -1.0f;
};

// Everything a device needs to draw one camera's view.
struct ViewSetup {
    glm::ivec4 viewport{0, 0, 1, 1};  // pixels, origin bottom-left
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    bool orthographic = false;
    Camera::ClearFlags clear = Camera::ClearFlags::Skybox;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    bool hasSun = false;
    glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};  // toward the sun
    glm::vec3 sunColor{1.0f};
    glm::vec3 ambientSky{0.5f}, ambientEquator{0.45f}, ambientGround{0.3f};
    std::vector<LampData> lamps;

    bool fog = false;
    int fogMode = 0;  // RenderSettings::FogMode
    glm::vec3 fogColor{0.7f};
    float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 1.0f;
};

struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

// A run of a mesh's indices.
struct IndexRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// One draw: a range of a mesh's triangles with a material, once per instance.
struct DrawItem {
    const Mesh* mesh = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    const Material* material = nullptr;
    const Texture* lightmap = nullptr;
    const InstanceData* instances = nullptr;
    int instanceCount = 0;
    // Which of the view's lamps can reach what this draws (bit i: lamp i); the others are left
    // out of its lighting, which is most of the cost of a lit pixel at night.
    std::uint32_t lampMask = ~0u;
    // When given: these runs of indices instead of firstIndex and indexCount, drawn in one call
    // (the parts of a large mesh that a lamp's light reaches, or those it does not).
    const IndexRange* ranges = nullptr;
    int rangeCount = 0;
};

// The graphics side of the renderer. The renderer decides what to draw; a device draws it.
// Headless runs have none, so nothing there ever touches a graphics library.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual std::string description() const = 0;
    // Starts a frame of the given size in pixels and frees what died since the last frame.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void BeginView(const ViewSetup& view) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    // The sky behind everything drawn so far in this view.
    virtual void DrawSky(const ViewSetup& view, const Material& sky) = 0;
    // Blends this frame into the camera's accumulation buffer (kept at the frame size), keeping
    // `keep` of the old picture, and shows the buffer. `effectId` names the buffer. A buffer
    // not blended in the frame before starts again from this frame.
    virtual void ApplyMotionBlur(std::uint64_t effectId, float keep, bool extraBlur) = 0;
    virtual void DrawOverlay(const DrawList2D& list) = 0;
    // Finishes the frame: the finished picture is ready to show and to read.
    virtual void EndFrame() = 0;
    // The last finished frame, top row first.
    virtual bool ReadFrame(Bitmap& out) = 0;
    // Draws the 3D views at this share of the output's width and height (0.25 to 1) from the
    // next frame on, enlarged to the output before the interface goes over them; the
    // interface is always drawn at the output's full size. Devices that cannot answer 1.
    virtual void SetViewScale(float /*scale*/) {}
    virtual float viewScale() const { return 1.0f; }
};

}  // namespace tl
