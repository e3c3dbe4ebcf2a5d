#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"
#include "platform/scene/Singleton.h"
#include "services/social/SocialRecords.h"

namespace tl {
class GameObject;
class Toggle;
}  // namespace tl

// The friends screen's logic: signs in again when the player signed in before, fetches the
// game requests friends sent (sorted by kind; requests without a kind are deleted on every
// visit), then the friends who play, and sends the screen's requests.
class FacebookRequestFriendsHandler : public tl::Component, public tl::LazySingleton<FacebookRequestFriendsHandler> {
public:
    static constexpr const char* kRequestMessage = "Come play this great game!";

    tl::Ref<tl::GameObject> m_FacebookLoginButton;
    tl::Ref<tl::GameObject> m_FacebookRequestButton;
    tl::Ref<tl::Toggle> SelectAll;
    tl::Ref<tl::GameObject> AskSelectedButton;

    ::AppRequests AppRequests;
    ::FacebookFriends FacebookFriends;
    std::map<std::string, AppRequestsAskGet> AppRequestsByFriend;
    std::vector<std::string> selectedFriends;

    static inline tl::Signal<> OnFacebookFriendsLoaded;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Each visit of the screen: signed in through the network before, sign in again (which
    // fetches the requests and the friends anew).
    void Visit();

    // The screen's buttons.
    void LoginButton();
    void SendGameRequestToFriends();
    void AskSelected();

    // A row's check box.
    void SetSelected(const std::string& friendId, bool selected);
    // Deletes this friend's requests of one kind ("ask" or "give").
    void DeleteRequests(const std::string& friendId, const std::string& kind);

private:
    // GET of `path`, its answer to `then` while this screen lives; a failure is logged.
    void Fetch(const std::string& path, void (FacebookRequestFriendsHandler::*then)(const std::string&));
    void OnSignedIn();
    void OnAppRequests(const std::string& body);
    void OnFriends(const std::string& body);
};
