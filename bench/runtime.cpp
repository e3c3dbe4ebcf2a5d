// Cost of the frame loop itself: an empty frame, and a frame with many active components,
// reported per component per frame.
#include <benchmark/benchmark.h>

#include "platform/scene/Engine.h"

namespace {

struct Busy : tl::Component {
    int n = 0;
    void Update() override { ++n; }
    void FixedUpdate() override { ++n; }
};

void EmptyFrame(benchmark::State& state) {
    tl::Engine& e = tl::Engine::Get();
    e.Reset();
    for (auto _ : state) e.Frame(1.0 / 60.0);
    e.Reset();
}
BENCHMARK(EmptyFrame);

void FrameWithComponents(benchmark::State& state) {
    tl::Engine& e = tl::Engine::Get();
    e.Reset();
    const auto count = static_cast<int>(state.range(0));
    // Ten components per object, as a level's objects usually carry several.
    for (int i = 0; i < count / 10; ++i) {
        tl::GameObject* g = tl::GameObject::Create("Busy");
        for (int j = 0; j < 10; ++j) g->AddComponent<Busy>();
    }
    for (auto _ : state) e.Frame(1.0 / 60.0);
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    e.Reset();
}
BENCHMARK(FrameWithComponents)->Arg(10000);

}  // namespace
