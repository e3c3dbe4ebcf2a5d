/*
 * Holds the start-up back until the cloud save has ended, then moves on once. Start either passes
 * on at once or begins the sign-in; from then on Update polls the handler's isInitialized until it
 * turns true, the handler disappears or the time limit runs out. All these exits go through
 * PassOn, where passed_ makes a repeated call do nothing.
 */
#include "services/cloud/CloudSignInStep.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "services/ServicesConfig.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/games/GooglePlayGamesHandler.h"

bool CloudSignInStep::AddTo(tl::GameObject* host, const std::string& nextScene) {
    if (ServicesConfig::Current().CloudURL.empty()) return false;
    host->AddComponent<CloudSignInStep>()->NextScene = nextScene;
    return true;
}

void CloudSignInStep::Start() {
    startedAt_ = tl::Time::unscaledTime();
    GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get();
    if (!games) {
        tl::Log::Info("CloudSave: no games service; the cloud save is skipped this start");
        return PassOn();
    }
    if (!VelmoraLibHandler_Velmora::Connectivity || !VelmoraLibHandler_Velmora::Connectivity()) {
        tl::Log::Info("CloudSave: no connection at start-up; the cloud save waits for the next start");
        return PassOn();
    }
    signedIn_ = true;
    games->Initialize(SignInType::CLOUD_DATA);
    // Looks at once, so a cloud save that ended within Initialize does not cost a frame.
    Update();
}

void CloudSignInStep::Update() {
    if (passed_ || !signedIn_) return;
    GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get();
    if (!games || games->isInitialized) return PassOn();
    // A refused sign-in returns before FinishCloudSave, so isInitialized stays false and this
    // limit ends the wait.
    if (tl::Time::unscaledTime() - startedAt_ > patience) {
        tl::Log::Warning("CloudSave: the cloud save did not finish within " + tl::FormatFloat(patience) +
                         " s; the game goes on");
        PassOn();
    }
}

void CloudSignInStep::PassOn() {
    if (passed_) return;
    // Set before Then or the scene load runs, so a callback that leads back here finds the step
    // already done.
    passed_ = true;
    if (Then) return Then();
    // The cloud save's own hand-over may have asked for the scene already.
    if (!tl::SceneManager::loadPending()) tl::SceneManager::LoadScene(NextScene);
}
