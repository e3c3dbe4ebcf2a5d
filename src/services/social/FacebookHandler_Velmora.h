#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"
#include "platform/scene/Singleton.h"
#include "platform/sdk/SocialProvider.h"
#include "services/social/SocialEnumerations.h"

// The social network: sign-in, the player's name and picture, its app events (one of the
// analytics services) and the link share. Lives on the services object; talks to the network
// only through tl::SocialProvider.
class FacebookHandler_Velmora : public tl::Component, public tl::LazySingleton<FacebookHandler_Velmora> {
public:
    static constexpr const char* kService = "FacebookHandler_Velmora";
    static constexpr const char* kPicturePath = "/me/picture?g&width=128&height=128&redirect=false";
    static constexpr const char* kNamePath = "me?fields=name";

    bool isInitialized = false;
    std::string userName;
    ::SignIn signIn = ::SignIn::NONE;

    static inline tl::Signal<LoginType> FacebookAuthenticated;
    static inline tl::Signal<> FacebookAuthenticateFailed;
    static inline tl::Signal<> FacebookShare;
    static inline tl::Signal<const tl::ProfilePicture&> FacebookLoadPicture;
    static inline tl::Signal<const std::string&> FacebookLoadName;

    void Awake() override;

    // Readies the network's SDK once (the start-up queues it on the game thread).
    void Initialize();
    void Login();
    void SignOut();

    // App events: the event counted once, with the level as a parameter named after it.
    // Nothing is sent before the SDK is initialised.
    void LogEvent(const std::string& page);
    void LogEvent(const std::string& page, int levelNo);

    // Shares the configured link through the network's dialog (nothing when none is set).
    void FacebookshareMainThread();
    // The link that share passes; the configuration's when it is loaded.
    static std::string ShareLink();

private:
    void OnLoggedIn();
};
