#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ViewScale.h"

namespace tl {

struct Bitmap;

// What the last frame cost.
struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;       // device draws, the sky and overlays included
    long long triangles = 0; // instances counted
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int staticBatches = 0;   // batch draws (runs of visible sources)
};

// Draws the world each frame through a device: every camera in depth order (opaque surfaces
// front to back and grouped so that copies of a mesh draw as one instanced call, then the sky,
// then transparent surfaces back to front), the cameras' image effects, then the interface.
// Without a device (headless) drawing does nothing.
class Renderer {
public:
    using Overlay = std::function<void(DrawList2D&)>;

    static Renderer& Get();

    void SetDevice(std::unique_ptr<RenderDevice> device);
    RenderDevice* device() const { return device_.get(); }
    bool hasDevice() const { return device_ != nullptr; }

    // Draws a frame at the screen size. `effectSeconds` advances time-based image effects
    // (the frame time; 0 to redraw the same moment, as a screenshot does).
    void RenderFrame(float effectSeconds);
    // Installs RenderFrame as the engine's render step (once); image effects advance by the
    // frame's scaled time.
    void InstallFrameHook();
    void RemoveFrameHook();

    // Interface drawing over the finished scene, lowest order first. Returns an id for RemoveOverlay.
    int AddOverlay(int order, Overlay draw);
    void RemoveOverlay(int id);

    // The last drawn frame (top row first). False without a device or before the first frame.
    bool ReadFrame(Bitmap& out);
    // Draws the current moment again and writes it as a PNG.
    bool Screenshot(const std::filesystem::path& png, std::string* error = nullptr);

    // The 3D view's resolution follows the frame time (ViewScale) when on; off, the view is
    // drawn at full size, which keeps pictures the same on every machine (tests).
    void SetAdaptiveResolution(bool on, ViewScale::Pace pace = ViewScale::Unpaced());
    bool adaptiveResolution() const { return adaptive_; }
    // The share of the screen's width and height the last frame's 3D view was drawn at.
    float viewScale() const { return device_ ? device_->viewScale() : 1.0f; }

    const FrameStats& stats() const { return stats_; }
    std::int64_t framesDrawn() const { return framesDrawn_; }

private:
    Renderer() = default;
    void DrawCamera(class Camera& camera, float effectSeconds);

    struct OverlayEntry {
        int id;
        int order;
        Overlay draw;
    };
    std::unique_ptr<RenderDevice> device_;
    std::vector<OverlayEntry> overlays_;
    int nextOverlay_ = 1;
    int hook_ = 0;
    FrameStats stats_;
    std::int64_t framesDrawn_ = 0;
    bool adaptive_ = false;
    bool redrawing_ = false;
    ViewScale scale_;
    double lastFrameStart_ = -1.0;  // seconds on the steady clock
    DrawList2D overlayList_;
    std::vector<InstanceData> instances_;
    std::vector<IndexRange> ranges_, litRuns_, darkRuns_;
};

}  // namespace tl
