// The start-up with no service addresses, from the game's first scene to the menu: the
// services' chain (packaged documents, device time, no request) must cost no more than the
// plain pass-through first scene it replaced. Both are timed here, in frames at 1/60 s until
// "GameUI" is loaded, so the two figures sit side by side:
//   LP_NUM_THREADS=2 taskset -c 12,13 build/release/bench/bench_startup --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Registration.h"
#include "menus/NextSceneLoader.h"
#include "platform/audio/Audio.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/menus/MenuScenes.h"
#include "services/ServicesConfig.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets";

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    const auto folder = std::filesystem::temp_directory_path() / ("trackline-bench-startup-" + std::to_string(::getpid()));
    tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
    tl::Audio::Init(true);
    tl::RegisterEverything(kAssets, {});
    // The run as it was before the services' start-up: a first scene that only passes on.
    tl::SceneManager::Register("PassThroughStart", [] {
        tl::CreateRunObjects();
        tl::GameObject::Create("StartUp")->AddComponent<NextSceneLoader>()->NextScene = "BaseScene";
    });
    ServicesConfig::Current() = ServicesConfig{};
}

void StartToMenu(benchmark::State& state, const char* firstScene) {
    Prepare();
    for (auto _ : state) {
        tl::Engine::Get().Reset();
        tl::CreateRunObjects();
        tl::SceneManager::LoadSceneNow(firstScene);
        int frames = 0;
        while (tl::SceneManager::GetActiveScene().name != "GameUI" && frames < 2000) {
            tl::Engine::Get().Frame(1.0 / 60.0);
            ++frames;
        }
        if (frames >= 2000) state.SkipWithError("the menu never came");
    }
    if (tl::HttpClient::RequestsStarted() != 0) state.SkipWithError("a request went out");
    tl::Engine::Get().Reset();
}

void ServicesStartup(benchmark::State& state) { StartToMenu(state, tl::kFirstSceneName); }
BENCHMARK(ServicesStartup)->Unit(benchmark::kMillisecond);

void PassThroughStartup(benchmark::State& state) { StartToMenu(state, "PassThroughStart"); }
BENCHMARK(PassThroughStartup)->Unit(benchmark::kMillisecond);

}  // namespace
