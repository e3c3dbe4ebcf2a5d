#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace tl

// One friend's row on the friends screen: the picture, the name, a check box for asking
// several at once, and the buttons answering that friend's requests: send (a gift, to a friend
// who asked) and receive (a friend's gift).
class UserItem : public tl::Component {
public:
    tl::Ref<tl::Text> Name;
    tl::Ref<tl::Image> ProfilePicture;
    // The initials drawn on the picture.
    tl::Ref<tl::Text> PlayerProfilePic;
    std::string userID;
    int itemIndex = 0;
    tl::Ref<tl::Toggle> checkBox;
    tl::Ref<tl::GameObject> ReceiveButton;
    tl::Ref<tl::GameObject> SendButton;

    void Send();
    void Receive();

    // Makes a row's button answer the finger, or not.
    static void EnableButton(const tl::Ref<tl::GameObject>& button, bool on);
    // The rows under `list`, in order, shown or hidden.
    static std::vector<UserItem*> RowsUnder(tl::GameObject* list);
};
