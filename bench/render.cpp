// The cost of drawing a frame of the RenderDemo scene at 1280 x 720 without a display (SDL's
// offscreen driver; on a machine without a graphics card that is Mesa's software rasteriser).
// Each iteration is one whole engine frame, waiting for the picture to be finished, so the
// time is what a player would see. Reported with draw calls and triangles per frame.
//
// To measure as on a two-core phone-class machine:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/<dir>/bench/bench_render
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "content/RenderDemoScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GLDevice.h"
#include "platform/render/gl/GLWindow.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Screen.h"

namespace {

tl::GLWindow* Window(std::string& why) {
    static std::unique_ptr<tl::GLWindow> window = [&why] {
        tl::GLWindow::Options o;
        o.offscreen = true;
        return tl::GLWindow::Create(o, &why);
    }();
    return window.get();
}

void RenderDemoFrame(benchmark::State& state) {
    std::string why;
    tl::GLWindow* w = Window(why);
    if (!w) {
        state.SkipWithError(("no OpenGL context: " + why).c_str());
        return;
    }
    tl::Engine::Get().Reset();
    tl::Screen::SetSize(1280, 720);
    tl::GLDevice::Settings s;
    s.gles = w->gles();
    s.samples = static_cast<int>(state.range(0));
    s.drawToDefaultFramebuffer = false;
    tl::Renderer& r = tl::Renderer::Get();
    r.SetDevice(std::make_unique<tl::GLDevice>(s));
    r.InstallFrameHook();
    tl::RegisterRenderDemoScene();
    tl::SceneManager::LoadSceneNow("RenderDemo");
    // Uploads and shader compiles happen on the first frames; they are not the steady cost.
    for (int i = 0; i < 3; ++i) tl::Engine::Get().Frame(1.0 / 60.0);
    glFinish();
    for (auto _ : state) {
        tl::Engine::Get().Frame(1.0 / 60.0);
        glFinish();
    }
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(r.stats().triangles);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(w->description() + (s.samples > 1 ? ", " + std::to_string(s.samples) + "x MSAA" : ", no MSAA"));
    r.RemoveFrameHook();
    tl::Engine::Get().Reset();
    r.SetDevice(nullptr);
}
BENCHMARK(RenderDemoFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
