/*
 * Builds the friends panel as a pop-up over a menu page and wires its parts to the four components
 * that run it. Three groups share one box: signing in, the profile, and the friends list. The
 * panel's own buttons report their names to SocialPanel::OnClick, while the buttons of a friend's
 * row call that row's UserItem. Friend rows are not made here; the friends handler receives a
 * function that makes them. The panel is handed back hidden, in its signed-out state.
 */
#include "scenes/menus/SocialPages.h"

#include <string>

#include "localization/UITextObserver.h"
#include "menus/SocialPanel.h"
#include "platform/render/InterfacePainter.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "scenes/menus/MenuWidgets.h"
#include "services/social/FacebookRequestFriendsHandler.h"
#include "services/social/LoginSceneCalls.h"
#include "services/social/FacebookFriendsHandler.h"
#include "services/social/UserItem.h"

namespace tl {
namespace {

using namespace menu;

// A check box with its label in the player's language.
Toggle* CheckBox(const std::string& name, GameObject* parent, const std::string& label, glm::vec2 at, glm::vec2 size) {
    GameObject* box = UiFactory::CreateToggle(name, parent, label, at, size);
    // The styling and translation apply to a child named "Label"; a box without one is still
    // returned and works as a toggle.
    if (Transform* t = box->transform().Find("Label")) {
        auto* text = t->gameObject()->GetComponent<Text>();
        text->color = kLabel;
        text->fontSize = 34;
        text->alignment = TextAnchor::MiddleLeft;
        UITextObserver::BindWhereKey(t->gameObject(), label);
    }
    auto* toggle = box->GetComponent<Toggle>();
    // Clears the box without notifying, so building the panel does not look like a choice by the
    // player.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

// A name or a note, read from the left.
Text* LeftLabel(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size, int fontSize, Color color = kLabel) {
    // Starts empty; whoever holds the returned label fills it in.
    Text* text = Label(name, parent, "", at, size, fontSize, color);
    text->alignment = TextAnchor::MiddleLeft;
    return text;
}

// A picture: initials on a disc of the person's colour.
Text* Face(const std::string& name, GameObject* parent, glm::vec2 at, float size, Image** disc) {
    *disc = Picture(name, parent, at, {size, size}, kQuiet);
    // The initials are a child of the disc and move with it. Their size follows the disc, rounded
    // down: 70 gives 29 and 130 gives 54. The caller receives the label as the result and the disc
    // through the pointer, which must not be null.
    return Label("Initials", (*disc)->gameObject(), "", {0, 0}, {size, size}, static_cast<int>(size * 0.42f));
}

// Every friend gets a row; the panel shows a page of them at a time (the first page until it
// lays them out).
UserItem* FriendRow(GameObject* list, int index) {
    // Rows of later pages reuse the places of the first: index kFriendsPerPage falls on slot 0
    // again, the same spot as row 0, and is therefore created inactive below.
    const int slot = index % SocialPanel::kFriendsPerPage;
    Image* back = Picture("FriendRow", list, {0, -SocialPanel::kFriendRowStep * static_cast<float>(slot)}, {1300, 84}, kPanel);
    GameObject* row = back->gameObject();
    row->SetActive(index < SocialPanel::kFriendsPerPage);
    auto* item = row->AddComponent<UserItem>();
    Image* disc = nullptr;
    item->PlayerProfilePic = Face("FriendPicture", row, {-600, 0}, 70, &disc);
    item->ProfilePicture = disc;
    item->Name = LeftLabel("FriendName", row, {-300, 0}, {460, 70}, 36);
    // No label here, as the name beside the picture already says whom the box selects.
    item->checkBox = CheckBox("FriendSelect", row, "", {40, 0}, {70, 60});
    // The click functions hold a Ref, so a click that arrives after the row has gone does nothing.
    const Ref<UserItem> self(item);
    item->SendButton = NewButton("BTN_FRIEND_SEND", row, "SEND", {300, 0}, {250, 70}, 34, kGo, [self](const std::string&) {
        if (UserItem* live = self.get()) live->Send();
    });
    item->ReceiveButton = NewButton("BTN_FRIEND_RECEIVE", row, "RECEIVE", {550, 0}, {220, 70}, 34, kButton,
                                    [self](const std::string&) {
                                        if (UserItem* live = self.get()) live->Receive();
                                    });
    return item;
}

}  // namespace

SocialPanel* BuildSocialPanel(GameObject* page) {
    // Shapes go by object name, so these two must equal the names passed to Face for the profile
    // and for the rows.
    InterfacePainter::SetNameShape("ProfilePicture", InterfacePainter::Shape::Disc);
    InterfacePainter::SetNameShape("FriendPicture", InterfacePainter::Shape::Disc);
    GameObject* panel = FullScreen("SocialPanel", page);
    // The panel's own parts first, so it hears the sign-in answers before the friends list.
    auto* social = panel->AddComponent<SocialPanel>();
    auto* calls = panel->AddComponent<LoginSceneCalls>();
    auto* requests = panel->AddComponent<FacebookRequestFriendsHandler>();
    auto* rows = panel->AddComponent<FacebookFriendsHandler>();
    // One function serves all the buttons made in this function; OnClick tells them apart by name,
    // so the names must be unique and match what it expects. Each button keeps its own copy.
    const auto click = [s = Ref<SocialPanel>(social)](const std::string& name) {
        if (SocialPanel* live = s.get()) live->OnClick(name);
    };
    UiFactory::CreatePanel("Dim", panel)->GetComponent<Image>()->color = kDim;
    Image* box = Picture("SocialBox", panel, {0, 0}, {1440, 960}, kPopUpPanel);
    // Makes the box itself take clicks, so a tap between its buttons does not reach the page
    // beneath.
    box->raycastTarget = true;
    GameObject* b = box->gameObject();
    Label("SocialTitle", b, "FRIENDS", {0, 410}, {900, 100}, 64, kAccent);

    // Signing in: the two agreements, then a guest or the social network.
    GameObject* signIn = UiFactory::CreateObject("SignIn", b, {0, 0}, {1400, 700});
    social->signInGroup = signIn;
    // The check boxes belong to LoginSceneCalls, although the sign-in buttons below report to the
    // SocialPanel.
    calls->privacyPolicy = CheckBox("PrivacyPolicyCheck", signIn, "I agree to the privacy policy", {-120, 200}, {760, 70});
    NewButton("BTN_SOCIAL_PRIVACY", signIn, "PRIVACY POLICY", {430, 200}, {380, 80}, 32, kQuiet, click);
    calls->userAgreement = CheckBox("UserAgreementCheck", signIn, "I agree to the user agreement", {-120, 90}, {760, 70});
    NewButton("BTN_SOCIAL_AGREEMENT", signIn, "USER AGREEMENT", {430, 90}, {380, 80}, 32, kQuiet, click);
    NewButton("BTN_SOCIAL_GUEST", signIn, "GUEST", {-260, -80}, {440, 120}, 48, kButton, click);
    NewButton("BTN_SOCIAL_FACEBOOK", signIn, "FACEBOOK", {260, -80}, {440, 120}, 48, kGo, click);

    // Signed in: the picture and name, the way to the social network or out.
    GameObject* profile = UiFactory::CreateObject("Profile", b, {0, 270}, {1400, 150});
    social->profileGroup = profile;
    // Face writes the disc here, and the panel then keeps both the disc and the initials on it.
    Image* disc = nullptr;
    social->initials = Face("ProfilePicture", profile, {-600, 0}, 130, &disc);
    social->picture = disc;
    social->playerName = LeftLabel("ProfileName", profile, {-220, 20}, {600, 80}, 52);
    social->note = LeftLabel("ProfileNote", profile, {-220, -45}, {600, 60}, 30, kSoft);
    // Shares its label with the sign-in group's button but has another name, by which OnClick can
    // tell the two apart.
    requests->m_FacebookLoginButton = NewButton("BTN_SOCIAL_CONNECT", profile, "FACEBOOK", {240, 0}, {300, 100}, 42, kGo, click);
    NewButton("BTN_SOCIAL_SIGN_OUT", profile, "SIGN OUT", {550, 0}, {240, 100}, 36, kQuiet, click);

    // Friends who play, with the requests to all or to the chosen.
    GameObject* friends = UiFactory::CreateObject("Friends", b, {0, -90}, {1400, 560});
    social->friendsGroup = friends;
    requests->SelectAll = CheckBox("SelectAll", friends, "SELECT ALL", {-470, 200}, {400, 70});
    // Selecting and asking start locked, since the list has no rows yet.
    requests->SelectAll->interactable = false;
    requests->AskSelectedButton = NewButton("BTN_SOCIAL_ASK", friends, "ASK SELECTED", {80, 200}, {400, 80}, 36, kButton, click);
    requests->AskSelectedButton->GetComponent<Button>()->interactable = false;
    requests->m_FacebookRequestButton = NewButton("BTN_SOCIAL_INVITE", friends, "INVITE", {500, 200}, {300, 80}, 36, kGo, click);
    // The list's origin is the place of the first row: the row in slot s sits at 100 - s *
    // kFriendRowStep within the group.
    GameObject* list = UiFactory::CreateObject("FriendList", friends, {0, 100}, {1300, 84});
    rows->list = list;
    // Stored for later use: the handler calls it with the list and a friend's index when it needs
    // a row.
    rows->makeRow = [](GameObject* under, int index) { return FriendRow(under, index); };
    social->friendsList = list;
    // Below the rows, to the left of the panel's close button: the way through the pages.
    const float pagerY = 100.0f - SocialPanel::kFriendRowStep * static_cast<float>(SocialPanel::kFriendsPerPage);
    social->previousFriends = NewButton("BTN_FRIENDS_PREVIOUS", friends, "<", {-600, pagerY}, {110, 80}, 48, kQuiet, click);
    social->friendsPageLabel = Label("FriendsPage", friends, "", {-470, pagerY}, {150, 70}, 36, kLabel);
    social->nextFriends = NewButton("BTN_FRIENDS_NEXT", friends, ">", {-340, pagerY}, {110, 80}, 48, kQuiet, click);
    // The pager starts hidden, as there is nothing to page through yet.
    social->previousFriends->SetActive(false);
    social->nextFriends->SetActive(false);
    social->friendsPageLabel->gameObject()->SetActive(false);

    NewButton("BTN_SOCIAL_CLOSE", b, "CLOSE", {0, -410}, {320, 96}, 44, kButton, click);
    // Called after the groups, labels and buttons have been stored in the panel's fields, so the
    // signed-out state is applied to a complete panel.
    social->ShowSignIn();
    // Hidden until someone activates it; the caller gets the component and can reach the panel
    // object through it.
    panel->SetActive(false);
    return social;
}

}  // namespace tl
