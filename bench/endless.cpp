// The endless line played headless for half an hour of game time at full throttle, stopping at
// every station: the process's resident memory and the scene's object count after 5 and after
// 30 minutes, which should be within 10 % of each other (pieces are reused, never made anew),
// and the pieces passed.
//   build/release/bench/bench_endless
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/Registration.h"
#include "core/PreferenceKeys.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

using Json = nlohmann::json;
const std::filesystem::path kAssets = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets";

// The second field of statm is the resident set in pages, so it is scaled by the page size: 25600
// pages of 4096 bytes give 100 MB. If the file can't be opened, both numbers stay 0 and so does
// the result.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

Json Value(const std::string& path) { return tl::Inspector::Get(path).value; }

void EndlessHalfHour(benchmark::State& state) {
    // The process id in the name keeps two runs at the same time from sharing a preference store.
    const auto folder = std::filesystem::temp_directory_path() / ("trackline-bench-endless-" + std::to_string(::getpid()));
    tl::Engine::Get().Reset();
    tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
    tl::Audio::Init(true);
    tl::RegisterEverything(kAssets, {});
    tl::AutomationDriver driver(1.0 / 60.0);
    tl::RegisterAutomationCommands(driver);
    // A reply without an "ok" field counts as a refusal.
    auto ask = [&driver](const Json& command) { return Json::parse(driver.HandleLine(command.dump())).value("ok", false); };

    for (auto _ : state) {
        // The same seed on each run, so that memory and object counts can be compared between
        // runs.
        tl::Random::InitState(7);
        tl::PlayerPrefs::SetInt(PreferenceKeys::TutorialDone, 1);
        // The steps run in order and the first refusal stops the chain: the doors must open before
        // they can close, and play begins only after that. On failure the break still reaches the
        // teardown below the loop.
        if (!tl::SceneManager::LoadSceneNow("Endless") || !ask({{"cmd", "wait"}, {"for", {{"state", "StartStation"}}}, {"timeout", 10}}) ||
            !ask({{"cmd", "click"}, {"name", "DoorOpen"}}) ||
            !ask({{"cmd", "wait"}, {"for", {{"active", "DoorClose"}}}, {"timeout", 5}}) ||
            !ask({{"cmd", "click"}, {"name", "DoorClose"}}) ||
            !ask({{"cmd", "wait"}, {"for", {{"state", "GamePlay"}}}, {"timeout", 3}})) {
            state.SkipWithError("the endless scene did not start");
            break;
        }
        double rssAtFive = 0.0, objectsAtFive = 0.0;
        bool braking = false;
        const double dt = driver.frameSeconds();
        // Each pass decides once and then runs 30 frames; at 1/60 s a frame that is half a second
        // of play, about 3600 passes in all.
        for (double seconds = 0.0; seconds < 1800.0; seconds += 30 * dt) {
            // A zero object count doubles as "not sampled yet", so the five-minute figures are
            // taken once.
            if (objectsAtFive == 0.0 && seconds >= 300.0) {
                rssAtFive = ResidentMegabytes();
                objectsAtFive = static_cast<double>(tl::Engine::Get().objects().size());
            }
            if (Value("GlobalVariables.mGameState") == "GamePlay") {
                const Json stop = Value("PatternManager.stationAhead");
                const double z = Value("TrainMovementScript._EngineRigidBody.position")[2].get<double>();
                const double v = Value("TrainMovementScript.m_fTrainSpeed").get<double>();
                // The aim is 15 short of the station's z. With no station ahead the distance is
                // 1e9, which keeps both brake conditions false.
                const double toStop = stop.is_array() ? stop[2].get<double>() - 15.0 - z : 1e9;
                const bool nearStop = toStop < 60.0;
                // The first condition acts only from 60 out, so only at speeds above about 52: at
                // 60 it brakes from 75 down to 60. Closer in, the train coasts or creeps below 8,
                // and the brake returns for the last 3 and stays on past the mark.
                const bool brake = (toStop < v * v / 60.0 + 15.0 && v > 0.0 && !nearStop) || (nearStop && toStop < 3.0);
                ask({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", !brake && v < (nearStop ? 8.0 : 1e9) ? 1.0 : 0.0}});
                // Halt is a held button, so it is sent only when the decision changes.
                if (brake != braking) ask({{"cmd", brake ? "press" : "release"}, {"name", "Halt"}});
                braking = brake;
            }
            // Frames run in every game state, so station stops pass even though no driving
            // commands are sent then.
            for (int i = 0; i < 30; ++i) tl::Engine::Get().Frame(dt);
        }
        const double rssAtThirty = ResidentMegabytes();
        const double objectsAtThirty = static_cast<double>(tl::Engine::Get().objects().size());
        state.counters["rss_mb_5min"] = rssAtFive;
        state.counters["rss_mb_30min"] = rssAtThirty;
        state.counters["rss_growth_pct"] = rssAtFive > 0.0 ? 100.0 * (rssAtThirty - rssAtFive) / rssAtFive : 0.0;
        state.counters["objects_5min"] = objectsAtFive;
        state.counters["objects_30min"] = objectsAtThirty;
        state.counters["pieces"] = Value("PatternManager.placedCount").get<double>();
        state.counters["state_failed"] = Value("GlobalVariables.mGameState") == "LevelFailed" ? 1.0 : 0.0;
    }
    // The scene is torn down while sound and the store are still open; the folder goes last, once
    // the store is closed.
    tl::Engine::Get().Reset();
    tl::Audio::Shutdown();
    tl::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
// One iteration, since the library would otherwise choose the count itself and could repeat the
// half hour.
BENCHMARK(EndlessHalfHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
