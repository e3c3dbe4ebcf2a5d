#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class GameObject;
class Image;
class Text;
struct ProfilePicture;
}  // namespace tl

// The profile and friends panel over the settings page: the sign-in choices until the player
// has signed in, then the player's picture and name and, signed in through the social
// network, the friends who play with their requests.
class SocialPanel : public tl::Component {
public:
    tl::Ref<tl::GameObject> signInGroup;
    tl::Ref<tl::GameObject> profileGroup;
    tl::Ref<tl::GameObject> friendsGroup;
    tl::Ref<tl::Image> picture;
    tl::Ref<tl::Text> initials;
    tl::Ref<tl::Text> playerName;
    tl::Ref<tl::Text> note;
    // The friends' rows and the way through them, a page of rows at a time.
    tl::Ref<tl::GameObject> friendsList;
    tl::Ref<tl::GameObject> previousFriends;
    tl::Ref<tl::GameObject> nextFriends;
    tl::Ref<tl::Text> friendsPageLabel;
    static constexpr int kFriendsPerPage = 4;
    static constexpr float kFriendRowStep = 96.0f;
    int friendsPage = 0;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Open();
    void Close();
    void OnClick(const std::string& name);

    // The signed-in view (after any sign-in answer), or the sign-in choices.
    void ShowProfile();
    void ShowSignIn();
    // Turns the friends list by pages (clamped to the pages there are).
    void ShowFriendsPage(int page);
    int FriendsPageCount() const;

private:
    void ShowPicture(const tl::ProfilePicture& face);
    void LayOutFriends();
    bool havePicture_ = false;
};
