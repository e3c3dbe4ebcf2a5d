// The cost of drawing a frame at 1280 x 720 without a display (SDL's offscreen driver; on a
// machine without a graphics card that is Mesa's software rasteriser): the RenderDemo scene,
// and the first career level driven at full throttle in the chase view with its head-up
// display and controls over it. Each iteration is one whole engine frame, waiting for the
// picture to be finished, so the time is what a player would see. Reported with draw calls
// and triangles per frame.
//
// To measure as on a two-core phone-class machine:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/<dir>/bench/bench_render
// The goal there: Level1 at top speed with the blur on, mean within 16 ms and the 95th
// percentile within 20 ms, in every theme; and the same on every career level as it ships
// (`CareerFrame/Level<n>`, one per level file, e.g. --benchmark_filter='CareerFrame/Level30/').
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutomationUi.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/menus/MenuScenes.h"
#include "models/InterfaceLook.h"
#include "models/LevelModels.h"
#include "scenes/trains/TrainTemplates.h"
#include "platform/audio/Audio.h"
#include "platform/render/InterfacePainter.h"
#include "platform/render/MotionBlur.h"
#include "platform/storage/PlayerPrefs.h"

#include "demo/RenderDemoScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GLDevice.h"
#include "platform/render/gl/GLWindow.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Screen.h"
#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "support/CareerLevels.h"
#include "support/Themes.h"
#include "train/TrainMovementScript.h"
#include "camera/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "menus/MenuTrainMovement.h"

