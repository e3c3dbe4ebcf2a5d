#pragma once

// Registers one benchmark for every level file of the game's level folder,
// "BuildCareerLevel/Level<n>" in the order of the level numbers, each running `build` on the
// file's document. A level file added to assets/levels is measured without a change here; the
// goal is within 20 ms for each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace bench {

// The level files of the game's level folder by level number ("Level<n>.json").
inline std::map<int, std::filesystem::path> CareerLevelFiles() {
    const std::filesystem::path folder = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels";
    std::map<int, std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.rfind("Level", 0) != 0) continue;
        try {
            files[std::stoi(stem.substr(5))] = entry.path();
        } catch (const std::exception&) {
        }
    }
    return files;
}

template <class Build>
bool RegisterCareerLevels(Build build) {
    for (const auto& [number, file] : CareerLevelFiles()) {
        benchmark::RegisterBenchmark(("BuildCareerLevel/Level" + std::to_string(number)).c_str(),
                                     [build, file = file](benchmark::State& state) {
                                         build(state, nlohmann::json::parse(std::ifstream(file)));
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}

}  // namespace bench
