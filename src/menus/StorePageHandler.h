#pragma once

#include <string>

#include "menus/MenuPage.h"
#include "platform/scene/Singleton.h"

// The store page (page 2), where the player lands when coins run short: the balance, the way
// to the free coins, and home or back to the page the player came from.
class StorePageHandler : public MenuPage, public tl::LazySingleton<StorePageHandler> {
public:
    // "BTN_HOME" the main page; "BTN_BACK" the page before; "BTN_FREE_COINS" the free-coins
    // page; "BTN_BUY" and "BTN_MORE_GAMES" are only logged (no shop is wired in yet).
    void Dispatch(const std::string& click) override;

    void Awake() override;
    void OnEnable() override;
};
