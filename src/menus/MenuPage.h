#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class Text;
}

// What every page of the menu scene does alike: a coin label, and buttons whose action comes
// after the click sound and the menu's navigation time.
class MenuPage : public tl::Component {
public:
    tl::Ref<tl::Text> totalCoins;

    // A button of the page, by its name.
    void OnClick(const std::string& click);
    // The action itself.
    virtual void Dispatch(const std::string& click) = 0;

protected:
    // The coin label shows `coins`.
    void ShowCoins(int coins);
    // The stored balance.
    static int StoredCoins();
};
