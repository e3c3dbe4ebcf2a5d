/*
 * Rebuilds the friends screen's rows whenever the request screen announces a fresh friends list,
 * and lets the select-all box drive their check boxes. Friends and sorted requests are both read
 * from the FacebookRequestFriendsHandler singleton, which fills them before raising its signal.
 * Ticks travel back to it through SetSelected, keyed by the friend's id. Pictures come later,
 * through callbacks that first check the row still exists.
 */
#include "services/social/FacebookFriendsHandler.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/sdk/SocialProvider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/social/FacebookRequestFriendsHandler.h"
#include "services/social/UserItem.h"

void FacebookFriendsHandler::Start() {
    FacebookRequestFriendsHandler* screen = FacebookRequestFriendsHandler::Instance();
    tl::Toggle* all = screen ? screen->SelectAll.get() : nullptr;
    if (!all) return;
    // The box belongs to the screen, so the listener holds a Ref and does nothing once this
    // handler is gone.
    all->onValueChanged.AddListener([self = tl::Ref<FacebookFriendsHandler>(this)](bool on) {
        if (FacebookFriendsHandler* live = self.get())
            for (UserItem* row : UserItem::RowsUnder(live->list.get()))
                if (tl::Toggle* box = row->checkBox.get()) box->SetIsOn(on);
    });
}

void FacebookFriendsHandler::OnEnable() {
    FacebookRequestFriendsHandler::OnFacebookFriendsLoaded.Connect(this, [this] { OnFriendsLoaded(); });
}

void FacebookFriendsHandler::OnDisable() { FacebookRequestFriendsHandler::OnFacebookFriendsLoaded.Disconnect(this); }

void FacebookFriendsHandler::OnFriendsLoaded() {
    FacebookRequestFriendsHandler* screen = FacebookRequestFriendsHandler::Instance();
    tl::GameObject* rows = list.get();
    if (!screen || !rows || !makeRow) return;
    // RowsUnder leaves out rows already being destroyed, so two loads in quick succession do not
    // destroy a row twice.
    for (UserItem* old : UserItem::RowsUnder(rows)) {
        old->gameObject()->SetActive(false);
        tl::Destroy(old->gameObject());
    }
    const std::vector<User>& friends = screen->FacebookFriends.data;
    if (!friends.empty()) {
        if (tl::Toggle* all = screen->SelectAll.get()) all->interactable = true;
        UserItem::EnableButton(screen->AskSelectedButton, true);
    }
    for (int i = 0; i < static_cast<int>(friends.size()); ++i) {
        UserItem* row = makeRow(rows, i);
        if (!row) continue;
        const User& user = friends[i];
        // The index is the friend's place in the list, even if makeRow returned null for an
        // earlier one.
        row->itemIndex = i;
        row->userID = user.id;
        if (tl::Text* name = row->Name.get()) name->text = user.name;
        tl::Ref<UserItem> item(row);
        tl::SocialProvider::Current().FetchPicture(
            "/" + user.id + "/picture?g&width=128&height=128&redirect=false",
            [item](const tl::ProfilePicture& picture, const std::string& error) {
                UserItem* live = item.get();
                if (!live) return;
                if (!error.empty()) return tl::Log::Error("FacebookFriendsHandler: picture: " + error);
                if (tl::Image* disc = live->ProfilePicture.get()) disc->color = {picture.r, picture.g, picture.b, 1.0f};
                if (tl::Text* initials = live->PlayerProfilePic.get()) initials->text = picture.initials;
            });
        // find, unlike operator[], adds no entry for a friend without requests. A friend with one
        // "ask" and no "give" gets Send enabled and Receive disabled; one missing from the map
        // gets both disabled.
        const auto kinds = screen->AppRequestsByFriend.find(user.id);
        UserItem::EnableButton(row->SendButton, kinds != screen->AppRequestsByFriend.end() && !kinds->second.asks.empty());
        UserItem::EnableButton(row->ReceiveButton, kinds != screen->AppRequestsByFriend.end() && !kinds->second.gives.empty());
        if (tl::Toggle* box = row->checkBox.get()) {
            box->onValueChanged.AddListener([item](bool on) {
                if (UserItem* live = item.get())
                    if (auto* s = FacebookRequestFriendsHandler::Instance()) s->SetSelected(live->userID, on);
            });
        }
    }
}
