/*
 * Builds the main menu scene in code: the showcase behind it, one canvas with the pages, the exit
 * pop-up, the keyboard focus frame and the opening fade. Pages are entered in the UIHandler's list
 * under numeric ids, and buttons either report to their page's handler or ask the UIHandler for a
 * page by id. Handlers receive the objects they work with, such as the coin balance or the gift
 * panel, as fields set here. The canvas is filled from back to front, so the order of the calls in
 * BuildGameUIScene matters.
 */
#include "scenes/menus/GameUIScene.h"

#include <string>

#include "menus/MenuKeyboardNavigation.h"
#include "menus/MenuPageCamera.h"
#include "menus/MenuPageHandler.h"
#include "menus/ModeSelectionHandler.h"
#include "menus/MultiplayerSelectionHandler.h"
#include "menus/UIHandler.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/menus/GamesPages.h"
#include "scenes/menus/MenuWidgets.h"
#include "scenes/menus/ShowcaseScenery.h"
#include "scenes/menus/StorePages.h"
#include "services/PluginManager.h"
#include "services/games/GSConfig.h"

namespace tl {
namespace {

using namespace menu;

// Makes a click callback that opens a page by its id, whichever button was pressed. It holds a Ref
// and not a bare pointer, so a click that comes after the handler is gone does nothing.
std::function<void(const std::string&)> ToPage(UIHandler* ui, int page) {
    return [u = Ref<UIHandler>(ui), page](const std::string&) {
        if (UIHandler* live = u.get()) live->RequestToEnableObject(page);
    };
}

// Makes a full-screen page and enters it in the UIHandler's list. The id must be the one that
// callbacks such as ToPage ask for.
GameObject* Page(UIHandler* ui, GameObject* canvas, const std::string& name, int id) {
    GameObject* page = FullScreen(name, canvas);
    ui->UIObject_.push_back({name, id, Ref<GameObject>(page)});
    return page;
}

// The position given to NewButton is a placeholder: Anchor then sets the button 160 in and 80 up
// from the bottom left corner. The same pattern is used for the other anchored buttons.
GameObject* BackButton(GameObject* page, std::function<void(const std::string&)> onClick) {
    return Anchor(NewButton("BTN_BACK", page, "BACK", {0, 0}, {240, 90}, 44, kQuiet, std::move(onClick)), kBottomLeft,
                  {160, 80});
}

void MainPage(UIHandler* ui, GameObject* canvas) {
    GameObject* page = Page(ui, canvas, "MainPage", UIHandler::kMainPage);
    auto* handler = page->AddComponent<MenuPageHandler>();
    // One callback serves the buttons of this page and its gift panel, so the object name is what
    // sets one button apart from another. Changing a label is harmless; changing a name is not.
    const auto click = To(handler);

    Anchor(Label("GameTitle", page, "TRACKLINE", {0, 0}, {900, 150}, 120, kLabel)->gameObject(), kTopLeft, {500, -110});
    Anchor(Label("Tagline", page, "Drive from station to station", {0, 0}, {900, 60}, 40, kAccent)->gameObject(), kTopLeft,
           {500, -205});
    handler->totalCoins = CoinsPanel(page);

    Anchor(NewButton("BTN_PLAY", page, "PLAY", {0, 0}, {460, 150}, 72, kGo, click), kLeft, {300, 60});
    Anchor(NewButton("BTN_STORE", page, "STORE", {0, 0}, {460, 100}, 46, kButton, click), kLeft, {300, -90});
    Anchor(NewButton("BTN_SETTING", page, "SETTINGS", {0, 0}, {460, 100}, 46, kButton, click), kLeft, {300, -210});

    // A service that cannot act yet gets no button: the row closes up over the ones left.
    const struct {
        // Availability is asked once, while the scene is being built, so a service that becomes
        // ready later does not appear until the menu is built again.
        const char* name;
        const char* label;
        bool available;
    } services[] = {{"BTN_ACHIEVEMENT", "AWARDS", PluginManager::CanShowAchievements()},
                    {"BTN_LEADERBOARD", "SCORES", PluginManager::CanShowLeaderboards()},
                    {"BTN_MORE_GAMES", "MORE GAMES", PluginManager::CanOpenMoreGames()},
                    {"BTN_RATEUS", "RATE US", PluginManager::CanRate()}};
    // The place moves on only past a button that is shown. If SCORES alone is unavailable, AWARDS
    // stands at 150, MORE GAMES at 400 and RATE US at 650. A step of 250 for a width of 230 leaves
    // a gap of 20.
    float x = 150.0f;
    for (const auto& s : services) {
        GameObject* b = Anchor(NewButton(s.name, page, s.label, {0, 0}, {230, 80}, 34, kQuiet, click), kBottomLeft, {x, 70});
        // An unavailable button is still created, only switched off, and the next one takes the
        // same place.
        b->SetActive(s.available);
        if (s.available) x += 250.0f;
    }
    Anchor(NewButton("BTN_GIFT", page, "GIFT", {0, 0}, {230, 80}, 38, kAccent, click), kBottomRight, {-150, 70});
    // A single, fully transparent unit: the handler has its picture to refer to, and the player
    // sees nothing.
    handler->GSignInOut = Picture("GSignInOut", page, {0, 0}, {1, 1}, Color(1, 1, 1, 0));

    // The gift panel: the free-coins offer (a rewarded video pays 500 coins here), over the
    // page, with its own close button.
    GameObject* gift = FullScreen("GiftPanel", page);
    // The dimming panel is made before the box so that it lies behind it and darkens only the
    // page.
    UiFactory::CreatePanel("Dim", gift)->GetComponent<Image>()->color = kDim;
    Image* box = Picture("GiftBox", gift, {0, 0}, {820, 500}, kPopUpPanel);
    Label("GiftTitle", box->gameObject(), "FREE COINS", {0, 165}, {700, 100}, 64, kAccent);
    Label("GiftText", box->gameObject(), "Watch a video and get 500 coins.", {0, 70}, {720, 90}, 38);
    NewButton("BTN_WATCH_VIDEO", box->gameObject(), "WATCH A VIDEO", {0, -50}, {480, 110}, 48, kGo, click);
    NewButton("BTN_GIFTCLOSE", box->gameObject(), "CLOSE", {0, -175}, {300, 80}, 40, kButton, click);
    // Hidden until asked for; the handler keeps the reference that can show it.
    gift->SetActive(false);
    handler->giftbox = gift;
}

// A big button: its title high up, a line about it below.
void Card(const std::string& name, GameObject* page, const std::string& title, const std::string& about, glm::vec2 at,
          glm::vec2 size, int titleSize, Color color, const std::function<void(const std::string&)>& click) {
    GameObject* b = NewButton(name, page, title, at, size, titleSize, color, click);
    // NewButton puts the title in a child named "Text", in the middle of the button. It moves up
    // by 15% of the height to make room for the second line: on a card 380 high the title sits at
    // +57 and the line below at about -87.
    RectTransform::Of(b->transform().Find("Text")->gameObject())->SetAnchoredPosition({0, size.y * 0.15f});
    Label("About", b, about, {0, -size.y * 0.23f}, {size.x - 50.0f, size.y * 0.28f}, 36, kLabel);
}

// A page that chooses how to play: its title, the balance with the coins button beside it,
// and the way back. Answers the page's handler.
template <class Handler>
Handler* ChoicePage(UIHandler* ui, GameObject* canvas, const std::string& name, int id, const std::string& title) {
    // Works for a handler type that has a totalCoins field and that To accepts. The page is
    // created and registered here, so callers reach it through the handler's gameObject.
    GameObject* page = Page(ui, canvas, name, id);
    auto* handler = page->AddComponent<Handler>();
    Title(page, title);
    handler->totalCoins = CoinsPanel(page);
    // The plus button and the back button both report to the page's own handler.
    Anchor(NewButton("TEX_COINS_PLUS", page, "+", {0, 0}, {90, 90}, 60, kGo, To(handler)), kTopRight, {-440, -70});
    BackButton(page, To(handler));
    return handler;
}

void ModeSelectionPage(UIHandler* ui, GameObject* canvas) {
    auto* handler = ChoicePage<ModeSelectionHandler>(ui, canvas, "ModeSelectionPage", UIHandler::kModeSelectionPage,
                                                     "CHOOSE A MODE");
    GameObject* page = handler->gameObject();
    // The object names differ from what the player reads: BTN_ENDLESS is the career and
    // BTN_MULTIPLAYER the race against the computer. The two cards are 600 wide and centred at
    // -330 and 330, which leaves 60 between them.
    Card("BTN_ENDLESS", page, "CAREER", "Thirty levels, station to station", {-330, 20}, {600, 380}, 84, kGo, To(handler));
    Card("BTN_MULTIPLAYER", page, "RACE", "Beat a computer driver to the end", {330, 20}, {600, 380}, 84, kButton,
         To(handler));
    // This button skips the page's handler and goes straight to the UIHandler with a page id.
    Anchor(NewButton("BTN_RACE_TRACKS", page, "RACE TRACKS", {0, 0}, {420, 90}, 42, kQuiet,
                     ToPage(ui, UIHandler::kMultiplayerSelectionPage)),
           kBottomRight, {-260, 80});
}

void MultiplayerSelectionPage(UIHandler* ui, GameObject* canvas) {
    auto* handler = ChoicePage<MultiplayerSelectionHandler>(ui, canvas, "MultiplayerSelectionPage",
                                                            UIHandler::kMultiplayerSelectionPage, "RACE TRACKS");
    const char* tracks[][3] = {{"BTN_1", "TRACK 1", "Short sprint"}, {"BTN_2", "TRACK 2", "Through the hills"},
                               {"BTN_3", "TRACK 3", "The long haul"}};
    // The three cards are centred at -470, 0 and 470; being 420 wide, they stand 50 apart.
    float x = -470.0f;
    for (const auto& t : tracks) {
        Card(t[0], handler->gameObject(), t[1], t[2], {x, 0}, {420, 280}, 64, kButton, To(handler));
        x += 470.0f;
    }
}

// Unlike the pages, the pop-up is not entered in the UIHandler's list: it lies over whichever page
// is open and is reached through exitPopUp.
void ExitPopUp(UIHandler* ui, GameObject* canvas) {
    GameObject* popUp = FullScreen("ExitPopUp", canvas);
    UiFactory::CreatePanel("Dim", popUp)->GetComponent<Image>()->color = kDim;
    Image* box = Picture("ExitBox", popUp, {0, 0}, {860, 440}, kPopUpPanel);
    Label("ExitTitle", box->gameObject(), "LEAVE TRACKLINE?", {0, 120}, {780, 100}, 60, kAccent);
    Label("ExitText", box->gameObject(), "Your coins and trains are kept.", {0, 20}, {780, 80}, 38);
    // Both buttons share this callback and are told apart by name. As in ToPage, the Ref makes a
    // late click harmless.
    auto click = [u = Ref<UIHandler>(ui)](const std::string& name) {
        if (UIHandler* live = u.get()) live->OnExitClick(name);
    };
    NewButton("BTN_EXIT_NO", box->gameObject(), "STAY", {-180, -130}, {300, 100}, 48, kGo, click);
    NewButton("BTN_EXIT_YES", box->gameObject(), "EXIT", {180, -130}, {300, 100}, 48, kStop, click);
    popUp->SetActive(false);
    ui->exitPopUp = popUp;
}

}  // namespace

void BuildGameUIScene() {
    const Showcase showcase = BuildShowcase();

    GameObject* uiObject = GameObject::Create("UIHandler");
    auto* ui = uiObject->AddComponent<UIHandler>();
    uiObject->AddComponent<GSConfig>();
    ui->navigationTime = 0.15f;
    // Two skies for the same land: the theme's own, and a clearer one.
    if (const auto themeSky = RenderSettings::Current().skybox) {
        // The theme's own sky goes in first, so it has index 0. A theme without a skybox adds
        // neither entry.
        ui->environmentInfo.push_back(EnvironmentInfo{{}, {}, themeSky});
        auto clear = Material::MakeSky("ClearSky", glm::vec3(0.22f, 0.45f, 0.80f), glm::vec3(0.74f, 0.84f, 0.93f),
                                       glm::vec3(0.42f, 0.44f, 0.40f));
        // The sun keeps the theme's colour, so only the sky and ground tones differ between the
        // two.
        clear->sunColor = themeSky->sunColor;
        ui->environmentInfo.push_back(EnvironmentInfo{{}, {}, clear});
    }

    GameObject* canvas = NewCanvas("MenuCanvas", 0);
    GameObject* frame = UiFactory::CreateImage("FocusFrame", canvas, {0, 0}, {100, 100});
    frame->GetComponent<Image>()->color = kAccent;
    // The frame only marks the focused button, so it must not take the clicks meant for what lies
    // under it.
    frame->GetComponent<Image>()->raycastTarget = false;
    frame->SetActive(false);

    MainPage(ui, canvas);
    BuildSettingsPage(Page(ui, canvas, "SettingsPage", UIHandler::kSettingsPage));
    BuildStorePage(Page(ui, canvas, "StorePage", UIHandler::kStorePage));
    BuildFreeCoinsPage(Page(ui, canvas, "FreeCoinsPage", UIHandler::kFreeCoinsPage));
    ModeSelectionPage(ui, canvas);
    MultiplayerSelectionPage(ui, canvas);
    BuildGamesPages(ui, canvas);
    // Made after the pages so that it lies over them; the fade further down has to stay last for
    // the same reason.
    ExitPopUp(ui, canvas);

    auto* keys = canvas->AddComponent<MenuKeyboardNavigation>();
    keys->focusFrame = frame;

    // The fade from the loading screen, over everything and never in the way of a finger.
    Image* fade = UiFactory::CreatePanel("FadeOverlay", canvas)->GetComponent<Image>();
    // Starts fully black, so the menu's first frame matches the end of a fade to black.
    fade->color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    fade->raycastTarget = false;
    // The camera's component is given the overlay to work on; a showcase camera must carry a
    // MenuPageCamera.
    if (showcase.camera) showcase.camera->GetComponent<MenuPageCamera>()->fadeOverlay = fade;
}

}  // namespace tl
