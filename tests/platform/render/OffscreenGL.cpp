/*
 * Shares one OpenGL window between the tests of a run and builds the renderer around it afresh for
 * each test. The device, render settings and screen size are global state, which SetUp puts in
 * place and TearDown clears. RenderFrame runs the engine once, which draws through the frame hook
 * installed in SetUp, and then reads the picture back.
 */
#include "platform/render/OffscreenGL.h"

#include <cstdlib>
#include <filesystem>

#include "platform/render/Bitmap.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"

tl::GLWindow* OffscreenGL::Get(std::string* why) {
    static std::unique_ptr<tl::GLWindow> window;
    static std::string reason;
    static bool tried = false;
    // Creation is tried once, and a failure is remembered like a success: later calls return null
    // with the same reason.
    if (!tried) {
        tried = true;
        tl::GLWindow::Options o;
        o.offscreen = true;
        o.width = 1280;
        o.height = 720;
        window = tl::GLWindow::Create(o, &reason);
    }
    if (window) window->MakeCurrent();
    if (why) *why = reason;
    return window.get();
}

void OffscreenRenderTest::SetUp() {
    EngineTest::SetUp();
    std::string why;
    window = OffscreenGL::Get(&why);
    // Skipping leaves SetUp here, but GoogleTest still runs TearDown, so that has to work with no
    // device set.
    if (!window) GTEST_SKIP() << "No OpenGL context can be made on this machine, so nothing can be drawn: " << why;
    tl::Screen::SetSize(1280, 720);
    tl::RenderSettings::Reset();
    tl::GLDevice::Settings s;
    s.gles = window->gles();
    s.samples = samples;
    s.drawToDefaultFramebuffer = false;
    auto d = std::make_unique<tl::GLDevice>(s);
    device = d.get();
    tl::Renderer::Get().SetDevice(std::move(d));
    tl::Renderer::Get().InstallFrameHook();
}

void OffscreenRenderTest::TearDown() {
    tl::Renderer::Get().RemoveFrameHook();
    EngineTest::TearDown();
    tl::Renderer::Get().SetDevice(nullptr);
    tl::RenderSettings::Reset();
    tl::Screen::Reset();
}

void OffscreenRenderTest::KeepSnapshot(const tl::Bitmap& picture, const std::string& name) {
    const char* folder = std::getenv("TRACKLINE_RENDER_SNAPSHOTS");
    if (!folder || picture.empty()) return;
    picture.WritePng(std::filesystem::path(folder) / (name + ".png"));
}

tl::Bitmap OffscreenRenderTest::RenderFrame() {
    Frames(1);
    tl::Bitmap img;
    EXPECT_TRUE(tl::Renderer::Get().ReadFrame(img));
    return img;
}
