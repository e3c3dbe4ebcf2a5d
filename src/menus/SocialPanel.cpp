#include "menus/SocialPanel.h"

#include "localization/LanguageHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/DesktopSocialProvider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/social/FacebookRequestFriendsHandler.h"
#include "services/social/LoginHandler.h"
#include "services/social/LoginSceneCalls.h"

namespace {

void Show(const tl::Ref<tl::GameObject>& object, bool on) {
    if (tl::GameObject* o = object.get()) o->SetActive(on);
}

void SetText(const tl::Ref<tl::Text>& label, const std::string& text) {
    if (tl::Text* t = label.get()) t->text = text;
}

}  // namespace

void SocialPanel::OnEnable() {
    LoginHandler::Authenticated.Connect(this, [this] { havePicture_ = false; });
    LoginHandler::LoadPicture.Connect(this, [this](const tl::ProfilePicture& face) {
        if (face.empty()) return;
        havePicture_ = true;
        ShowPicture(face);
    });
    LoginHandler::LoadName.Connect(this, [this](const std::string& name) {
        // The guest's name is the game's word for a guest, in the player's language.
        const bool guest = name == LoginHandler::kGuestName;
        SetText(playerName, guest ? LanguageHandler::GetCurrentLanguageText(name) : name);
        if (!havePicture_) ShowPicture(tl::DesktopSocialProvider::PictureFor(guest ? "?" : name));
    });
    if (auto* calls = GetComponent<LoginSceneCalls>()) calls->next = [this](bool signedIn) {
        if (signedIn) ShowProfile();
        else ShowSignIn();
    };
}

void SocialPanel::OnDisable() {
    LoginHandler::Authenticated.Disconnect(this);
    LoginHandler::LoadPicture.Disconnect(this);
    LoginHandler::LoadName.Disconnect(this);
}

void SocialPanel::Open() {
    gameObject()->SetActive(true);
    ShowSignIn();
    // Signed in through the network before: the friends screen signs in again, and its
    // answer shows the profile.
    if (auto* friends = GetComponent<FacebookRequestFriendsHandler>()) friends->Visit();
}

void SocialPanel::Close() { gameObject()->SetActive(false); }

void SocialPanel::ShowPicture(const tl::ProfilePicture& face) {
    if (tl::Image* disc = picture.get()) disc->color = {face.r, face.g, face.b, 1.0f};
    SetText(initials, face.initials);
}

void SocialPanel::ShowSignIn() {
    Show(signInGroup, true);
    Show(profileGroup, false);
    Show(friendsGroup, false);
}

void SocialPanel::ShowProfile() {
    const LoginHandler* login = LoginHandler::Instance();
    const bool network = login && login->loginType == LoginType::FACEBOOK && LoginHandler::StoredLoginType() == LoginType::FACEBOOK;
    Show(signInGroup, false);
    Show(profileGroup, true);
    Show(friendsGroup, network);
    if (auto* friends = GetComponent<FacebookRequestFriendsHandler>()) Show(friends->m_FacebookLoginButton, !network);
    SetText(note, network ? "" : LanguageHandler::GetCurrentLanguageText("Sign in with Facebook to see your friends who play."));
}

void SocialPanel::OnClick(const std::string& name) {
    auto* calls = GetComponent<LoginSceneCalls>();
    auto* friends = GetComponent<FacebookRequestFriendsHandler>();
    if (name == "BTN_SOCIAL_GUEST" && calls) calls->Guest();
    else if (name == "BTN_SOCIAL_FACEBOOK" && calls) calls->Facebook();
    else if (name == "BTN_SOCIAL_PRIVACY" && calls) calls->PrivacyPolicy();
    else if (name == "BTN_SOCIAL_AGREEMENT" && calls) calls->UserAgreement();
    else if (name == "BTN_SOCIAL_CONNECT" && friends) friends->LoginButton();
    else if (name == "BTN_SOCIAL_INVITE" && friends) friends->SendGameRequestToFriends();
    else if (name == "BTN_SOCIAL_ASK" && friends) friends->AskSelected();
    else if (name == "BTN_SOCIAL_SIGN_OUT") {
        if (LoginHandler* login = LoginHandler::Instance()) login->SignOut();
        ShowSignIn();
    } else if (name == "BTN_SOCIAL_CLOSE") {
        Close();
    }
}
