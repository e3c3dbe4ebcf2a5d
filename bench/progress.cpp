/*
 * Times the conversions that saved progress goes through: the game record to and from its file
 * bytes and JSON, and integer arrays to and from their stored form. Inputs are built before each
 * timed loop, so only the conversion is measured.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "progress/GameData.h"
#include "progress/GameDataFile.h"
#include "progress/IntArrayPrefs.h"

namespace {

// Ten promoted names of equal length, so the record's size is the same on every call.
GameData TypicalRecord() {
    GameData d;
    d.isRated = true;
    d.miniMoregamesVersion = 12;
    for (int i = 0; i < 10; ++i) d.miniMoregames.push_back("com.example.promoted.game" + std::to_string(i));
    return d;
}

// A save at pause or quit encodes the record; a start decodes it and turns it into JSON.
void BM_SaveFileEncode(benchmark::State& state) {
    const GameData d = TypicalRecord();
    for (auto _ : state) benchmark::DoNotOptimize(GameDataFile::Encode(d));
}
BENCHMARK(BM_SaveFileEncode);

void BM_SaveFileDecodeToJson(benchmark::State& state) {
    const std::string bytes = GameDataFile::Encode(TypicalRecord());
    // The record is dereferenced unchecked, which relies on Decode accepting what Encode has just
    // made.
    for (auto _ : state) benchmark::DoNotOptimize(GameDataFile::Decode(bytes).record->ToJson());
}
BENCHMARK(BM_SaveFileDecodeToJson);

void BM_JsonParse(benchmark::State& state) {
    const std::string text = TypicalRecord().ToJson();
    for (auto _ : state) benchmark::DoNotOptimize(GameData::FromJson(text));
}
BENCHMARK(BM_JsonParse);

// The achievement counters: one entry per achievement.
void BM_IntArrayRoundTrip(benchmark::State& state) {
    const std::vector<std::int32_t> counts(static_cast<std::size_t>(state.range(0)), 17);
    for (auto _ : state) benchmark::DoNotOptimize(IntArrayPrefs::Decode(IntArrayPrefs::Encode(counts)));
}
// Two lengths a hundredfold apart show how the cost grows with the number of entries.
BENCHMARK(BM_IntArrayRoundTrip)->Arg(10)->Arg(1000);

}  // namespace
