/*
 * Sends each click through the shared delay to the derived page's Dispatch, and fills the coin
 * label.
 */
#include "menus/MenuPage.h"

#include "core/PreferenceKeys.h"
#include "menus/MenuNavigation.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

void MenuPage::OnClick(const std::string& click) {
    // Copies the name, which must outlive this call.
    MenuNavigation::AfterClick(*this, click, [this, click] { Dispatch(click); });
}

void MenuPage::ShowCoins(int coins) {
    if (tl::Text* label = totalCoins.get()) label->text = std::to_string(coins);
}

int MenuPage::StoredCoins() { return tl::PlayerPrefs::GetInt(PreferenceKeys::Coins, 0); }
