#include "app/App.h"

#include <chrono>
#include <csignal>
#include <iostream>

#include "app/AutomationDriver.h"
#include "app/Registration.h"
#include "core/GlobalVariables.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/AppData.h"
#include "platform/storage/PlayerPrefs.h"

#ifndef TRACKLINE_ASSET_DIR
#define TRACKLINE_ASSET_DIR "assets"
#endif

namespace tl {
namespace {

Options g_options;
std::filesystem::path g_assets;
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

std::filesystem::path FindAssets(const Options& o) {
    if (!o.assetDir.empty()) return o.assetDir;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"}) {
            if (std::filesystem::is_directory(candidate / "levels", ec)) return candidate;
        }
    }
    return TRACKLINE_ASSET_DIR;
}

}  // namespace

const std::filesystem::path& App::AssetDir() { return g_assets; }
const Options& App::options() { return g_options; }

bool App::Start(const Options& options) {
    g_options = options;
    Log::SetVerbose(options.verbose);
    if (!options.dataDir.empty()) AppData::SetFolder(options.dataDir);
    const auto& folder = AppData::Folder();
    Log::SetFile(folder / "trackline.log");
    PlayerPrefs::Open(folder / "prefs.sqlite3");
    g_assets = FindAssets(options);

    const std::uint64_t seed = options.seed.value_or(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::InitState(seed);

    // Runs without a display stay silent; the silent device still records what played.
    Audio::Init(options.headless || options.offscreen || options.trainTest);
    RegisterEverything(g_assets, options.levelDirs, options.themeDirs);
    // There is no mode screen yet: the game opens straight into the career, with its guided
    // first level and the train's progress along the line.
    GlobalVariables::isSinglePlayerMode = true;
    Log::Info("Trackline started (data folder " + folder.string() + ")");
    return true;
}

bool App::LoadFirstScene(const Options& options) {
    const std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
    if (!SceneManager::Has(first)) {
        std::cerr << "trackline: no scene named \"" << first << "\". Known scenes:";
        for (const auto& n : SceneManager::Names()) std::cerr << ' ' << n;
        std::cerr << '\n';
        return false;
    }
    return SceneManager::LoadSceneNow(first);
}

int App::RunHeadless(const Options& options) {
    if (!LoadFirstScene(options)) return 2;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    int code = 0;
    if (options.automation) {
        AutomationDriver driver(options.dt);
        RegisterAutomationCommands(driver);
        AutomationDriver::SetCurrent(&driver);
        code = driver.Serve(std::cin, std::cout);
        AutomationDriver::SetCurrent(nullptr);
    } else {
        for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            if (g_stop || Engine::Get().quitRequested()) break;
            Engine::Get().Frame(options.dt);
        }
    }
    Shutdown();
    return code;
}

void App::Shutdown() {
    Engine::Get().SendApplicationQuit();
    Audio::Shutdown();
    Log::Info("Trackline stopped");
    PlayerPrefs::Close();
    Log::SetFile({});
}

}  // namespace tl
