/*
 * Builds the scenes outside the levels in code and registers each builder with the SceneManager
 * under its scene name. A builder creates the objects, adds the components that run the scene and
 * fills in their fields, among them the name of the scene to go to next. The first scene makes the
 * run-long objects and requests the start-up chain, the base scene is told to go on to the title,
 * and the title is told to go on to "GameUI".
 */
#include "scenes/menus/MenuScenes.h"

#include "localization/LanguageHandler.h"
#include "menus/LoadingPage.h"
#include "menus/MenuKeyboardNavigation.h"
#include "menus/TitlePageHandler.h"
#include "menus/loadRotater.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "progress/GameDataHandler.h"
#include "progress/GameManager.h"
#include "scenes/menus/GameUIScene.h"
#include "scenes/menus/MenuWidgets.h"
#include "services/BridgeManager_Velmora.h"
#include "scenes/promo/PromoScreens.h"
#include "services/PluginManager.h"
#include "services/StartupChain.h"
#include "services/cloud/CloudSignInStep.h"
#include "services/promo/MenuAdHandler_Velmora.h"

namespace tl {
namespace {

constexpr Color kBackdrop{0.05f, 0.07f, 0.11f, 1.0f};

void BuildFirstScene() {
    CreateRunObjects();
    // The services' start-up loads "BaseScene" when it is done.
    GameObject::Create("StartUp");
    // The run-long objects already exist at this point, so a start-up step can look them up.
    StartupChain::Request();
}

void BuildBaseScene() {
    // The start-up ad screen: the maker's own ad when one is configured and cached, then on.
    promo::BuildMenuAdScreen(kTitleSceneName);
    // With a cloud folder set, the cloud save comes first; the ad screen starts once it has
    // handed over.
    GameObject* base = GameObject::Find("BaseScene");
    // Without a "BaseScene" object, or without the ad handler on it, the pointer stays null and
    // the block below is skipped, cloud step included.
    MenuAdHandler_Velmora* ad = base ? base->GetComponent<MenuAdHandler_Velmora>() : nullptr;
    if (ad && CloudSignInStep::AddTo(base, kTitleSceneName)) {
        // The ad screen is switched off while the scene is still being built and waits for the
        // step's Then callback to switch it on again.
        ad->SetEnabled(false);
        // The callback runs later, so it holds a Ref and asks again whether the handler is alive,
        // rather than keeping the raw pointer.
        Ref<MenuAdHandler_Velmora> screen(ad);
        base->GetComponent<CloudSignInStep>()->Then = [screen] {
            if (MenuAdHandler_Velmora* handler = screen.get()) handler->SetEnabled(true);
        };
    }
}

void BuildTitleScene() {
    GameObject* canvas = menu::NewCanvas("TitleCanvas", 0);
    UiFactory::CreatePanel("Backdrop", canvas)->GetComponent<Image>()->color = kBackdrop;
    menu::Picture("TitleBand", canvas, {0, 40}, {1400, 6}, menu::kAccent);
    menu::Label("GameTitle", canvas, "TRACKLINE", {0, 150}, {1400, 200}, 170, menu::kLabel);
    menu::Label("Tagline", canvas, "Drive from station to station", {0, -50}, {1400, 90}, 52, menu::kSoft);
    menu::Label("TitleNote", canvas, "Signals, junctions, passengers and the clock", {0, -140}, {1400, 70}, 36,
                menu::kSoft);
    auto* title = canvas->AddComponent<TitlePageHandler>();
    title->loadTime = 2.5f;
    // Has to match a name given to SceneManager::Register at the end of the file.
    title->sceneName = "GameUI";
}

void BuildLoadingScene() {
    GameObject* canvas = menu::NewCanvas("LoadingCanvas", 0);
    UiFactory::CreatePanel("Backdrop", canvas)->GetComponent<Image>()->color = kBackdrop;
    Image* back = menu::Picture("LoadingBackground", canvas, {0, 0}, {1500, 560}, menu::kPanel);
    menu::Label("LoadingTitle", back->gameObject(), "TRACKLINE", {0, 170}, {1200, 130}, 96, menu::kAccent);

    // The indicator turns; its text stays upright beside it.
    Image* ring = menu::Picture("LoadingIndicator", back->gameObject(), {-330, -10}, {90, 90}, menu::kAccent);
    // A sibling of the ring and not its child, so the ring's rotation does not carry the text with
    // it.
    Text* text = menu::Label("LoadingText", back->gameObject(), "Loading.", {40, -10}, {500, 90}, 56);
    text->alignment = TextAnchor::MiddleLeft;
    auto* rotater = ring->gameObject()->AddComponent<loadRotater>();
    rotater->background = back->gameObject();
    rotater->loadingTxt = text;

    menu::Picture("ProgressBar", back->gameObject(), {0, -170}, {1100, 44}, menu::kQuiet);
    Image* fill = menu::Picture("ProgressFill", back->gameObject(), {0, -170}, {1100, 44}, menu::kGo);
    // The fill has the same place and size as the quiet bar and shows a share of its width: an
    // amount of 0.25 uncovers 275 of the 1100 units. It starts empty, and LoadingPage holds it as
    // its progress bar.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    canvas->AddComponent<LoadingPage>()->_ProgressBarSlider = fill;
}

}  // namespace

// The save record's handler is in place before GameManager, which seeds the first-run values.
void CreateRunObjects() {
    PluginManager::EnsureCreated();
    BridgeManager_Velmora::EnsureCreated();
    GameDataHandler::EnsureCreated();
    GameManager::EnsureCreated();
    LanguageHandler::EnsureCreated();
    promo::Install();
}

// Nothing is built here; a name is tied to a function that runs when that scene is loaded. Call it
// before the first load by name.
void RegisterMenuScenes() {
    SceneManager::Register(kFirstSceneName, BuildFirstScene);
    SceneManager::Register("BaseScene", BuildBaseScene);
    SceneManager::Register(kTitleSceneName, BuildTitleScene);
    SceneManager::Register("GameUI", BuildGameUIScene);
    SceneManager::Register("LoadingPage", BuildLoadingScene);
}

}  // namespace tl
