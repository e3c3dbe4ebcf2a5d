/*
 * Fills the settings, store and free-coins pages with their widgets and ties them to the code that
 * answers clicks. Each builder takes the same path: it adds the page's handler to the given root,
 * makes one click callback from it, hands that callback to the page's buttons, and stores in the
 * handler the widgets it must reach later. The settings page also gets two panels, for languages
 * and for friends, which its handler keeps. The root is expected to be empty, since a call adds a
 * handler and a full set of widgets.
 */
#include "scenes/menus/StorePages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "localization/LanguageHandler.h"
#include "menus/FreeCoinsPage.h"
#include "menus/LanguageSelection.h"
#include "menus/SettingPageHandler.h"
#include "menus/SocialPanel.h"
#include "menus/StorePageHandler.h"
#include "menus/UIHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/menus/MenuWidgets.h"
#include "scenes/menus/SocialPages.h"
#include "services/PluginManager.h"

namespace tl {
namespace {

using namespace menu;

// A big button: its title high up, a line about it below. Answers the button.
GameObject* Tile(const std::string& name, GameObject* page, const std::string& title, const std::string& about,
                 glm::vec2 at, glm::vec2 size, Color color, const std::function<void(const std::string&)>& click) {
    GameObject* b = NewButton(name, page, title, at, size, 64, color, click);
    // NewButton has to give the button a child named "Text", which is used here without a check.
    // Measured from the centre in parts of the height, the title covers -0.055 to 0.395 and the
    // line under it -0.38 to -0.06, so the two do not meet at any tile size.
    Transform* label = b->transform().Find("Text");
    RectTransform::Of(label->gameObject())->SetAnchoredPosition({0, size.y * 0.17f});
    RectTransform::Of(label->gameObject())->SetSizeDelta({size.x - 40.0f, size.y * 0.45f});
    Label("About", b, about, {0, -size.y * 0.22f}, {size.x - 50.0f, size.y * 0.32f}, 34, kLabel);
    return b;
}

// The balance at the top right with the way to the store beside it, when `plus` is given.
Text* Coins(GameObject* page, const std::function<void(const std::string&)>& plus) {
    Text* coins = CoinsPanel(page);
    // An empty callback means no button: the store and free-coins pages pass nullptr and show the
    // balance alone. The position given to NewButton is zero because Anchor sets the real one,
    // measured from the corner.
    if (plus) Anchor(NewButton("TEX_COINS_PLUS", page, "+", {0, 0}, {90, 90}, 60, kGo, plus), kTopRight, {-440, -70});
    return coins;
}

GameObject* Back(GameObject* page, const std::function<void(const std::string&)>& click) {
    return Anchor(NewButton("BTN_BACK", page, "BACK", {0, 0}, {240, 90}, 44, kQuiet, click), kBottomLeft, {160, 80});
}

// The language panel: a button per column of the language table, two to a row, over a dimmed
// settings page.
LanguageSelection* LanguagePanel(GameObject* page) {
    GameObject* panel = FullScreen("LanguagePanel", page);
    auto* selection = panel->AddComponent<LanguageSelection>();
    UiFactory::CreatePanel("Dim", panel)->GetComponent<Image>()->color = kDim;
    Image* box = Picture("LanguageBox", panel, {0, 0}, {1040, 900}, kPopUpPanel);
    box->raycastTarget = true;
    Label("LanguageTitle", box->gameObject(), "LANGUAGE", {0, 370}, {900, 100}, 64, kAccent);
    GameObject* board = UiFactory::CreateObject("Board", box->gameObject(), {0, 20}, {960, 560});
    selection->Board = board;
    const std::vector<std::string> names = LanguageHandler::LanguageNames();
    // Rounds up so that an odd last name still gets a row: 5 names make 3 rows.
    const int rows = static_cast<int>((names.size() + 1) / 2);
    // Rows stand 112 apart while they fit the board's height of 560, which holds up to 5 rows; 6
    // rows come 93.3 apart. An empty table would divide by zero here, so its step is 0 and the
    // loop below does not run.
    const float rowStep = rows > 0 ? std::min(112.0f, 560.0f / static_cast<float>(rows)) : 0.0f;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const float x = i % 2 == 0 ? -235.0f : 235.0f;
        // Centres the rows on the board, the first on top. The division i / 2 must stay a
        // whole-number one, so that both names of a pair share a row: with 5 names y is 112 for
        // the first two, 0 for the next two and -112 for the last.
        const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(i / 2)) * rowStep;
        // The 16 taken off the step is the gap between rows. The click passes on the name's index,
        // so the buttons must follow the order of LanguageNames. The Ref is asked at the moment of
        // the click, and a panel that is gone turns it into nothing.
        NewButton("Language_" + names[i], board, LanguageSelection::ButtonText(names[i]), {x, y}, {440, rowStep - 16.0f}, 40,
                  selection->normaltx, [s = Ref<LanguageSelection>(selection), i](const std::string&) {
                      if (LanguageSelection* live = s.get()) live->OnLanguageSelect(i);
                  });
    }
    NewButton("BTN_LANGUAGE_CLOSE", box->gameObject(), "CLOSE", {0, -360}, {320, 96}, 44, kButton,
              [s = Ref<LanguageSelection>(selection)](const std::string&) {
                  if (LanguageSelection* live = s.get()) live->OnCloseClick();
              });
    panel->SetActive(false);
    return selection;
}

}  // namespace

