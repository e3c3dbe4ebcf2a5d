/*
 * Runs a sign-in as a chain: SignIn stores the reason, Authenticate answers through
 * OnAuthenticated, and the stored reason decides which page opens or whether the cloud save runs.
 * The cloud-save branch ends in FinishCloudSave, which sets the isInitialized flag that
 * CloudSignInStep waits for. Score and progress reports go straight to the service when connected
 * and are otherwise dropped, not queued.
 */
#include "services/games/GooglePlayGamesHandler.h"

#include "platform/scene/Log.h"
#include "platform/sdk/GamesService.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/cloud/CloudSave.h"
#include "services/games/AchievementCatalogue.h"

void GooglePlayGamesHandler::Awake() { Instance = this; }

void GooglePlayGamesHandler::OnDestroy() {
    // Cleared only while it still points here, so destroying an older handler does not drop a
    // newer one that took its place.
    if (Instance.get() == this) Instance = nullptr;
}

tl::GamesService& GooglePlayGamesHandler::Service() {
    tl::GamesService& service = tl::GamesService::Current();
    // Passed on at each access, so a page or report reached through here does not depend on an
    // earlier set-up call.
    service.Define(AchievementCatalogue::Definitions());
    return service;
}

bool GooglePlayGamesHandler::Connected() {
    // A set hook decides alone. Without one, a service that needs no network counts as connected;
    // otherwise the start-up probe answers, and an unset probe means no connection.
    if (Connectivity) return Connectivity();
    if (!tl::GamesService::Current().NeedsNetwork()) return true;
    return VelmoraLibHandler_Velmora::Connectivity && VelmoraLibHandler_Velmora::Connectivity();
}

void GooglePlayGamesHandler::Initialize(SignInType type) { SignIn(type); }

void GooglePlayGamesHandler::SignIn(SignInType type) {
    if (!Connected()) {
        // A sign-in the player asked for says why nothing opens; the quiet one at start does not.
        if (type != SignInType::NONE) {
            if (VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance())
                bridge->ShowToast(VelmoraLibHandler_Velmora::Text("Internet Not Available"));
        }
        return;
    }
    // Stored before Authenticate, because the answer may come at once and OnAuthenticated reads
    // the reason from this field.
    signInType = type;
    tl::GamesService& service = Service();
    service.Configure();
    // The callback holds a Ref and checks it, so an answer that arrives after the handler is gone
    // is dropped.
    service.Authenticate([self = tl::Ref<GooglePlayGamesHandler>(this)](bool success, const std::string& message) {
        if (GooglePlayGamesHandler* live = self.get()) live->OnAuthenticated(success, message);
    });
}

void GooglePlayGamesHandler::OnAuthenticated(bool isSuccess, const std::string& message) {
    isSignIn = isSuccess;
    // Called before the early return below, so the facade hears of a failed sign-in too.
    if (FacadeOnSignIn) FacadeOnSignIn(isSuccess);
    tl::Log::Line("Authentication::::", isSuccess, message);
    if (!isSuccess) return;
    switch (signInType) {
    case SignInType::LEADERBOARD:
        Service().ShowScreen(tl::GamesService::Screen::Leaderboards);
        break;
    case SignInType::ACHEIVMENTS:
        Service().ShowScreen(tl::GamesService::Screen::Achievements);
        break;
    case SignInType::CLOUD_DATA:
        OpenSavedGames(kSavedGameName);
        tl::Log::Info("Login Success");
        break;
    case SignInType::NONE:
        break;
    }
}

void GooglePlayGamesHandler::OpenSavedGames(const std::string& filename) {
    // Inside this class the name CloudSave means the static hook, hence the leading :: on the
    // class below. A set hook takes over the whole flow, and isInitialized turns true only if it
    // leads to FinishCloudSave.
    if (CloudSave) return CloudSave(*this, filename);
    ::CloudSave::Open(filename, [self = tl::Ref<GooglePlayGamesHandler>(this)] {
        // If this handler is gone by then, the one now in Instance finishes in its place, so the
        // hand-over still happens.
        if (GooglePlayGamesHandler* live = self.get() ? self.get() : Instance.get()) live->FinishCloudSave();
    });
}

void GooglePlayGamesHandler::FinishCloudSave() {
    // Set before the hook runs, so code called from LoadGameScene already sees the cloud save as
    // finished.
    isInitialized = true;
    if (LoadGameScene) LoadGameScene();
    else tl::Log::Info("Cloud save finished; no first scene to hand over to");
}

void GooglePlayGamesHandler::ReportScore(const std::string& leaderboardID, std::int64_t score) {
    if (Connected()) Service().ReportScore(leaderboardID, score);
}

void GooglePlayGamesHandler::ReportProgress(const std::string& achievmentID, double progress) {
    if (Connected()) Service().ReportProgress(achievmentID, progress);
}

void GooglePlayGamesHandler::IncrementAchievement(const std::string& achievmentID, int steps) {
    if (Connected()) Service().IncrementAchievement(achievmentID, steps);
}

void GooglePlayGamesHandler::Logout() {
    Service().SignOut();
    // Cleared without waiting for an answer from the service, and before the facade is told.
    isSignIn = false;
    if (FacadeOnSignOut) FacadeOnSignOut(false);
}
