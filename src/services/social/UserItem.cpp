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
    // Hidden rows too (the friends list shows a page of them at a time): select-all ticks every
    // friend, and a new list replaces every old row. A row already on its way out is none.
    std::vector<UserItem*> rows = list ? list->GetComponentsInChildren<UserItem>(true) : std::vector<UserItem*>{};
    std::erase_if(rows, [](UserItem* row) { return row->gameObject()->destroyed(); });
    return rows;
}