void BuildSettingsPage(GameObject* page) {
    // The handler has to exist before any button, because the callback they share is made from it.
    auto* handler = page->AddComponent<SettingPageHandler>();
    const auto click = To(handler);
    Title(page, "SETTINGS");
    handler->totalCoins = Coins(page, click);

    // Two columns: the game's own settings on the left, the services on the right.
    GameObject* sound = NewButton("BTN_SOUND", page, "SOUND ON", {-340, 250}, {620, 120}, 52, kGo, click);
    // The ON captions of this button and the analytics one are fixed texts, not read from a
    // setting; the handler is given the image and the label through which they can be changed.
    handler->BTN_SOUND = sound->GetComponent<Image>();
    handler->soundLabel = sound->transform().Find("Text")->gameObject()->GetComponent<Text>();
    NewButton("BTN_LANGUAGE", page, "LANGUAGE", {-340, 110}, {620, 120}, 52, kButton, click);
    NewButton("BTN_STORE", page, "STORE", {-340, -30}, {620, 120}, 52, kButton, click);
    GameObject* analytics = NewButton("BTN_ANALYTICS", page, "ANALYTICS ON", {340, 250}, {620, 120}, 52, kGo, click);
    handler->BTN_ANALYTICS = analytics->GetComponent<Image>();
    handler->analyticsLabel = analytics->transform().Find("Text")->gameObject()->GetComponent<Text>();
    NewButton("BTN_FRIENDS", page, "FRIENDS", {340, 110}, {620, 120}, 52, kButton, click);
    // A service that cannot act yet gets no button: the column closes up over the ones left.
    float y = -30.0f;
    const struct {
        const char* name;
        const char* label;
        bool available;
    } services[] = {{"BTN_SHARE", "SHARE", PluginManager::CanShare()},
                    {"BTN_MORE_GAMES", "MORE GAMES", PluginManager::CanOpenMoreGames()}};
    // Both buttons are made, but only an available one uses up its place. With both available they
    // stand at -30 and -170; without sharing, the hidden SHARE and the visible MORE GAMES are both
    // at -30.
    for (const auto& s : services) {
        GameObject* b = NewButton(s.name, page, s.label, {340, y}, {620, 120}, 52, kQuiet, click);
        b->SetActive(s.available);
        if (s.available) y -= 140.0f;
    }
    Back(page, click);
    // The two panels are made after the page's own widgets, which they cover when opened.
    handler->languagePanel = LanguagePanel(page);
    handler->socialPanel = BuildSocialPanel(page);
}

void BuildStorePage(GameObject* page) {
    auto* handler = page->AddComponent<StorePageHandler>();
    const auto click = To(handler);
    Title(page, "STORE");
    handler->totalCoins = Coins(page, nullptr);
    Tile("BTN_FREE_COINS", page, "FREE COINS", "Follow us: 500 coins for each page", {0, 90}, {760, 330}, kGo, click);
    Image* note = Picture("StoreNote", page, {0, -200}, {1100, 150}, kPanel);
    Label("StoreNoteText", note->gameObject(), "Every finished level pays coins: three stars pay the most.", {0, 0},
          {1040, 120}, 38);
    GameObject* more = NewButton("BTN_MORE_GAMES", page, "MORE GAMES", {0, -360}, {420, 90}, 42, kQuiet, click);
    // Hidden rather than left out when the service cannot open, and unlike on the settings page no
    // other button moves into its place.
    more->SetActive(PluginManager::CanOpenMoreGames());
    Back(page, click);
    // Stands 260 to the right of BACK; both are 240 wide, which leaves 20 between them.
    Anchor(NewButton("BTN_HOME", page, "HOME", {0, 0}, {240, 90}, 44, kQuiet, click), kBottomLeft, {420, 80});
}

void BuildFreeCoinsPage(GameObject* page) {
    auto* handler = page->AddComponent<FreeCoinsPage>();
    const auto click = To(handler);
    Title(page, "FREE COINS");
    handler->totalCoins = Coins(page, nullptr);
    const struct {
        const char* name;
        const char* title;
        const char* about;
        Ref<Image> FreeCoinsPage::*button;
    } actions[] = {{"FB_Btn", "LIKE", "Like our page: +500 coins", &FreeCoinsPage::FB_Btn},
                   {"Subscibe_Btn", "SUBSCRIBE", "Subscribe to our channel: +500 coins", &FreeCoinsPage::Subscibe_Btn},
                   {"Follow_Btn", "FOLLOW", "Follow us: +500 coins", &FreeCoinsPage::Follow_Btn}};
    // Tiles of 520 at -560, 0 and 560 leave 40 between neighbours and keep the row centred.
    float x = -560.0f;
    for (const auto& a : actions) {
        GameObject* b = Tile(a.name, page, a.title, a.about, {x, 20}, {520, 380}, kButton, click);
        // The table points at a handler field through a member pointer, so each tile's image lands
        // in the field named in its own row. A further tile needs a Ref<Image> field to point at.
        handler->*a.button = b->GetComponent<Image>();
        x += 560.0f;
    }
    Label("FreeCoinsNote", page, "Each reward is paid once.", {0, -290}, {1000, 70}, 36, kSoft);
    Back(page, click);
}

}  // namespace tl
