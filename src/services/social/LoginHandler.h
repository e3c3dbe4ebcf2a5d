#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"
#include "platform/scene/Singleton.h"
#include "platform/sdk/SocialProvider.h"
#include "services/social/SocialEnumerations.h"

// The game's sign-in: as a guest (the stored player name, "Guest" when there is none) or
// through the social network, whose answers it passes on as the game's own events. Lives on
// the services object.
class LoginHandler : public tl::Component, public tl::LazySingleton<LoginHandler> {
public:
    static constexpr const char* kGuestName = "Guest";

    LoginType loginType = LoginType::GUEST;

    static inline tl::Signal<> Authenticated;
    static inline tl::Signal<> AuthenticateFailed;
    static inline tl::Signal<> Share;
    static inline tl::Signal<const tl::ProfilePicture&> LoadPicture;
    static inline tl::Signal<const std::string&> LoadName;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Login(LoginType type);
    void SignOut();

    // How the player last signed in, as stored.
    static LoginType StoredLoginType();
};
