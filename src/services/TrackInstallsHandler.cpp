/*
 * Initialize sends one count request and stores the mark only if it succeeds; isInitialized turns
 * true after a failure too, so it says that the attempt has ended, not that the install was
 * counted.
 */
#include "services/TrackInstallsHandler.h"

#include "platform/net/HttpClient.h"
#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"

void TrackInstallsHandler::Awake() { SetInstance(this); }

void TrackInstallsHandler::Initialize(const std::string& appId) {
    if (tl::PlayerPrefs::HasKey("CountIncreasedOnInstall") || TrackServer.empty()) {
        isInitialized = true;
        return;
    }
    tl::HttpRequest request;
    request.url = TrackServer + "/gamedownload/installcount.php?gamesid=" + appId;
    request.maxBodyBytes = 16 * 1024;
    tl::Ref<TrackInstallsHandler> self(this);
    tl::HttpClient::Shared().Send(request, [self](const tl::HttpResponse& answer) {
        if (answer.Succeeded()) {
            tl::Log::Info("Download count increased Successfully");
            // The mark is written before the component is checked, so a success is kept even if
            // the handler has gone.
            tl::PlayerPrefs::SetString("CountIncreasedOnInstall", "Increased");
        } else {
            tl::Log::Info("Download count couldn't be increased");
        }
        if (TrackInstallsHandler* h = self.get()) h->isInitialized = true;
    });
}
