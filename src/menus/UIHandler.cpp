/*
 * Switches the menu scene between its pages and remembers the walk that led to the current one. A
 * page request goes through RequestToEnableObject, which updates pageHistory and then calls Show;
 * GoBack shortens the history itself and calls Show directly. Show changes only what is visible
 * and the current and previous page, so whoever calls it must already have put the page last in
 * pageHistory.
 */
#include "menus/UIHandler.h"

#include <algorithm>
#include <string>

#include "core/GlobalVariables.h"
#include "core/SoundSetting.h"
#include "menus/LanguageSelection.h"
#include "menus/MenuClickSound.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "services/SliderMenuAdHandler.h"

void UIHandler::Awake() {
    SetInstance(this);
    SoundSetting::Apply();
    // The opening page shows from the very first frame, before anything else wakes.
    if (!UIObject_.empty()) RequestToEnableObject(GlobalVariables::iMenuEnableIndex);
}

void UIHandler::Start() {
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
    // Drops what Awake and any request since then recorded, so the walk begins with the opening
    // page alone.
    pageHistory.clear();
    RequestToEnableObject(GlobalVariables::iMenuEnableIndex);
    const std::size_t sky = SkyFor(tl::Random::Range(0, 100));
    // With too few entries or no sky in the drawn one, the current skybox stays.
    if (sky < environmentInfo.size() && environmentInfo[sky].skyBox) tl::RenderSettings::Current().skybox = environmentInfo[sky].skyBox;
}

void UIHandler::Update() {
    if (tl::Input::BackKeyDown()) GoBack();
}

void UIHandler::RequestToEnableObject(int currentPageID) {
    const auto seen = std::find(pageHistory.begin(), pageHistory.end(), currentPageID);
    // Asking for 3 on the walk 0, 3, 4 leaves 0, 3, so no page is ever listed twice.
    if (seen != pageHistory.end()) pageHistory.erase(seen + 1, pageHistory.end());
    else pageHistory.push_back(currentPageID);
    Show(currentPageID);
}

void UIHandler::Show(int id) {
    previousPage = currentPage;
    currentPage = id;
    bool found = false;
    for (const UIObject& page : UIObject_) {
        if (tl::GameObject* root = page._object.get()) root->SetActive(page.ID == id);
        found = found || page.ID == id;
    }
    // By now every page has been hidden, so an unknown ID leaves none showing.
    if (!found) tl::Log::Warning("UIHandler: no menu page with ID " + std::to_string(id));
    if (SliderMenuAdHandler* ads = SliderMenuAdHandler::Instance()) {
        if (id == kMainPage) ads->ShowMenuAdIcon();
        else ads->ShowMoreGamesSideOff();
    }
}

bool UIHandler::exitPopUpShown() const {
    const tl::GameObject* popUp = exitPopUp.get();
    return popUp && popUp->activeSelf();
}

void UIHandler::ShowExitPopUp(bool shown) {
    if (tl::GameObject* popUp = exitPopUp.get()) popUp->SetActive(shown);
}

void UIHandler::GoBack() {
    if (exitPopUpShown()) {
        ShowExitPopUp(false);
        return;
    }
    // An open language panel takes the key before the pages do, and its own callMethod, when set,
    // replaces the plain close.
    if (LanguageSelection* languages = LanguageSelection::Instance(); languages && languages->IsOpen()) {
        if (languages->callMethod) languages->callMethod();
        else languages->OnCloseClick();
        return;
    }
    // The last entry is the page now showing, so going back needs at least two: 0, 3, 4 becomes 0,
    // 3 and page 3 shows.
    if (pageHistory.size() > 1) {
        pageHistory.pop_back();
        Show(pageHistory.back());
        return;
    }
    if (currentPage != kMainPage) {
        // A run that opened on page 3 has the walk 3 alone; replacing it with the main page makes
        // the next back press open the exit pop-up.
        pageHistory.assign(1, kMainPage);
        Show(kMainPage);
        return;
    }
    ShowExitPopUp(true);
}

void UIHandler::OnExitClick(const std::string& name) {
    MenuClickSound::Play();
    if (name == "BTN_EXIT_YES") {
        tl::Log::Info("Exit from the menu");
        tl::Engine::Get().RequestQuit();
    } else if (name == "BTN_EXIT_NO") {
        ShowExitPopUp(false);
    }
}
