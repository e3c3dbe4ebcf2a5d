#include "services/social/UserItem.h"

#include "platform/scene/GameObject.h"
#include "platform/sdk/SocialProvider.h"
#include "platform/ui/Button.h"
#include "services/social/FacebookRequestFriendsHandler.h"

void UserItem::EnableButton(const tl::Ref<tl::GameObject>& button, bool on) {
    if (tl::GameObject* b = button.get())
        if (auto* control = b->GetComponent<tl::Button>()) control->interactable = on;
}

void UserItem::Send() {
    tl::Ref<UserItem> self(this);
    tl::SocialProvider::Current().AppRequest(FacebookRequestFriendsHandler::kRequestMessage, {userID}, "give",
                                             [self](bool cancelled, const std::string& error) {
                                                 UserItem* live = self.get();
                                                 if (!live || cancelled || !error.empty()) return;
                                                 EnableButton(live->SendButton, false);
                                                 if (auto* screen = FacebookRequestFriendsHandler::Instance())
                                                     screen->DeleteRequests(live->userID, "ask");
                                             });
}

void UserItem::Receive() {
    // Taking a friend's gift answers the request; it pays nothing.
    EnableButton(ReceiveButton, false);
    if (auto* screen = FacebookRequestFriendsHandler::Instance()) screen->DeleteRequests(userID, "give");
}

std::vector<UserItem*> UserItem::RowsUnder(tl::GameObject* list) {
    return list ? list->GetComponentsInChildren<UserItem>() : std::vector<UserItem*>{};
}
