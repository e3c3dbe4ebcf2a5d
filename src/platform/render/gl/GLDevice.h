#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/RenderDevice.h"

namespace tl {

// The renderer's device on OpenGL 3.3 core or OpenGL ES 3.0 (the context must be current when
// it is made and whenever it draws). Every frame is drawn into its own framebuffers (with
// multisampling when asked for), so image effects and screenshots never depend on the window.
class GLDevice : public RenderDevice {
public:
    struct Settings {
        bool gles = false;   // the context is OpenGL ES: shaders get the ES version line
        // Multisampling of the scene: 0 or 1 none; -1 four samples on graphics hardware and none
        // on software rasterisers, where it would cost more than the rest of the frame.
        int samples = -1;
        // Shows the finished frame (swaps the window's buffers); empty when nothing is shown.
        std::function<void()> present;
        bool drawToDefaultFramebuffer = true;  // copy each finished frame to the window
    };

    explicit GLDevice(Settings settings);
    ~GLDevice() override;

    // Compiles every shader variant now; false, with the compiler's message, when one fails.
    bool CompileAllShaders(std::string* error);

    std::string description() const override;
    void BeginFrame(int width, int height) override;
    void BeginView(const ViewSetup& view) override;
    void Draw(const DrawItem& item) override;
    void DrawSky(const ViewSetup& view, const Material& sky) override;
    void ApplyMotionBlur(std::uint64_t effectId, float keep, bool extraBlur) override;
    void DrawOverlay(const DrawList2D& list) override;
    void EndFrame() override;
    bool ReadFrame(Bitmap& out) override;
    void SetViewScale(float scale) override;
    float viewScale() const override;

    int samples() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tl
