#pragma once

// The race scene served by the automation driver, with a careful player at the controls when
// a test asks for one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/PreferenceKeys.h"
#include "data/levels/LevelFileReader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "race/RaceOpponentDriver.h"
#include "race/RaceSignal.h"
#include "race/TrainMultiPlayerManager.h"
#include "scenes/race/RaceSceneBuilder.h"
#include "support/LevelDriverTest.h"
#include "train/TrainMovementScript.h"
#include "world/TrainCollisionHandler.h"

class RaceDriverTest : public LevelDriverTest {
protected:
    // The folder of the race file the test plays.
    virtual std::filesystem::path RaceFolder() const { return std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "race"; }

    void SetUp() override {
        LevelDriverTest::SetUp();
        savedTrain = GlobalVariables::i_CurrentTrainSelected;
        tl::RegisterRaceScene(RaceFolder());
        auto read = tl::LevelFileReader::Load(RaceFolder() / "Multiplayer_Scenes.json");
        ASSERT_TRUE(read.ok());
        for (const tl::LevelSpeedLimit& l : read.level->speedLimits) limits.emplace_back(l.at, l.limit);
        finishAt = read.level->race->finishAt;
    }
    void TearDown() override {
        GlobalVariables::i_CurrentTrainSelected = savedTrain;
        GlobalVariables::isMultiPlayerMode = false;
        LevelDriverTest::TearDown();
    }

    // The race as `--seed` starts it, with the player in train `train`.
    void StartRace(std::uint64_t seed, int train = 0) {
        GlobalVariables::i_CurrentTrainSelected = train;
        tl::Random::InitState(seed);
        Ok({{"cmd", "load"}, {"scene", "Multiplayer_Scenes"}});
        loadedAt = Ok({{"cmd", "step"}, {"frames", 0}})["time"].get<double>();
        // The first frame makes the player's train.
        Ok({{"cmd", "step"}, {"frames", 1}});
        braking_ = false;
        throttle_ = 0.0f;
        signals_.clear();
        signalsFound_ = false;
    }
    // Frames until the level leaves play once the race has begun, or `seconds` have passed.
    // Each frame the careful player drives first when `drive` is set.
    std::string RunRace(double seconds, bool drive) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (drive) CarefulStep();
            Ok({{"cmd", "step"}, {"frames", 1}});
            const std::string s = State();
            if (s == "LevelComplete" || s == "LevelFailed") return s;
        }
        return State();
    }
    // The same, frames run straight on the engine, each one fixed step long: the motion model
    // adds its torque once a frame, so a frame may not span several fixed steps.
    eGAME_STATE RunRaceFast(double seconds) {
        const int frames = static_cast<int>(seconds / kFixedStep);
        for (int i = 0; i < frames; ++i) {
            CarefulStep();
            tl::Engine::Get().Frame(kFixedStep);
            const eGAME_STATE s = GlobalVariables::mGameState;
            if (s == eGAME_STATE::LevelComplete || s == eGAME_STATE::LevelFailed) break;
        }
        return GlobalVariables::mGameState;
    }
    static constexpr double kFixedStep = 0.02;

    const TrainMovementScript* Player() const { return TrainMovementScript::Instance(); }
    float PlayerFront() const { return Player()->_scrEngineColliderScript->transform()->position().z + 1.0f; }
    // Seconds of game time since the race scene was loaded.
    double Elapsed() { return Ok({{"cmd", "step"}, {"frames", 0}})["time"].get<double>() - loadedAt; }

    // A careful player: from "Go" on keeps every limit with room to brake for the next, comes to a stand
    // before a race signal that is red or will be when the train gets there, and otherwise
    // drives with the throttle open.
    void CarefulStep() {
        if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
        // A fair racer sets off at "Go", with the opponent.
        const TrainMultiPlayerManager* race = TrainMultiPlayerManager::Instance();
        const tl::GameObject* opponent = race ? race->newPlayerObject2.get() : nullptr;
        const RaceOpponentDriver* driver = opponent ? opponent->GetComponent<RaceOpponentDriver>() : nullptr;
        if (!driver || !driver->driving) return;
        const TrainMovementScript* train = Player();
        const float at = PlayerFront();
        const float speed = train->m_fTrainSpeed;
        auto mps = [](float shown) { return std::sqrt(std::max(0.0f, shown) * 5.0f); };
        auto from = [](float to, float room) { return std::sqrt(to * to + 2.0f * 2.5f * std::max(0.0f, room)); };
        int limit = 60;
        float best = 1e9f;
        for (const auto& [board, value] : limits) {
            if (board <= at) limit = value;
            else best = std::min(best, from(mps(static_cast<float>(value)), board - at - 10.0f));
        }
        best = std::min(best, mps(static_cast<float>(limit) - 2.0f));
        if (!signalsFound_) {
            signalsFound_ = true;
            for (RaceSignal* s : tl::FindObjectsOfType<RaceSignal>()) {
                if (!s->opponentTrack) signals_.emplace_back(s);
            }
        }
        for (const auto& ref : signals_) {
            const RaceSignal* s = ref.get();
            if (!s || s->breachAt <= at) continue;
            if (s->red || at < s->alertAt) best = std::min(best, from(0.0f, s->breachAt - at - 15.0f));
        }
        const float target = best * best / 5.0f;
        const bool brake = speed > target + 3.0f || (braking_ && speed > target);
        if (brake != braking_) {
            braking_ = brake;
            Ok({{"cmd", brake ? "press" : "release"}, {"name", "Halt"}});
        }
        if (brake) return;
        const float hold = std::clamp(target / train->_fMaxSpeedOfTrain, 0.0f, 1.0f);
        const float wanted = target < 1.0f ? 0.0f : (speed < target - 6.0f ? 1.0f : hold);
        if (wanted != throttle_) {
            throttle_ = wanted;
            Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", wanted}});
        }
    }

    // Every stored key there is, per-level ones for the career and the race's record.
    static std::set<std::string> StoredKeys() {
        std::set<std::string> out;
        for (const PreferenceKeys::Entry& e : PreferenceKeys::All()) {
            if (!e.perLevel) {
                if (tl::PlayerPrefs::HasKey(std::string(e.key))) out.insert(std::string(e.key));
                continue;
            }
            for (int level = 1; level <= 31; ++level) {
                const std::string key = std::string(e.key) + std::to_string(level);
                if (tl::PlayerPrefs::HasKey(key)) out.insert(key);
            }
        }
        return out;
    }

    std::vector<std::pair<float, int>> limits;
    float finishAt = 0.0f;
    int savedTrain = 0;
    double loadedAt = 0.0;

private:
    bool braking_ = false;
    float throttle_ = 0.0f;
    std::vector<tl::Ref<RaceSignal>> signals_;
    bool signalsFound_ = false;
};
