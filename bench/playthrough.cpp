// Level1 played headless from its first station to the level-complete pop-up, as a player has
// it: a simple driver keeps to the speed limits, stops in every stop zone and answers the hints;
// every frame is an ordinary engine frame at 1/60 s. Reported as times real time (seconds of
// play per second of work) and the cost of a frame, for Level1 and for the same level laid four
// times over (four times as long, as busy per kilometre), whose frames should cost about the
// same: the train only ever deals with what is near it.
//
// The goal is 5000 times real time for Level1, and a frame of the long level within 1.5 times a
// frame of Level1. Best of several runs on a shared machine:
//   build/release/bench/bench_playthrough --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/Registration.h"
#include "core/GlobalVariables.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "core/PreferenceKeys.h"
#include "support/LongerLevel.h"

namespace {

using Json = nlohmann::json;
const std::filesystem::path kAssets = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets";

struct Run {
    long long frames = 0;
    double seconds = 0.0;  // wall-clock time of the frames
    bool complete = false;
};

Json Value(const std::string& path) { return tl::Inspector::Get(path).value; }

// Drives the loaded level to its end; decisions every half second of play, like a person's.
Run Play(tl::AutomationDriver& driver, const std::vector<double>& stops) {
    auto ask = [&driver](const Json& command) { return Json::parse(driver.HandleLine(command.dump())).value("ok", false); };
    Run run;
    if (!ask({{"cmd", "wait"}, {"for", {{"state", "StartStation"}}}, {"timeout", 10}}) ||
        !ask({{"cmd", "click"}, {"name", "DoorOpen"}}) ||
        !ask({{"cmd", "wait"}, {"for", {{"active", "DoorClose"}}}, {"timeout", 5}}) ||
        !ask({{"cmd", "click"}, {"name", "DoorClose"}}) ||
        !ask({{"cmd", "wait"}, {"for", {{"state", "GamePlay"}}}, {"timeout", 3}})) {
        return run;
    }
    double throttle = -1.0;
    bool braking = false;
    std::size_t nextStop = 0;
    bool atStation = false;
    const long long limitFrames = 60LL * 60 * 40;
    tl::Engine& engine = tl::Engine::Get();
    const auto start = std::chrono::steady_clock::now();
    while (run.frames < limitFrames) {
        const std::string state = Value("GlobalVariables.mGameState").get<std::string>();
        if (state == "LevelComplete") {
            run.complete = true;
            break;
        }
        if (state == "MiddleStation" && !atStation) ++nextStop;
        atStation = state == "MiddleStation";
        if (state == "Instruction") {
            const bool ok = Json::parse(driver.HandleLine(Json{{"cmd", "find"}, {"name", "InsOkButton"}}.dump()))
                                .value("visible", false);
            ask({{"cmd", "click"}, {"name", ok ? "InsOkButton" : "Halt"}});
            braking = false;
        } else if (state == "GamePlay") {
            const double z = Value("TrainMovementScript._EngineRigidBody.position")[2].get<double>();
            const double v = Value("TrainMovementScript.m_fTrainSpeed").get<double>();
            const double limit = Value("TrainMovementScript.m_iSpeedLimiterValue").get<double>();
            const double toStop = nextStop < stops.size() ? stops[nextStop] - z : 1e9;
            const bool nearStop = toStop < 60.0;
            const bool brake = (toStop < v * v / 60.0 + 15.0 && v > 0.0 && !nearStop) || (nearStop && toStop < 3.0) || v > limit + 2;
            const double wanted = !brake && v < (nearStop ? 8.0 : limit - 4.0) ? 1.0 : 0.0;
            if (wanted != throttle) {
                ask({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", wanted}});
                throttle = wanted;
            }
            if (brake != braking) {
                ask({{"cmd", brake ? "press" : "release"}, {"name", "Halt"}});
                braking = brake;
            }
        }
        for (int i = 0; i < 30; ++i) engine.Frame(driver.frameSeconds());
        run.frames += 30;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// `copies`: how many times Level1's line is laid end to end.
void PlayLevel1(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / ("trackline-bench-play-" + std::to_string(::getpid()));
    std::vector<std::filesystem::path> extra;
    Json level = Json::parse(std::ifstream(kAssets / "levels" / "Level1.json"));
    double metres = bench::LineLength(level["line"]);
    if (copies > 1) {
        metres = bench::WriteLongerLevel1(kAssets, folder / "levels", copies);
        extra.push_back(folder / "levels");
        level = Json::parse(std::ifstream(folder / "levels" / "Level1.json"));
    }
    std::vector<double> stops;
    for (std::size_t i = 1; i < level["stations"].size(); ++i) {
        const Json& zone = level["stations"][i]["stopZone"];
        stops.push_back((zone["from"].get<double>() + zone["to"].get<double>()) / 2.0);
    }

    tl::Engine::Get().Reset();
    tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
    tl::Audio::Init(true);
    tl::RegisterEverything(kAssets, extra);
    GlobalVariables::isSinglePlayerMode = true;
    tl::AutomationDriver driver(1.0 / 60.0);
    tl::RegisterAutomationCommands(driver);

    Run last;
    long long frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        tl::Random::InitState(7);
        tl::Log::ClearBuffer();
        tl::PlayerPrefs::SetInt(PreferenceKeys::TutorialDone, 1);
        tl::PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, 1);
        const bool loaded = tl::SceneManager::LoadSceneNow("Level1");
        state.ResumeTiming();
        last = loaded ? Play(driver, stops) : Run{};
        frames += last.frames;
        seconds += last.seconds;
        if (!last.complete) {
            state.SkipWithError("the driver did not finish the level");
            break;
        }
    }
    if (frames > 0 && seconds > 0.0) {
        state.counters["x_real_time"] = static_cast<double>(frames) / 60.0 / seconds;
        state.counters["frame_us"] = seconds * 1e6 / static_cast<double>(frames);
        state.counters["frames"] = static_cast<double>(last.frames);
        state.counters["line_km"] = metres / 1000.0;
    }
    tl::Engine::Get().Reset();
    tl::Audio::Shutdown();
    tl::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(PlayLevel1)->Arg(1)->Arg(4)->ArgName("copies")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
