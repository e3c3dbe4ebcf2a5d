// Building a career level's scene from its file: reading and checking the file, then making
// every object of the scene (the goal is under 20 ms for the whole build).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/levels/LevelFileReader.h"
#include "data/themes/ThemeCatalog.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

namespace {

const std::filesystem::path kLevel1 = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels" / "Level1.json";

// Level files name their theme among those loaded, as the game loads them at start-up.
tl::LevelFileReader::Result LoadLevel1() {
    static const bool themes = (tl::ThemeCatalog::Load({std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "themes"}), true);
    (void)themes;
    return tl::LevelFileReader::Load(kLevel1);
}

void ReadAndCheckLevelFile(benchmark::State& state) {
    for (auto _ : state) {
        auto result = LoadLevel1();
        benchmark::DoNotOptimize(result);
        if (!result.ok()) state.SkipWithError("Level1.json is refused");
    }
}
BENCHMARK(ReadAndCheckLevelFile)->Unit(benchmark::kMillisecond);

// What loading the level costs once the file has been read at start-up: the objects are made
// and wake once the scene is complete, as a scene switch does it.
void BuildLevelScene(benchmark::State& state) {
    auto result = LoadLevel1();
    if (!result.ok()) {
        state.SkipWithError("Level1.json is refused");
        return;
    }
    tl::Engine& engine = tl::Engine::Get();
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Reset();
        tl::Log::ClearBuffer();
        state.ResumeTiming();
        {
            tl::Engine::Batch batch;
            tl::LevelSceneBuilder::Build(*result.level);
        }
        objects = engine.objects().size();
    }
    state.counters["objects"] = static_cast<double>(objects);
    engine.Reset();
}
BENCHMARK(BuildLevelScene)->Unit(benchmark::kMillisecond);

// The whole path from the file on disk to a woken scene.
void ReadAndBuildLevelScene(benchmark::State& state) {
    tl::Engine& engine = tl::Engine::Get();
    for (auto _ : state) {
        state.PauseTiming();
        engine.Reset();
        tl::Log::ClearBuffer();
        state.ResumeTiming();
        auto result = LoadLevel1();
        tl::Engine::Batch batch;
        tl::LevelSceneBuilder::Build(*result.level);
    }
    engine.Reset();
}
BENCHMARK(ReadAndBuildLevelScene)->Unit(benchmark::kMillisecond);

}  // namespace
