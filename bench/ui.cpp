// Cost of the interface per frame: a thousand running tweens, and an interface of 300
// controls hit-tested every frame under a moving finger. Each iteration is one whole frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiFactory.h"

namespace {

using tl::GameObject;

// Game time given to every frame, so tweens advance by the same step however long the frame takes
// to compute.
constexpr double kFrame = 1.0 / 60.0;

// These are process-wide singletons shared by the benchmarks, so each one calls this before
// building its objects and again after measuring, to leave nothing behind for the next.
void Fresh() {
    tl::Engine::Get().Reset();
    tl::Input::Reset();
    tl::EventSystem::Reset();
    tl::Tween::Reset();
    tl::Screen::Reset();
}

void RunningTweens(benchmark::State& state) {
    Fresh();
    const auto count = static_cast<int>(state.range(0));
    GameObject* canvas = tl::UiFactory::CreateCanvas("Canvas");
    for (int i = 0; i < count; ++i) {
        // A mix of what menus and levels run: moves, scales, fades and plain values.
        switch (i % 4) {
            case 0: {
                tl::GameObject* g = tl::GameObject::Create("Mover" + std::to_string(i));
                // The loops matter: this move lasts about 60 frames, and a tween that ended would
                // leave later iterations with less work while per_tween still divides by the full
                // count.
                tl::Tween::Move(g, {10, 0, static_cast<float>(i)}, 1.0f).setEase(tl::Ease::InOutSine).setLoopPingPong();
                break;
            }
            case 1: {
                tl::GameObject* g = tl::GameObject::Create("Scaler" + std::to_string(i));
                tl::Tween::Scale(g, glm::vec3(2.0f), 0.5f).setEase(tl::Ease::OutBack).setLoopPingPong();
                break;
            }
            case 2: {
                tl::GameObject* g = tl::UiFactory::CreateImage("Fader" + std::to_string(i), canvas, {0, 0}, {10, 10});
                tl::Tween::Alpha(g, 0.0f, 0.75f).setLoopPingPong();
                break;
            }
            default: {
                tl::GameObject* g = tl::GameObject::Create("Counter" + std::to_string(i));
                tl::Tween::Value(g, 0.0f, 100.0f, 2.0f).setLoopRestart().setOnUpdate([](float v) {
                    benchmark::DoNotOptimize(v);
                });
                break;
            }
        }
    }
    // One untimed frame, so work done only on the first frame after creation stays out of the
    // figures.
    tl::Engine::Get().Frame(kFrame);
    for (auto _ : state) tl::Engine::Get().Frame(kFrame);
    // Must be read before Fresh resets the tweens.
    state.counters["tweens"] = static_cast<double>(tl::Tween::runningCount());
    // A rate divides by elapsed time and kInvert flips it, giving seconds per tween per frame:
    // 1000 tweens in a 50 µs frame show as 50 ns.
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Fresh();
}
BENCHMARK(RunningTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 300 buttons in a 20 x 15 grid, each an image with a label, as a busy menu page has.
GameObject* BuildControls(int count) {
    GameObject* canvas = tl::UiFactory::CreateCanvas("Canvas");
    GameObject* page = tl::UiFactory::CreateObject("Page", canvas, {0, 0}, {1920, 1080});
    for (int i = 0; i < count; ++i) {
        // Positions are offsets from the page's centre: x runs from -912 to 912 and y from -504 to
        // 504. Button 47 is column 7, row 2, at (-240, -360). From 300 on, the row wraps to 0 and
        // buttons would overlap.
        const float x = -912.0f + 96.0f * static_cast<float>(i % 20);
        const float y = -504.0f + 72.0f * static_cast<float>((i / 20) % 15);
        GameObject* b = tl::UiFactory::CreateButton("Button" + std::to_string(i), page, "B", {x, y}, {90, 66});
        b->GetComponent<tl::Button>()->onClick.AddListener([](const std::string& n) { benchmark::DoNotOptimize(n); });
    }
    return canvas;
}

void HitTestedInterface(benchmark::State& state) {
    Fresh();
    const auto count = static_cast<int>(state.range(0));
    BuildControls(count);
    // The touch begins, and is handled by one frame, before timing starts, so the loop measures
    // only a finger already down and moving.
    tl::Input::InjectTouch(0, tl::TouchPhase::Began, {10, 10});
    tl::Engine::Get().Frame(kFrame);
    float x = 10.0f;
    for (auto _ : state) {
        // The finger sweeps over the whole interface, so every frame hits a different control.
        x = x > 1900.0f ? 10.0f : x + 37.0f;
        // x climbs by 37 from 10 to 1934 and then restarts, while y follows from 25 to 987.
        tl::Input::InjectTouch(0, tl::TouchPhase::Moved, {x, 20.0f + x * 0.5f});
        tl::Engine::Get().Frame(kFrame);
    }
    state.counters["controls"] = count;
    Fresh();
}
BENCHMARK(HitTestedInterface)->Arg(300)->Unit(benchmark::kMicrosecond);

void SingleRaycast(benchmark::State& state) {
    Fresh();
    const auto count = static_cast<int>(state.range(0));
    BuildControls(count);
    // No frame runs inside the loop, so this one has to bring the new interface up to date before
    // the raycasts.
    tl::Engine::Get().Frame(kFrame);
    float x = 10.0f;
    for (auto _ : state) {
        x = x > 1900.0f ? 10.0f : x + 37.0f;
        // Called directly, without a frame, so the time is that of the hit test alone.
        benchmark::DoNotOptimize(tl::EventSystem::Raycast({x, 540.0f}));
    }
    state.counters["controls"] = count;
    Fresh();
}
BENCHMARK(SingleRaycast)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
