// Cost of the preference store's calls. Every write is flushed to the device before it
// returns, so SetInt measures the device's flush as much as our code; reads never touch the
// device once the store's pages are cached.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder for one benchmark, removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "trackline-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        tl::PlayerPrefs::Open(folder_ / "prefs.sqlite3");
    }
    ~ScratchStore() {
        tl::PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

private:
    fs::path folder_;
};

void BM_SetInt(benchmark::State& state) {
    ScratchStore store;
    int i = 0;
    for (auto _ : state) tl::PlayerPrefs::SetInt("sTotalCoinsAvaliable", ++i);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetIntManyKeys(benchmark::State& state) {
    ScratchStore store;
    int i = 0;
    for (auto _ : state) {
        tl::PlayerPrefs::SetInt("StarsGainedInEachLevel" + std::to_string(i % 30 + 1), i % 4);
        ++i;
    }
}
BENCHMARK(BM_SetIntManyKeys)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    ScratchStore store;
    for (int level = 1; level <= 30; ++level) {
        tl::PlayerPrefs::SetInt("StarsGainedInEachLevel" + std::to_string(level), level % 4);
    }
    const std::string key = "StarsGainedInEachLevel17";
    for (auto _ : state) benchmark::DoNotOptimize(tl::PlayerPrefs::GetInt(key));
}
BENCHMARK(BM_GetInt);

void BM_GetIntMissing(benchmark::State& state) {
    ScratchStore store;
    const std::string key = "videosWatched2";
    for (auto _ : state) benchmark::DoNotOptimize(tl::PlayerPrefs::GetInt(key, 7));
}
BENCHMARK(BM_GetIntMissing);

// The level-selection page reads the stars of all 30 levels each time it is shown.
void BM_GetInt30Levels(benchmark::State& state) {
    ScratchStore store;
    std::string keys[30];
    for (int level = 1; level <= 30; ++level) {
        keys[level - 1] = "StarsGainedInEachLevel" + std::to_string(level);
        tl::PlayerPrefs::SetInt(keys[level - 1], level % 4);
    }
    for (auto _ : state) {
        int total = 0;
        for (const auto& k : keys) total += tl::PlayerPrefs::GetInt(k);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_GetInt30Levels);

}  // namespace
