/*
 * Runs the friends screen's exchange with the network as a chain: sign-in, then game requests,
 * then friends, then the signal that makes the rows. Each step starts from the previous one's
 * answer, so a failed fetch ends the chain and leaves the later data as it was. The rows read
 * AppRequestsByFriend and FacebookFriends from here and report their ticks into selectedFriends,
 * which AskSelected sends to.
 */
#include "services/social/FacebookRequestFriendsHandler.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/sdk/SocialProvider.h"
#include "platform/ui/Toggle.h"
#include "services/social/LoginHandler.h"
#include "services/social/SocialToast.h"

namespace {

void Show(const tl::Ref<tl::GameObject>& object, bool on) {
    if (tl::GameObject* o = object.get()) o->SetActive(on);
}

// Nothing waits for the outcome: callers clear their own lists at once, and a failure is only
// logged.
void DeleteRequest(const std::string& id) {
    tl::SocialProvider::Current().Api(id, "DELETE", [id](const std::string&, const std::string& error) {
        if (!error.empty()) tl::Log::Warning("FacebookRequestFriendsHandler: request " + id + " not deleted: " + error);
    });
}

}  // namespace

void FacebookRequestFriendsHandler::Awake() { SetInstance(this); }

void FacebookRequestFriendsHandler::OnEnable() {
    LoginHandler::Authenticated.Connect(this, [this] {
        // The signal is also raised for guests, so the type is checked before anything is asked of
        // the network.
        if (LoginHandler* login = LoginHandler::Instance(); login && login->loginType == LoginType::FACEBOOK) OnSignedIn();
    });
    LoginHandler::AuthenticateFailed.Connect(this, [this] { Show(m_FacebookLoginButton, false); });
}

void FacebookRequestFriendsHandler::OnDisable() {
    LoginHandler::Authenticated.Disconnect(this);
    LoginHandler::AuthenticateFailed.Disconnect(this);
}

void FacebookRequestFriendsHandler::Visit() {
    if (LoginHandler::StoredLoginType() == LoginType::FACEBOOK) LoginButton();
}

void FacebookRequestFriendsHandler::LoginButton() {
    if (LoginHandler* login = LoginHandler::Instance()) login->Login(LoginType::FACEBOOK);
}

void FacebookRequestFriendsHandler::OnSignedIn() {
    Show(m_FacebookLoginButton, false);
    Show(m_FacebookRequestButton, true);
    Fetch("/me/apprequests/", &FacebookRequestFriendsHandler::OnAppRequests);
}

// `then` is a member function called on the live screen; after a failed GET it is not called.
void FacebookRequestFriendsHandler::Fetch(const std::string& path, void (FacebookRequestFriendsHandler::*then)(const std::string&)) {
    tl::Ref<FacebookRequestFriendsHandler> self(this);
    tl::SocialProvider::Current().Api(path, "GET", [self, path, then](const std::string& body, const std::string& error) {
        FacebookRequestFriendsHandler* live = self.get();
        if (!live) return;
        if (!error.empty()) return tl::Log::Warning("FacebookRequestFriendsHandler: " + path + ": " + error);
        (live->*then)(body);
    });
}

// Sorts by sender, then by kind. Requests from friend "7" with data "ask", "give" and "" land one
// in each list, and the third is then deleted. Any other text in `data` counts as no kind too.
void FacebookRequestFriendsHandler::OnAppRequests(const std::string& body) {
    AppRequests = ParseAppRequests(body);
    AppRequestsByFriend.clear();
    for (const AppRequest& r : AppRequests.data) {
        AppRequestsAskGet& kinds = AppRequestsByFriend[r.from.id];
        if (r.data == "ask") kinds.asks.push_back(r);
        else if (r.data == "give") kinds.gives.push_back(r);
        else kinds.empty.push_back(r);
    }
    for (auto& [friendId, kinds] : AppRequestsByFriend) {
        for (const AppRequest& r : kinds.empty) DeleteRequest(r.id);
        kinds.empty.clear();
    }
    // Fetched only now because the rows built from the friends look up their buttons' state in the
    // map filled above.
    Fetch("/me/friends/", &FacebookRequestFriendsHandler::OnFriends);
}

void FacebookRequestFriendsHandler::OnFriends(const std::string& body) {
    FacebookFriends = ParseFacebookFriends(body);
    // Cleared before the signal, so ticks from the previous rows do not carry over to the new
    // ones.
    selectedFriends.clear();
    OnFacebookFriendsLoaded.Raise();
}

void FacebookRequestFriendsHandler::SetSelected(const std::string& friendId, bool selected) {
    // Removing first keeps each id in the list at most once: ticking "7" twice still leaves one
    // "7", now at the end.
    std::erase(selectedFriends, friendId);
    if (selected) selectedFriends.push_back(friendId);
}

void FacebookRequestFriendsHandler::AskSelected() {
    if (selectedFriends.empty()) {
        ShowSocialToast("Please Select At Least One Friend");
        tl::SocialProvider::Current().AppRequest(kRequestMessage, {}, "ask", {});
        return;
    }
    tl::SocialProvider::Current().AppRequest(kRequestMessage, selectedFriends, "ask", {});
}

void FacebookRequestFriendsHandler::SendGameRequestToFriends() {
    tl::SocialProvider::Current().AppRequest(kRequestMessage, {}, "", {});
}

void FacebookRequestFriendsHandler::DeleteRequests(const std::string& friendId, const std::string& kind) {
    const auto found = AppRequestsByFriend.find(friendId);
    if (found == AppRequestsByFriend.end()) return;
    // Any kind other than "ask" selects the gifts.
    std::vector<AppRequest>& list = kind == "ask" ? found->second.asks : found->second.gives;
    for (const AppRequest& r : list) DeleteRequest(r.id);
    list.clear();
}
