/*
 * Start puts the game in its initial delay and sets two timers going: an Invoke that moves the
 * state to play, and the Tick routine. Update turns whatever object is named Spinner.
 */
#include "demo/DemoController.h"

#include "core/GlobalVariables.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

void DemoController::Awake() { SetInstance(this); }

void DemoController::Start() {
    tl::Log::Info("Demo scene ready");
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    Invoke("BeginPlay", 0.5f, [] {
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        tl::Log::Line("Game state : ", GlobalVariables::mGameState);
    });
    StartCoroutine(Tick());
}

void DemoController::Update() {
    ++frames;
    // Looked up again in each frame, so a scene without a Spinner just skips the turn.
    if (tl::GameObject* spinner = tl::GameObject::Find("Spinner")) {
        spinner->transform().Rotate({0.0f, spinDegreesPerSecond * tl::Time::deltaTime(), 0.0f});
    }
}

void DemoController::OnDestroy() { tl::Log::Info("Demo scene closed"); }

tl::Routine DemoController::Tick() {
    for (;;) {
        co_await tl::WaitForSeconds{1.0f};
        ++ticks;
        tl::Log::Line("Demo tick ", ticks);
    }
}
