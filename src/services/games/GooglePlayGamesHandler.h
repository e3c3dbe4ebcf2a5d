#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "services/games/SignInType.h"

namespace tl {
class GamesService;
struct SavedGame;
struct SavedGameClient;
}  // namespace tl

// Signs the player in to the games service and, by why the sign-in was asked for, opens the
// service's leaderboard or achievements page or the cloud save; reports scores and
// achievement progress. Lives on the services object for the whole run.
class GooglePlayGamesHandler : public tl::Component {
public:
    static inline tl::Ref<GooglePlayGamesHandler> Instance;

    SignInType signInType = SignInType::NONE;
    bool isSignIn = false;
    // The cloud-save step has finished.
    bool isInitialized = false;
    // The open cloud save and the service's client for it, between the cloud-save steps.
    std::shared_ptr<tl::SavedGame> game;
    std::shared_ptr<tl::SavedGameClient> savedGameClient;

    // The cloud save's name on the service.
    static constexpr const char* kSavedGameName = "GameName";

    // Whether the network is there; by default what the start-up's probe found.
    static inline std::function<bool()> Connectivity;
    // Opens the saved game `filename` and runs the cloud save from there. When not set, the
    // game's cloud save (services/cloud/CloudSave) runs and ends in FinishCloudSave.
    static inline std::function<void(GooglePlayGamesHandler&, const std::string& filename)> CloudSave;
    // The facade's answers to a sign-in and a sign-out; the facade sets them.
    static inline std::function<void(bool)> FacadeOnSignIn;
    static inline std::function<void(bool)> FacadeOnSignOut;
    // Loads the game's first scene at the end of the cloud save, whichever way it ended.
    static inline std::function<void()> LoadGameScene;

    void Awake() override;
    void OnDestroy() override;

    void Initialize(SignInType type);
    void SignIn(SignInType type);
    void OnAuthenticated(bool isSuccess, const std::string& message);
    void ReportScore(const std::string& leaderboardID, std::int64_t score);
    void ReportProgress(const std::string& achievmentID, double progress);
    void IncrementAchievement(const std::string& achievmentID, int steps);
    void Logout();

    // Opens the cloud save (the step after a sign-in of type CLOUD_DATA).
    void OpenSavedGames(const std::string& filename);
    // Ends the cloud-save flow: marks it finished and hands over to the first scene.
    void FinishCloudSave();

    // The games service with the game's achievements defined.
    static tl::GamesService& Service();

private:
    static bool Connected();
};