namespace {

// CPU time of the whole process, every thread included: the rasteriser's worker threads do
// most of the work, so this shows what a frame costs however many cores share it.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
// The game's own thread: its frame, the renderer's choices, and the rasteriser's work on the
// calling thread (vertex processing, binning); the rest is the rasteriser's worker threads.
double MainThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

tl::GLWindow* Window(std::string& why) {
    static std::unique_ptr<tl::GLWindow> window = [&why] {
        tl::GLWindow::Options o;
        o.offscreen = true;
        return tl::GLWindow::Create(o, &why);
    }();
    return window.get();
}

// The offscreen device, with the multisampling the benchmark's argument asks for.
tl::GLDevice::Settings DeviceFor(const benchmark::State& state, const tl::GLWindow& w) {
    tl::GLDevice::Settings s;
    s.gles = w.gles();
    s.samples = static_cast<int>(state.range(0));
    s.drawToDefaultFramebuffer = false;
    return s;
}

// Whole engine frames, each waited for until its picture is finished, after a few that
// upload meshes and compile shaders (not the steady cost); then what they drew. A steady rate
// needs every frame on time, not just the average: the 95th percentile and the slowest frame
// are reported beside the mean.
void MeasureFrames(benchmark::State& state, const tl::GLWindow& w, const tl::GLDevice::Settings& s) {
    tl::Renderer& r = tl::Renderer::Get();
    // A second's worth first: the 3D view's resolution settles to what this machine holds.
    for (int i = 0; i < 60; ++i) {
        tl::Engine::Get().Frame(1.0 / 60.0);
        glFinish();
    }
    const double cpuBefore = ProcessCpuSeconds();
    const double mainBefore = MainThreadCpuSeconds();
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    double scaleSum = 0.0;
    float lowestScale = 1.0f;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tl::Engine::Get().Frame(1.0 / 60.0);
        glFinish();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        scaleSum += r.viewScale();
        lowestScale = std::min(lowestScale, r.viewScale());
    }
    // The share of the screen's width and height the 3D view was drawn at (the interface is
    // always at full size).
    state.counters["view_scale"] = scaleSum / static_cast<double>(std::max<std::size_t>(frames.size(), 1));
    state.counters["view_scale_lowest"] = lowestScale;
    state.counters["cpu_ms_all_threads"] = (ProcessCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["cpu_ms_main_thread"] = (MainThreadCpuSeconds() - mainBefore) * 1000.0 / static_cast<double>(state.iterations());
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty()) {
        double sum = 0.0;
        for (double f : sorted) sum += f;
        state.counters["mean_ms"] = sum / static_cast<double>(sorted.size());
        state.counters["p95_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
        state.counters["slowest_frame_ms"] = sorted.back();
    }
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(r.stats().triangles);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Near its top speed the train turns the motion blur on: say whether it was.
    const auto* blur = tl::FindObjectOfType<tl::MotionBlur>();
    state.counters["motion_blur"] = blur ? blur->EffectiveBlur() : 0.0f;
    state.SetLabel(w.description() + (s.samples > 1 ? ", " + std::to_string(s.samples) + "x MSAA" : ", no MSAA"));
}

// The offscreen context and an empty world at 1280 x 720; null (the benchmark skipped) when no
// context can be made.
tl::GLWindow* FreshWorld(benchmark::State& state) {
    std::string why;
    tl::GLWindow* w = Window(why);
    if (!w) {
        state.SkipWithError(("no OpenGL context: " + why).c_str());
        return nullptr;
    }
    tl::Engine::Get().Reset();
    tl::Screen::SetSize(1280, 720);
    return w;
}

// What a drawn scene of the game needs around it: a preference store in `folder`, silent
// sound, the train templates, the models, the interface's look and painter, and the themes.
void OpenDrawnWorld(const std::filesystem::path& folder) {
    tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
    tl::Audio::Init(true);
    RegisterTrainTemplates();
    tl::LevelModels::Enable(true);
    tl::InstallInterfaceLook();
    tl::InterfacePainter::Install();
    bench::Themes();
}

// Everything OpenDrawnWorld and the renderer's set-up put in place, taken down again.
void CloseDrawnWorld(const std::filesystem::path& folder) {
    tl::Renderer& r = tl::Renderer::Get();
    r.RemoveFrameHook();
    r.SetAdaptiveResolution(false);
    tl::InterfacePainter::Uninstall();
    tl::LevelModels::Enable(false);
    tl::Engine::Get().Reset();
    r.SetDevice(nullptr);
    tl::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void RenderDemoFrame(benchmark::State& state) {
    tl::GLWindow* w = FreshWorld(state);
    if (!w) return;
    const tl::GLDevice::Settings s = DeviceFor(state, *w);
    tl::Renderer& r = tl::Renderer::Get();
    r.SetDevice(std::make_unique<tl::GLDevice>(s));
    r.InstallFrameHook();
    tl::RegisterRenderDemoScene();
    tl::SceneManager::LoadSceneNow("RenderDemo");
    MeasureFrames(state, *w, s);
    r.RemoveFrameHook();
    tl::Engine::Get().Reset();
    r.SetDevice(nullptr);
}
BENCHMARK(RenderDemoFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A career level driven at full throttle until the train holds its top speed (where the
// motion blur is on); with a theme, the same level dressed in it. Hints on the way are answered
// as a player would. `measure` then runs the frames.
template <class Measure>
void DriveLevel(benchmark::State& state, int number, const std::string& theme, Measure measure) {
    tl::GLWindow* w = FreshWorld(state);
    if (!w) return;
    const auto folder = std::filesystem::temp_directory_path() / ("trackline-bench-render-" + std::to_string(::getpid()));
    const std::string name = "Level" + std::to_string(number);
    std::filesystem::path levels = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels";
    if (!theme.empty()) {
        std::ifstream in(levels / (name + ".json"));
        nlohmann::json level = nlohmann::json::parse(in);
        level["scenery"]["theme"] = theme;
        levels = folder / "levels";
        std::filesystem::create_directories(levels);
        std::ofstream(levels / (name + ".json")) << level.dump();
    }
    OpenDrawnWorld(folder);
    tl::RegisterLevelScenes(levels, {});
    tl::AutomationDriver driver(1.0 / 60.0);
    tl::RegisterUiAutomation(driver);
    auto answer = [&driver](const nlohmann::json& command) { return nlohmann::json::parse(driver.HandleLine(command.dump())); };
    auto ask = [&answer](const nlohmann::json& command) { return answer(command).value("ok", false); };

    const tl::GLDevice::Settings s = DeviceFor(state, *w);
    tl::Renderer& r = tl::Renderer::Get();
    r.SetDevice(std::make_unique<tl::GLDevice>(s));
    // As the game has it: the 3D view's resolution follows the frame time.
    r.SetAdaptiveResolution(true);
    // The opening and the station stop are not drawn: only the driving is measured, past the
    // guided start (which holds the train until its hints are answered).
    tl::PlayerPrefs::SetInt(PreferenceKeys::TutorialDone, 1);
    tl::PlayerPrefs::SetInt("CurrentLevel_Playerpref", number);
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    bool ready = ask({{"cmd", "load"}, {"scene", name}}) &&
                 ask({{"cmd", "wait"}, {"for", {{"visible", "DoorOpen"}}}, {"timeout", 20}}) &&
                 ask({{"cmd", "click"}, {"name", "DoorOpen"}}) &&
                 ask({{"cmd", "wait"}, {"for", {{"active", "DoorClose"}}}, {"timeout", 5}}) &&
                 ask({{"cmd", "click"}, {"name", "DoorClose"}}) &&
                 ask({{"cmd", "wait"}, {"for", {{"state", "GamePlay"}}}, {"timeout", 5}}) &&
                 ask({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    const auto* train = tl::FindObjectOfType<TrainMovementScript>();
    // 25 s of driving (Level1's train is at its top speed by then), longer if the train is not
    // yet, up to a minute; a quarter of a second at a time, a hint's OK pressed as it shows.
    auto atTop = [train] { return train->m_fTrainSpeed >= train->_fMaxSpeedOfTrain - 10.0f; };
    for (int step = 0; ready && train && step < 240 && (step < 100 || !atTop()); ++step) {
        if (answer({{"cmd", "find"}, {"name", "InsOkButton"}}).value("visible", false)) {
            ask({{"cmd", "click"}, {"name", "InsOkButton"}});
            ask({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
        }
        ready = ask({{"cmd", "advance"}, {"seconds", 0.25}});
    }
    if (!ready || !train) {
        state.SkipWithError((name + " did not get going").c_str());
    } else if (!atTop()) {
        state.SkipWithError("the train is not at its top speed");
    } else {
        state.counters["speed"] = train->m_fTrainSpeed;
        r.InstallFrameHook();
        measure(*w, s);
    }
    CloseDrawnWorld(folder);
}
template <class Measure>
void DriveFirstLevel(benchmark::State& state, const std::string& theme, Measure measure) {
    DriveLevel(state, 1, theme, measure);
}
void CareerLevelFrame(benchmark::State& state) {
    DriveFirstLevel(state, "", [&](const tl::GLWindow& w, const tl::GLDevice::Settings& s) { MeasureFrames(state, w, s); });
}
// The same drive seen from the cab: the drawn cab, its gauge and handle, and the line ahead.
void CabViewFrame(benchmark::State& state) {
    DriveFirstLevel(state, "", [&](const tl::GLWindow& w, const tl::GLDevice::Settings& s) {
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView;
        if (auto* camera = CameraSmoothFollowWithRotation::Instance()) camera->SetTargetForCameraToFollow();
        for (int i = 0; i < 10; ++i) tl::Engine::Get().Frame(1.0 / 60.0);
        MeasureFrames(state, w, s);
    });
}
void ThemedLevelFrame(benchmark::State& state, const std::string& theme) {
    DriveFirstLevel(state, theme, [&](const tl::GLWindow& w, const tl::GLDevice::Settings& s) { MeasureFrames(state, w, s); });
}

// Resident memory of the process, in megabytes.
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Offscreen frames as the game runs them without a display: nothing waits for the picture but
// the device's own pacing, so memory must stay flat however far the rasteriser lags. Compares
// the resident memory after 200 and after 2000 frames (the goal: within 10 %).
void OffscreenMemory(benchmark::State& state) {
    DriveFirstLevel(state, "", [&](const tl::GLWindow&, const tl::GLDevice::Settings&) {
        double at200 = 0.0, at2000 = 0.0;
        for (auto _ : state) {
            for (int frame = 1; frame <= 2000; ++frame) {
                tl::Engine::Get().Frame(1.0 / 60.0);
                if (frame == 200) at200 = ResidentMegabytes();
            }
            at2000 = ResidentMegabytes();
        }
        state.counters["rss_mb_200_frames"] = at200;
        state.counters["rss_mb_2000_frames"] = at2000;
        state.counters["growth_percent"] = at200 > 0.0 ? (at2000 / at200 - 1.0) * 100.0 : 0.0;
    });
}
BENCHMARK(OffscreenMemory)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A fixed number of frames, so every run draws the same stretch of the line.
BENCHMARK(CareerLevelFrame)->Arg(0)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CabViewFrame)->Arg(0)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();
// Level1 dressed in each of the other themes.
const bool kThemesRegistered = [] {
    for (const std::string& theme : bench::Themes()) {
        if (theme == "plains") continue;
        benchmark::RegisterBenchmark(("ThemedLevelFrame/" + theme).c_str(), [theme](benchmark::State& state) { ThemedLevelFrame(state, theme); })
            ->Arg(0)
            ->Iterations(120)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

// Every career level as the game ships it, driven the same way: the most expensive of them must
// hold the frame budget too. `--benchmark_filter='CareerFrame/Level30/'` picks one.
const bool kCareerFramesRegistered = [] {
    for (const auto& [number, file] : bench::CareerLevelFiles()) {
        benchmark::RegisterBenchmark(("CareerFrame/Level" + std::to_string(number)).c_str(),
                                     [number = number](benchmark::State& state) {
                                         DriveLevel(state, number, "", [&](const tl::GLWindow& w, const tl::GLDevice::Settings& s) {
                                             MeasureFrames(state, w, s);
                                         });
                                     })
            ->Arg(0)
            ->Iterations(120)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

// The menu scene: the main page over the showcase train rolling through its scenery, once the
// camera's opening flight is over and the train has got going. Within a level's frame budget.
void MenuSceneFrame(benchmark::State& state) {
    tl::GLWindow* w = FreshWorld(state);
    if (!w) return;
    const auto folder = std::filesystem::temp_directory_path() / ("trackline-bench-menu-" + std::to_string(::getpid()));
    OpenDrawnWorld(folder);
    tl::RegisterMenuScenes();
    const tl::GLDevice::Settings s = DeviceFor(state, *w);
    tl::Renderer& r = tl::Renderer::Get();
    r.SetDevice(std::make_unique<tl::GLDevice>(s));
    r.SetAdaptiveResolution(true);
    tl::SceneManager::LoadSceneNow("GameUI");
    for (int frame = 0; frame < 60 * 8; ++frame) tl::Engine::Get().Frame(1.0 / 60.0);
    const auto* train = tl::FindObjectOfType<MenuTrainMovement>();
    if (!train || train->m_fTrainSpeed <= 0.0f) {
        state.SkipWithError("the showcase train is not rolling");
    } else {
        state.counters["speed"] = train->m_fTrainSpeed;
        r.InstallFrameHook();
        MeasureFrames(state, *w, s);
    }
    CloseDrawnWorld(folder);
}
BENCHMARK(MenuSceneFrame)->Arg(0)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

// The traffic fixture level (tests/fixtures/levels/traffic-crossing.json) as its road
// crossing comes up: the gates coming down with their lamps blinking, a car crossing and a
// van pulling up, people on foot, and a train running on the parallel track, all in view of
// the chase camera.
void TrafficLevelFrame(benchmark::State& state) {
    tl::GLWindow* w = FreshWorld(state);
    if (!w) return;
    const auto folder = std::filesystem::temp_directory_path() / ("trackline-bench-traffic-" + std::to_string(::getpid()));
    OpenDrawnWorld(folder);
    tl::RegisterLevelScenes(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels",
                            {std::filesystem::path(TRACKLINE_SOURCE_DIR) / "tests" / "fixtures" / "levels"});
    tl::AutomationDriver driver(1.0 / 60.0);
    tl::RegisterUiAutomation(driver);
    auto ask = [&driver](const nlohmann::json& command) {
        return nlohmann::json::parse(driver.HandleLine(command.dump())).value("ok", false);
    };
    const tl::GLDevice::Settings s = DeviceFor(state, *w);
    tl::Renderer& r = tl::Renderer::Get();
    r.SetDevice(std::make_unique<tl::GLDevice>(s));
    r.SetAdaptiveResolution(true);
    tl::PlayerPrefs::SetInt(PreferenceKeys::TutorialDone, 1);
    // The level boards by itself; the train is driven to just short of the gates' zone. Whatever
    // ran before, it starts from the beginning.
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    bool ready = ask({{"cmd", "load"}, {"scene", "Level904"}}) && ask({{"cmd", "wait"}, {"for", {{"state", "GamePlay"}}}, {"timeout", 10}}) &&
                 ask({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    const auto* train = tl::FindObjectOfType<TrainMovementScript>();
    for (int i = 0; ready && train && i < 60 * 90 && train->_EngineRigidBody && train->_EngineRigidBody->position().z < 560.0f; ++i)
        tl::Engine::Get().Frame(1.0 / 60.0);
    if (!ready || !train || !train->_EngineRigidBody || train->_EngineRigidBody->position().z < 560.0f) {
        state.SkipWithError("the traffic level did not get going");
    } else {
        r.InstallFrameHook();
        MeasureFrames(state, *w, s);
    }
    CloseDrawnWorld(folder);
}
BENCHMARK(TrafficLevelFrame)->Arg(0)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
