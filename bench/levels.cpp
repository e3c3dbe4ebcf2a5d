// Building a career level's scene as the player gets it: reading and checking the file, then
// making every object of the scene with its models (the land, the track, the scenery of its
// theme), woken once the scene is complete, as a scene switch does it. For Level1, for Level1
// dressed in every theme, and for Level1 laid four times over (a line four times as long, as
// busy per kilometre): the build should grow with the line's length, no faster.
//
// The goal: within 20 ms for every theme's Level1, and within 4.5 times that for the level four
// times as long. Best of several runs on a shared machine:
//   build/release/bench/bench_levels --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "data/levels/LevelFileReader.h"
#include "models/LevelModels.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "support/CareerLevels.h"
#include "support/LongerLevel.h"
#include "support/Themes.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets";
const std::filesystem::path kLevel1 = kAssets / "levels" / "Level1.json";

void ReadAndCheckLevelFile(benchmark::State& state) {
    bench::Themes();
    for (auto _ : state) {
        auto result = tl::LevelFileReader::Load(kLevel1);
        benchmark::DoNotOptimize(result);
        if (!result.ok()) state.SkipWithError("Level1.json is refused");
    }
}
BENCHMARK(ReadAndCheckLevelFile)->Unit(benchmark::kMillisecond);

// Level1 made `copies` times as long and dressed in `theme` (empty: its own).
nlohmann::json Level1(int copies, const std::string& theme) {
    nlohmann::json level = nlohmann::json::parse(std::ifstream(kLevel1));
    if (copies > 1) level = bench::LongerLevel(level, copies);
    if (!theme.empty()) level["scenery"]["theme"] = theme;
    return level;
}

// What loading the level costs once the file has been read at start-up.
void Build(benchmark::State& state, const nlohmann::json& document) {
    bench::Themes();
    auto result = tl::LevelFileReader::FromJson(document);
    if (!result.ok()) {
        state.SkipWithError("the level is refused");
        return;
    }
    tl::Engine& engine = tl::Engine::Get();
    tl::LevelModels::Enable(true);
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
    state.counters["line_km"] = bench::LineLength(document["line"]) / 1000.0;
    tl::LevelModels::Enable(false);
    engine.Reset();
}

void BuildLevel1(benchmark::State& state) { Build(state, Level1(1, "")); }
BENCHMARK(BuildLevel1)->Unit(benchmark::kMillisecond);

// Level1 dressed in each of the other themes.
const bool kThemesRegistered = [] {
    for (const std::string& theme : bench::Themes()) {
        if (theme == "plains") continue;
        benchmark::RegisterBenchmark(("BuildLevel1InTheme/" + theme).c_str(), [theme](benchmark::State& state) {
            Build(state, Level1(1, theme));
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// Every level of the career as the game ships it, each within 20 ms.
const bool kCareerLevelsRegistered = bench::RegisterCareerLevels(Build);

void BuildLevel1FourTimesAsLong(benchmark::State& state) { Build(state, Level1(4, "")); }
BENCHMARK(BuildLevel1FourTimesAsLong)->Unit(benchmark::kMillisecond);

// The largest level the validator admits (docs/level-format.md), on the plains and in the
// forest: within 50 ms while every theme's Level1 keeps within 20 ms.
void BuildLargestAllowedLevel(benchmark::State& state, const char* theme) {
    nlohmann::json level = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "tests" / "fixtures" / "levels-limits" / "largest.json"));
    level["scenery"]["theme"] = theme;
    Build(state, level);
}
BENCHMARK_CAPTURE(BuildLargestAllowedLevel, plains, "plains")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildLargestAllowedLevel, forest, "forest")->Unit(benchmark::kMillisecond);

// The whole path from the file on disk to a woken scene.
void ReadAndBuildLevel1(benchmark::State& state) {
    bench::Themes();
    tl::Engine& engine = tl::Engine::Get();
    tl::LevelModels::Enable(true);
    for (auto _ : state) {
        state.PauseTiming();
        engine.Reset();
        tl::Log::ClearBuffer();
        state.ResumeTiming();
        auto result = tl::LevelFileReader::Load(kLevel1);
        tl::Engine::Batch batch;
        tl::LevelSceneBuilder::Build(*result.level);
    }
    tl::LevelModels::Enable(false);
    engine.Reset();
}
BENCHMARK(ReadAndBuildLevel1)->Unit(benchmark::kMillisecond);

}  // namespace
