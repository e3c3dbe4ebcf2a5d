#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class UserItem;
namespace tl {
class GameObject;
}

// Builds the friends screen's rows each time the friends arrive.
class FacebookFriendsHandler : public tl::Component {
public:
    // Where the rows go, and how one is made (the screen's builder says).
    tl::Ref<tl::GameObject> list;
    std::function<UserItem*(tl::GameObject* list, int index)> makeRow;

    // The friends screen's select-all box ticks or clears every row.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnFriendsLoaded();
};
