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

    void OnEnable() override;
    void OnDisable() override;

    void Open();
    void Close();
    void OnClick(const std::string& name);

    // The signed-in view (after any sign-in answer), or the sign-in choices.
    void ShowProfile();
    void ShowSignIn();

private:
    void ShowPicture(const tl::ProfilePicture& face);
    bool havePicture_ = false;
};
