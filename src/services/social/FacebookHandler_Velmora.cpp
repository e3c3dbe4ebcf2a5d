/*
 * Wraps the social network's calls and turns their answers into static signals that other
 * components connect to. Login ends in OnLoggedIn or the failure signal; OnLoggedIn announces the
 * sign-in, then requests the picture and the name, each raising its own signal when it arrives.
 * App events wait for Initialize, while sign-in and sharing do not check it.
 */
#include "services/social/FacebookHandler_Velmora.h"

#include <nlohmann/json.hpp>

#include "platform/scene/Log.h"
#include "platform/sdk/AnalyticsSink.h"
#include "services/ServerDataHandler.h"
#include "services/social/SocialToast.h"

void FacebookHandler_Velmora::Awake() { SetInstance(this); }

void FacebookHandler_Velmora::Initialize() {
    if (isInitialized) return;
    // Activating the app with the network is what marks the SDK ready.
    isInitialized = true;
    tl::Log::Info("FacebookHandler_Velmora.Initialize");
}

void FacebookHandler_Velmora::Login() {
    tl::SocialProvider& network = tl::SocialProvider::Current();
    if (!network.Reachable()) {
        ShowSocialToast("Internet Not Available");
        return;
    }
    // A session that is still open skips the dialog but takes the same path, so listeners get the
    // same signals either way.
    if (network.SignedIn()) return OnLoggedIn();
    tl::Ref<FacebookHandler_Velmora> self(this);
    network.SignIn({"public_profile", "email", "user_friends"}, [self](bool signedIn) {
        FacebookHandler_Velmora* live = self.get();
        if (!live) return;
        if (!signedIn) return FacebookAuthenticateFailed.Raise();
        live->OnLoggedIn();
    });
}

void FacebookHandler_Velmora::OnLoggedIn() {
    // Raised before the two requests, so listeners hear of the sign-in before its name or picture.
    FacebookAuthenticated.Raise(LoginType::FACEBOOK);
    tl::SocialProvider& network = tl::SocialProvider::Current();
    if (network.Reachable()) {
        tl::Ref<FacebookHandler_Velmora> self(this);
        // This callback captures nothing: it raises a static signal, so it needs no live handler,
        // unlike the name's, which writes a member.
        network.FetchPicture(kPicturePath, [](const tl::ProfilePicture& picture, const std::string& error) {
            if (!error.empty()) return tl::Log::Error("FacebookHandler_Velmora: picture: " + error);
            FacebookLoadPicture.Raise(picture);
        });
        network.Api(kNamePath, "GET", [self](const std::string& body, const std::string& error) {
            FacebookHandler_Velmora* live = self.get();
            if (!live) return;
            if (!error.empty()) return tl::Log::Error("FacebookHandler_Velmora: name: " + error);
            // With exceptions turned off, malformed text gives a discarded value, which the
            // is_object test below rejects.
            const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
            if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
                return tl::Log::Error("FacebookHandler_Velmora: name: the answer has no name");
            live->userName = j["name"].get<std::string>();
            FacebookLoadName.Raise(live->userName);
        });
    }
    // Does not wait for the picture or the name, which may still be on their way, and is raised
    // even when the network cannot be reached.
    FacebookShare.Raise();
}

void FacebookHandler_Velmora::SignOut() {
    tl::SocialProvider& network = tl::SocialProvider::Current();
    if (network.SignedIn()) network.SignOut();
}

void FacebookHandler_Velmora::LogEvent(const std::string& page) {
    if (!isInitialized) return;
    if (tl::AnalyticsSink* sink = tl::AnalyticsSink::Current()) sink->Record(kService, page, nlohmann::json::object(), 1.0);
}

void FacebookHandler_Velmora::LogEvent(const std::string& page, int levelNo) {
    if (!isInitialized) return;
    // The inner pair becomes a JSON object: page "win" with level 12 is sent as {"win": 12}.
    if (tl::AnalyticsSink* sink = tl::AnalyticsSink::Current()) sink->Record(kService, page, {{page, levelNo}}, 1.0);
}

std::string FacebookHandler_Velmora::ShareLink() {
    if (ServerDataHandler* loader = ServerDataHandler::Instance(); loader && loader->BaseData)
        return loader->BaseData->Share.FacebookShare;
    return "";
}

void FacebookHandler_Velmora::FacebookshareMainThread() {
    const std::string link = ShareLink();
    if (link.empty()) return;
    // Copied now, so the log names the kind in force when the dialog opened, even if signIn
    // changes meanwhile.
    const ::SignIn kind = signIn;
    tl::SocialProvider::Current().ShareLink(link, [kind](bool cancelled, const std::string& error) {
        if (!error.empty()) return tl::Log::Error("FacebookHandler_Velmora: share failed: " + error);
        if (cancelled) return tl::Log::Error("FacebookHandler_Velmora: share cancelled");
        tl::Log::Line("FacebookHandler_Velmora: share completed, OnFacebookShare ", kind);
    });
}
