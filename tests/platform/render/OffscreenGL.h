#pragma once

#include <memory>
#include <string>

#include "platform/render/Bitmap.h"
#include "platform/render/gl/GLDevice.h"
#include "platform/render/gl/GLWindow.h"
#include "support/EngineFixture.h"

// One offscreen OpenGL context for the whole test run (SDL's offscreen driver with Mesa's
// software rasteriser: no display needed). Tests that need it skip, saying why, only when no
// context can be made at all on this machine.
class OffscreenGL {
public:
    static tl::GLWindow* Get(std::string* why);
};

// A world with a renderer drawing 1280 x 720 offscreen.
class OffscreenRenderTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Draws one frame through the engine (update, then render) and reads it back.
    tl::Bitmap RenderFrame();
    // With TRACKLINE_RENDER_SNAPSHOTS set to a folder, keeps a picture there for a look.
    static void KeepSnapshot(const tl::Bitmap& picture, const std::string& name);

    tl::GLWindow* window = nullptr;
    tl::GLDevice* device = nullptr;
    int samples = 4;
};
