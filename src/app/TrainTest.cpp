/*
 * Measures how each train speeds up and brakes by stepping the real engine without a player. For
 * each train, RunTrainTest calls Drive, which resets the engine, builds a small scene of a track,
 * a controller and a spawner, and takes it through three phases: speed up, hold, brake. The
 * controller's values take the place of the player's controls. Drive changes global game state, so
 * one SavedState in RunTrainTest spans all the runs.
 */
#include "app/TrainTest.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "app/App.h"
#include "scenes/trains/TrainTemplates.h"
#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/physics/RailTrack.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/scene/Time.h"
#include "train/TrainManager.h"
#include "train/TrainMovementScript.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTimeLimit = 600.0;      // seconds allowed for either half of a run
constexpr double kHoldSeconds = 5.0;      // top speed must hold this long
constexpr float kRestSpeed = 0.05f;       // m/s: at rest
constexpr float kTrackLength = 40000.0f;

// The flags start false, so a run that breaks off early reads as a failure. The seconds count only
// with reachedTop, the metres only with stopped.
struct Result {
    bool reachedTop = false;
    bool held = false;
    bool stopped = false;
    double secondsToTop = 0.0;
    double metresToStop = 0.0;
};

// The values a run changes, put back afterwards.
struct SavedState {
    // These initialisers copy the globals as the object is made, so it must be declared before the
    // first Drive.
    eGAME_STATE state = GlobalVariables::mGameState;
    int train = GlobalVariables::i_CurrentTrainSelected;
    bool endless = GlobalVariables::isEndlessMode;
    bool single = GlobalVariables::isSinglePlayerMode;
    int direction = LevelEnabler::TrainDirection;
    bool reverseDone = LevelEnabler::ReverseDone;
    float timeScale = tl::Time::timeScale();
    ~SavedState() {
        GlobalVariables::mGameState = state;
        GlobalVariables::i_CurrentTrainSelected = train;
        GlobalVariables::isEndlessMode = endless;
        GlobalVariables::isSinglePlayerMode = single;
        LevelEnabler::TrainDirection = direction;
        LevelEnabler::ReverseDone = reverseDone;
        tl::Time::SetTimeScale(timeScale);
    }
};

Result Drive(int trainIndex) {
    tl::Engine& engine = tl::Engine::Get();
    engine.Reset();
    tl::Time::SetTimeScale(1.0f);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GlobalVariables::i_CurrentTrainSelected = trainIndex;
    GlobalVariables::isEndlessMode = false;
    GlobalVariables::isSinglePlayerMode = false;
    LevelEnabler::TrainDirection = 1;
    LevelEnabler::ReverseDone = false;

    GamePlayManager* controller = nullptr;
    {
        tl::Engine::Batch batch;
        tl::GameObject* track = tl::GameObject::Create("TestTrack");
        track->AddComponent<tl::RailTrack>()->AddStraight(kTrackLength);
        // The controller only holds the driver's values here; its own behaviour stays off.
        tl::GameObject* level = tl::GameObject::Create("GamePlayManager");
        controller = level->AddComponent<GamePlayManager>();
        controller->SetEnabled(false);
        tl::GameObject* start = tl::GameObject::Create("TrainStart");
        start->transform().SetPosition(glm::vec3(0.0f, 0.0f, 200.0f));
        auto* spawner = tl::GameObject::Create("TrainManager")->AddComponent<TrainManager>();
        spawner->_trainPos = tl::Ref<tl::GameObject>(start);
    }
    GamePlayManager::SetInstance(controller);
    controller->controls.f_DiffInSpeed = 1.0f;
    controller->controls.mb_IsBreak = false;

    Result r;
    engine.Frame(kFrame);  // the spawner creates the train
    TrainMovementScript* train = TrainMovementScript::Instance();
    // The train exists only after the first frame. Without it, its wheels or its engine body, the
    // all-false result is printed as never reaching top speed.
    if (!train || train->_WheelRigidBodys.empty() || !train->_EngineRigidBody) return r;
    const float top = train->_fMaxSpeedOfTrain;

    // Simulated seconds, not the clock: 600 s allows about 36000 frames. The spawning frame is not
    // counted.
    double t = 0.0;
    while (t < kTimeLimit) {
        engine.Frame(kFrame);
        t += kFrame;
        if (train->m_fTrainSpeed >= top) {
            r.reachedTop = true;
            r.secondsToTop = t;
            break;
        }
    }
    if (!r.reachedTop) return r;
    // Holding top speed: the read-out stays within a few units of the top.
    r.held = true;
    // With a top of 100, a reading of 95 still passes and 94.9 does not. One miss marks the whole
    // hold, but braking still follows.
    for (double h = 0.0; h < kHoldSeconds; h += kFrame) {
        engine.Frame(kFrame);
        if (train->m_fTrainSpeed < top - 5.0f) r.held = false;
    }

    // The brake, as the brake button applies it.
    controller->controls.f_DiffInSpeed = -1.0f;
    controller->controls.mb_IsBreak = true;
    // Taken before the first braked frame, so the distance covers the whole stop; it is a straight
    // line, which suits the straight track.
    const glm::vec3 from = train->_EngineRigidBody->position();
    for (double b = 0.0; b < kTimeLimit; b += kFrame) {
        engine.Frame(kFrame);
        // Rest is judged by the speed of the first wheel body, whatever its direction, not by the
        // read-out used above.
        if (glm::length(train->_WheelRigidBodys.front()->velocity()) < kRestSpeed) {
            r.stopped = true;
            break;
        }
    }
    r.metresToStop = glm::length(train->_EngineRigidBody->position() - from);
    return r;
}

}  // namespace

int RunTrainTest(std::ostream& out) {
    if (!tl::Templates::Has(TrainManager::TemplateName(0))) RegisterTrainTemplates();
    SavedState saved;
    int status = 0;
    for (int i = 0; i < GlobalVariables::iTotalTrainsAvalaiable; ++i) {
        const std::string name = TrainManager::TemplateName(i);
        const Result r = Drive(i);
        if (!r.reachedTop) {
            out << fmt::format("{}: never reached top speed\n", name);
            // A failure sets the exit status to 1 but the loop goes on, so the remaining trains
            // are still driven and printed.
            status = 1;
            continue;
        }
        if (!r.stopped) {
            out << fmt::format("{}: top speed in {:.2f} s, never came to rest\n", name, r.secondsToTop);
            status = 1;
            continue;
        }
        out << fmt::format("{}: top speed in {:.2f} s, stops in {:.1f} m{}\n", name, r.secondsToTop, r.metresToStop,
                           r.held ? "" : " (did not hold its top speed)");
    }
    // Drive resets the engine only at its start, so the last run needs this; saved restores the
    // globals afterwards, as the function returns.
    tl::Engine::Get().Reset();
    return status;
}
