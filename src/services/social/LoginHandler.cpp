/*
 * Signs the player in as a guest or through the network, and gives the rest of the game one set of
 * signals for both. Network answers arrive through the signals connected in OnEnable and are
 * raised again here; a guest's are raised directly by Login. The sign-in type is stored only when
 * the network confirms it.
 */
#include "services/social/LoginHandler.h"

#include "core/PreferenceKeys.h"
#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/social/FacebookHandler_Velmora.h"
#include "services/social/SocialToast.h"

void LoginHandler::Awake() { SetInstance(this); }

void LoginHandler::OnEnable() {
    using Wrapper = FacebookHandler_Velmora;
    Wrapper::FacebookAuthenticated.Connect(this, [](LoginType) {
        // Stored before the signal, so a listener that calls StoredLoginType already sees the new
        // type.
        tl::PlayerPrefs::SetInt(PreferenceKeys::LoginType, static_cast<int>(LoginType::FACEBOOK));
        Authenticated.Raise();
    });
    Wrapper::FacebookAuthenticateFailed.Connect(this, [] { AuthenticateFailed.Raise(); });
    Wrapper::FacebookLoadName.Connect(this, [](const std::string& name) { LoadName.Raise(name); });
    Wrapper::FacebookLoadPicture.Connect(this, [](const tl::ProfilePicture& picture) { LoadPicture.Raise(picture); });
    Wrapper::FacebookShare.Connect(this, [] { Share.Raise(); });
}

void LoginHandler::OnDisable() {
    using Wrapper = FacebookHandler_Velmora;
    Wrapper::FacebookAuthenticated.Disconnect(this);
    Wrapper::FacebookAuthenticateFailed.Disconnect(this);
    Wrapper::FacebookLoadName.Disconnect(this);
    Wrapper::FacebookLoadPicture.Disconnect(this);
    Wrapper::FacebookShare.Disconnect(this);
}

LoginType LoginHandler::StoredLoginType() {
    // Everything but FACEBOOK reads as GUEST, including a missing key, which gives 0.
    return tl::PlayerPrefs::GetInt(PreferenceKeys::LoginType, 0) == static_cast<int>(LoginType::FACEBOOK) ? LoginType::FACEBOOK
                                                                                                           : LoginType::GUEST;
}

void LoginHandler::Login(LoginType type) {
    // Set before the answer, because listeners of Authenticated check it; until then it holds the
    // type asked for, not one confirmed.
    loginType = type;
    tl::Log::Line("LoginHandler.Login ", type);
    if (type == LoginType::FACEBOOK) {
        FacebookHandler_Velmora* wrapper = FacebookHandler_Velmora::Instance();
        if (wrapper && tl::SocialProvider::Current().Reachable()) return wrapper->Login();
        ShowSocialToast("Network Not Available");
        return;
    }
    Authenticated.Raise();
    LoadName.Raise(tl::PlayerPrefs::GetString(PreferenceKeys::PlayerName, kGuestName));
    LoadPicture.Raise(tl::ProfilePicture{});
}

void LoginHandler::SignOut() {
    // Must come before the keys are deleted: afterwards the stored type reads GUEST and the
    // network session would stay open.
    if (StoredLoginType() == LoginType::FACEBOOK)
        if (FacebookHandler_Velmora* wrapper = FacebookHandler_Velmora::Instance()) wrapper->SignOut();
    tl::PlayerPrefs::DeleteKey(PreferenceKeys::LoginType);
    tl::PlayerPrefs::DeleteKey(PreferenceKeys::PlayerName);
    tl::Log::Info("LoginHandler.SignOut");
}
