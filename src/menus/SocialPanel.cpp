/*
 * Switches a panel between the sign-in choices and the profile view, and pages through the
 * friends' rows. Clicks go to LoginSceneCalls and the friends handler on the same object; answers
 * come back through three LoginHandler signals, which fill in the picture and name, and through
 * the `next` callback, which picks the view. The signals are connected only between OnEnable and
 * OnDisable. LateUpdate lays the rows out again each time, which also corrects friendsPage when
 * the number of rows has changed.
 */
#include "menus/SocialPanel.h"

#include <algorithm>

#include "localization/LanguageHandler.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/DesktopSocialProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/social/FacebookRequestFriendsHandler.h"
#include "services/social/LoginHandler.h"
#include "services/social/LoginSceneCalls.h"
#include "services/social/UserItem.h"

namespace {

void Show(const tl::Ref<tl::GameObject>& object, bool on) {
    if (tl::GameObject* o = object.get()) o->SetActive(on);
}

void SetText(const tl::Ref<tl::Text>& label, const std::string& text) {
    if (tl::Text* t = label.get()) t->text = text;
}

}  // namespace

void SocialPanel::OnEnable() {
    // A new sign-in forgets the earlier picture, so that the name that follows may draw its own
    // face until a picture arrives.
    LoginHandler::Authenticated.Connect(this, [this] { havePicture_ = false; });
    LoginHandler::LoadPicture.Connect(this, [this](const tl::ProfilePicture& face) {
        // An empty picture leaves havePicture_ as it is, so the face made from the name can still
        // be used.
        if (face.empty()) return;
        havePicture_ = true;
        ShowPicture(face);
    });
    LoginHandler::LoadName.Connect(this, [this](const std::string& name) {
        // The guest's name is the game's word for a guest, in the player's language.
        const bool guest = name == LoginHandler::kGuestName;
        SetText(playerName, guest ? LanguageHandler::GetCurrentLanguageText(name) : name);
        // The name may arrive after the picture and must not paint over it. A guest gets the face
        // for "?" instead of one made from the guest name.
        if (!havePicture_) ShowPicture(tl::DesktopSocialProvider::PictureFor(guest ? "?" : name));
    });
    if (auto* calls = GetComponent<LoginSceneCalls>()) calls->next = [this](bool signedIn) {
        if (signedIn) ShowProfile();
        else ShowSignIn();
    };
}

// The connected lambdas capture this, so they are dropped while the panel is disabled; OnEnable
// connects them again.
void SocialPanel::OnDisable() {
    LoginHandler::Authenticated.Disconnect(this);
    LoginHandler::LoadPicture.Disconnect(this);
    LoginHandler::LoadName.Disconnect(this);
}

// Order matters: activation comes first because OnEnable connects the answers that Visit may
// bring, and the sign-in view is shown before Visit so that it can't cover a profile shown by a
// quick answer.
void SocialPanel::Open() {
    gameObject()->SetActive(true);
    friendsPage = 0;
    ShowSignIn();
    // Signed in through the network before: the friends screen signs in again, and its
    // answer shows the profile.
    if (auto* friends = GetComponent<FacebookRequestFriendsHandler>()) friends->Visit();
}

void SocialPanel::Close() { gameObject()->SetActive(false); }

void SocialPanel::LateUpdate() {
    // The wheel turns the pages too, as a list that scrolls would.
    const tl::GameObject* group = friendsGroup.get();
    if (group && group->activeInHierarchy()) {
        const float wheel = tl::Input::mouseScrollDelta().y;
        // Turning past either end is harmless, since ShowFriendsPage clamps the page.
        if (wheel < 0.0f) ShowFriendsPage(friendsPage + 1);
        if (wheel > 0.0f) ShowFriendsPage(friendsPage - 1);
    }
    // The rows come and go with the network's answers; they are laid out once all of this
    // frame's have come, before the frame is drawn.
    LayOutFriends();
}

int SocialPanel::FriendsPageCount() const {
    const int count = static_cast<int>(UserItem::RowsUnder(friendsList.get()).size());
    // Rounds up: 9 rows give (9 + 3) / 4 = 3 pages. An empty list still counts as one page, which
    // keeps the upper bound of the page clamps at 0 or above.
    return std::max(1, (count + kFriendsPerPage - 1) / kFriendsPerPage);
}

void SocialPanel::ShowFriendsPage(int page) {
    friendsPage = std::clamp(page, 0, FriendsPageCount() - 1);
    LayOutFriends();
}

void SocialPanel::LayOutFriends() {
    const int pages = FriendsPageCount();
    // Rows that leave can take the last page with them: on page 1 of 5 rows, losing one row leaves
    // a single page, and friendsPage falls back to 0.
    friendsPage = std::clamp(friendsPage, 0, pages - 1);
    int index = 0;
    for (UserItem* row : UserItem::RowsUnder(friendsList.get())) {
        tl::GameObject* object = row->gameObject();
        // With 4 rows to a page, row 6 belongs to page 1 and gets slot 2, so it is placed at y =
        // -192 when that page is shown.
        const int slot = index % kFriendsPerPage;
        const bool shown = index / kFriendsPerPage == friendsPage;
        if (shown) tl::RectTransform::Of(object)->SetAnchoredPosition({0.0f, -kFriendRowStep * static_cast<float>(slot)});
        // This runs each LateUpdate, so the active state is set only when it really changes.
        if (object->activeSelf() != shown) object->SetActive(shown);
        ++index;
    }
    Show(previousFriends, pages > 1);
    Show(nextFriends, pages > 1);
    // At the first or last page the arrow stays visible but can't be pressed; both arrows and the
    // label are hidden only when one page holds all the rows.
    if (tl::GameObject* b = previousFriends.get()) b->GetComponent<tl::Button>()->interactable = friendsPage > 0;
    if (tl::GameObject* b = nextFriends.get()) b->GetComponent<tl::Button>()->interactable = friendsPage < pages - 1;
    if (tl::Text* label = friendsPageLabel.get()) {
        label->gameObject()->SetActive(pages > 1);
        label->text = std::to_string(friendsPage + 1) + " / " + std::to_string(pages);
    }
}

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
    // The live session and the stored login type must both say Facebook. If either differs, as for
    // a guest, the friends stay hidden and the connect button and the note are shown.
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
    // A missing component makes its branches fail, and the click then does nothing. The paging,
    // sign-out and close buttons need neither component.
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
    } else if (name == "BTN_FRIENDS_PREVIOUS") {
        ShowFriendsPage(friendsPage - 1);
    } else if (name == "BTN_FRIENDS_NEXT") {
        ShowFriendsPage(friendsPage + 1);
    } else if (name == "BTN_SOCIAL_CLOSE") {
        Close();
    }
}
