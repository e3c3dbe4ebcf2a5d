/*
 * Builds the promotion panels and connects them, and the ad services, to the rest of the program.
 * Install is the entry point: it makes sure the service components exist, then leaves functions in
 * their static hooks, so the panels are built only when a service calls for them. The slider and
 * the exit page share one canvas that outlives scene loads, while the start-up menu ad gets a
 * canvas in its own scene. Click callbacks hold a Ref to their owner and do nothing once it is
 * gone.
 */
#include "scenes/promo/PromoScreens.h"

#include <functional>
#include <utility>

#include "platform/render/InterfacePainter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/menus/MenuWidgets.h"
#include "services/PluginManager.h"
#include "services/SliderMenuAdHandler.h"
#include "services/StartupChain.h"
#include "services/ads/AdmobHandler_Velmora.h"
#include "services/promo/ExitGamePage.h"
#include "services/promo/MenuAdHandler_Velmora.h"
#include "services/promo/SliderView_Velmora.h"
#include "services/promo/VelmoraAdHandler_Velmora.h"

namespace tl::promo {
namespace {

// Above the menus and the level's pop-ups, below the native companion's toasts and alerts.
constexpr int kPromoCanvasOrder = 30000;
// Used as a tint, which leaves a picture's own colours as they are.
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The maker's pictures keep their shape: 600 x 372 for the menu ad, 16:9 for the slides.
const glm::vec2 kMenuAdSize{1200.0f, 744.0f};
const glm::vec2 kSlideSize{1120.0f, 630.0f};
// Keeps the menu ad's shape: 760 x 372 / 600 is 471.2, cut to 471.
const glm::vec2 kExitPictureSize{760.0f, 471.0f};

// Lets the compiler find the type, so a lambda can capture a Ref without spelling it out.
template <class T>
Ref<T> Live(T* t) {
    return Ref<T>(t);
}

// Ties shapes to widgets by name, once in a run. The arrow buttons are made without a caption, so
// a renamed one would lose its only sign.
void InstallShapes() {
    static bool done = false;
    if (done) return;
    done = true;
    InterfacePainter::SetNameIcon("SliderLeft", InterfacePainter::Shape::ArrowLeft);
    InterfacePainter::SetNameIcon("SliderRight", InterfacePainter::Shape::ArrowRight);
    InterfacePainter::SetNameShape("SliderDot", InterfacePainter::Shape::Disc);
}

// The run's promotion canvas, made on first use and kept through scene loads.
GameObject* PromoCanvas() {
    // Being a Ref, this notices when the canvas has been destroyed, and the next call then makes a
    // new one.
    static Ref<GameObject> canvas;
    if (GameObject* live = canvas.get()) return live;
    InstallShapes();
    GameObject* made = menu::NewCanvas("PromoCanvas", kPromoCanvasOrder);
    DontDestroyOnLoad(made);
    canvas = Live(made);
    return made;
}

// A full-screen dimming layer that holds every touch, so nothing behind a panel is pressed.
GameObject* Dim(const std::string& name, GameObject* parent) {
    GameObject* panel = UiFactory::CreatePanel(name, parent);
    panel->GetComponent<Image>()->color = menu::kDim;
    panel->GetComponent<Image>()->raycastTarget = true;
    return panel;
}

// Makes the icon frame and the slider panel, both hidden, hands them to the handler and installs
// the function that later adds the slides one by one.
bool BuildSliderPanels(SliderMenuAdHandler& handler) {
    GameObject* canvas = PromoCanvas();
    Ref<SliderMenuAdHandler> owner(&handler);
    // Turns a method of the handler into a click callback. The button's name is ignored, as each
    // button is bound to its own method.
    auto call = [owner](void (SliderMenuAdHandler::*method)()) {
        return [owner, method](const std::string&) {
            if (SliderMenuAdHandler* h = owner.get()) (h->*method)();
        };
    };

    // The icon sits at the right edge, clear of the menu's buttons (left) and the pop-ups' cards.
    GameObject* frame = UiFactory::CreateImage("MoreGamesFrame", canvas, {0, 0}, {210, 250});
    frame->GetComponent<Image>()->color = menu::kPanel;
    frame->GetComponent<Image>()->raycastTarget = false;
    menu::Anchor(frame, parts::kRight, {-130, 40});
    GameObject* icon = UiFactory::CreateButton("MoreGamesIcon", frame, "", {0, 22}, {170, 170});
    icon->GetComponent<Image>()->color = kWhite;
    // The button is all picture, so the caption that comes with it is switched off.
    if (Transform* label = icon->transform().Find("Text")) label->gameObject()->SetActive(false);
    icon->GetComponent<Button>()->onClick.AddListener(call(&SliderMenuAdHandler::OnIconClick));
    menu::Label("MoreGamesLabel", frame, "MORE GAMES", {0, -95}, {200, 44}, 28, menu::kAccent);
    // The handler is given the icon, not this frame around it. The icon is a child of the frame,
    // so it shows only once the frame is switched on as well.
    frame->SetActive(false);

    GameObject* panel = Dim("SliderMenuAd", canvas);
    GameObject* viewObject = UiFactory::CreateObject("SliderView", panel, {0, 30}, {1920, 760});
    auto* view = viewObject->AddComponent<SliderView_Velmora>();
    // The same 1920 is the width of the view, of the strip and of each slide, so the four must
    // change together.
    view->referenceWidth = 1920.0f;
    GameObject* content = UiFactory::CreateObject("Content", viewObject, {0, 0}, {1920, 760});
    RectTransform* strip = RectTransform::Of(content);
    // Anchor and pivot both sit at the left edge, so x = 0 puts the strip's start at the view's
    // left side and slides extend to the right.
    strip->SetAnchors(menu::kLeft, menu::kLeft);
    strip->SetPivot({0.0f, 0.5f});
    strip->SetAnchoredPosition({0, 0});
    view->Content = Live(content);
    GameObject* dots = UiFactory::CreateObject("Dots", panel, {0, 0}, {600, 40});
    menu::Anchor(dots, menu::kBottom, {0, 60});
    // The arrows and the close button keep to the slide's sides, whatever the screen's width.
    menu::NewButton("SliderLeft", panel, "", {-kSlideSize.x / 2 - 110, 80}, {120, 160}, 40, menu::kQuiet,
                    [v = Live(view)](const std::string&) {
                        if (SliderView_Velmora* s = v.get()) s->Previous();
                    });
    // The arrows' centres are 560 + 110 = 670 from the middle, which leaves 50 between an arrow
    // and the slide. The height of 80 is the view's 30 plus the picture's 50, so they stand level
    // with the picture's middle.
    menu::NewButton("SliderRight", panel, "", {kSlideSize.x / 2 + 110, 80}, {120, 160}, 40, menu::kQuiet,
                    [v = Live(view)](const std::string&) {
                        if (SliderView_Velmora* s = v.get()) s->Next();
                    });
    // Works out to x = 430 and y = 457: the right side is flush with the slide's at 560, and the
    // lower side is 20 above the slide's top at 395.
    menu::NewButton("SliderClose", panel, "CLOSE", {kSlideSize.x / 2 - 130, 80 + kSlideSize.y / 2 + 62}, {260, 84}, 40,
                    menu::kStop, call(&SliderMenuAdHandler::OnSliderAdClose));
    panel->SetActive(false);

    handler.SliderMenuAdIcon = Live(icon);
    handler.SliderMenuAd = Live(panel);
    // Adds one slide and its dot and returns both. The parts are looked up anew at each call, and
    // if the panel, the strip or the row of dots is missing, the answer is a pair of nulls with
    // nothing made.
    SliderMenuAdHandler::Slide = [owner](SliderMenuAdHandler& h, int slot, const std::string& sprite) {
        std::pair<GameObject*, Image*> made{nullptr, nullptr};
        GameObject* panelNow = h.SliderMenuAd.get();
        if (!panelNow) return made;
        auto* viewNow = panelNow->GetComponentInChildren<SliderView_Velmora>(true);
        GameObject* strip = viewNow ? viewNow->Content.get() : nullptr;
        Transform* dotsRow = panelNow->transform().Find("Dots");
        if (!strip || !dotsRow) return made;
        const std::string n = std::to_string(slot);
        // Set at the strip's start for now; its place along the strip is not decided in this
        // function.
        GameObject* slide = UiFactory::CreateObject("Slide" + n, strip, {0, 0}, {1920, 760});
        RectTransform* rt = RectTransform::Of(slide);
        rt->SetAnchors(menu::kLeft, menu::kLeft);
        auto* picture = UiFactory::CreateImage("SlidePicture" + n, slide, {0, 50}, kSlideSize)->GetComponent<Image>();
        picture->color = kWhite;
        picture->sprite = sprite;
        picture->raycastTarget = false;
        menu::NewButton("SlideDownload" + n, slide, "DOWNLOAD", {0, -330}, {380, 90}, 44, menu::kGo,
                        [owner](const std::string&) {
                            if (SliderMenuAdHandler* live = owner.get()) live->OnDownloadClick();
                        });
        // The dots stay centred under the slides however many there are.
        const float spacing = 44.0f;
        auto* dot = menu::Picture("SliderDot" + n, dotsRow->gameObject(), {0, 0}, {26, 26}, menu::kQuiet);
        made = {slide, dot};
        const int count = static_cast<int>(h.pkgs.size());
        // Slots count from 0. With 3 packages the dots stand at -44, 0 and 44. The count comes
        // from pkgs, so that list must be complete before the first slide is made, or the earlier
        // dots end up off centre.
        RectTransform::Of(dot->gameObject())
            ->SetAnchoredPosition({(static_cast<float>(slot) - static_cast<float>(count - 1) * 0.5f) * spacing, 0.0f});
        return made;
    };
    return true;
}

// Builds the hidden exit question with an advertised picture in the middle. The picture and the
// DOWNLOAD button call the same method, so either opens the offer.
bool BuildExitPage(ExitGamePage& page) {
    GameObject* panel = Dim("ExitGamePage", PromoCanvas());
    Ref<ExitGamePage> owner(&page);
    auto call = [owner](void (ExitGamePage::*method)()) {
        return [owner, method](const std::string&) {
            if (ExitGamePage* p = owner.get()) (p->*method)();
        };
    };
    Image* card = menu::Picture("ExitCard", panel, {0, 0}, {1000, 900}, menu::kPopUpPanel);
    menu::Label("ExitQuestion", card->gameObject(), "Do you want to exit?", {0, 370}, {900, 90}, 56);
    auto* picture = UiFactory::CreateButton("ExitTexture", card->gameObject(), "", {0, 60}, kExitPictureSize);
    if (Transform* label = picture->transform().Find("Text")) label->gameObject()->SetActive(false);
    picture->GetComponent<Image>()->color = kWhite;
    picture->GetComponent<Button>()->onClick.AddListener(call(&ExitGamePage::openExitgameURL));
    menu::NewButton("ExitDownload", card->gameObject(), "DOWNLOAD", {0, -250}, {420, 90}, 44, menu::kGo,
                    call(&ExitGamePage::openExitgameURL));
    menu::NewButton("ExitNo", card->gameObject(), "No", {-230, -370}, {360, 90}, 44, menu::kButton,
                    call(&ExitGamePage::cancleQuit));
    menu::NewButton("ExitYes", card->gameObject(), "Yes", {230, -370}, {360, 90}, 44, menu::kStop,
                    call(&ExitGamePage::onExitPage));
    panel->SetActive(false);
    // The handler gets the panel to show and hide, and the image to put the fetched picture into.
    page.Panel = Live(panel);
    page.exitTexture = Live(picture->GetComponent<Image>());
    return true;
}

// Gives back the component that is already there and adds one only if none is, so running Install
// again does not double the services.
template <class T>
T* Ensure(GameObject* services) {
    if (T* c = services->GetComponent<T>()) return c;
    return services->AddComponent<T>();
}

}  // namespace

void Install() {
    // The services live on the facade's own object, so it has to exist before they can be added.
    PluginManager* facade = PluginManager::EnsureCreated();
    GameObject* services = facade->gameObject();
    Ensure<VelmoraAdHandler_Velmora>(services);
    Ensure<SliderMenuAdHandler>(services);
    Ensure<ExitGamePage>(services);
    SliderMenuAdHandler::PanelBuilder = BuildSliderPanels;
    // The start-up menu ad's ADMOB entry: the interstitial the start-up asked for, when it has
    // come; its close (or a show that fails) sends the menu-ad screen on to the game.
    MenuAdHandler_Velmora::ShowStartupInterstitial = [](std::function<void()> closed) {
        AdmobHandler_Velmora* admob = AdmobHandler_Velmora::Instance();
        // With false the callback is neither kept nor called, so the caller has to go on by
        // itself.
        if (!admob || !admob->IsInterstitialLoaded()) return false;
        // The ad is spent here: the next game-screen interstitial starts a walk of its own.
        if (PluginManager* ads = PluginManager::Instance(); ads && ads->LoadedAd == ADS::ADMOB) ads->LoadedAd = ADS::NONE;
        // Set before the show, so that an ad which closes or fails at once already finds the way
        // on to the game.
        AdmobHandler_Velmora::LoadGameScene = std::move(closed);
        admob->ShowInterstitial();
        return true;
    };
    StartupChain::PrepareOwnAd = [](std::function<void()> loaded) {
        // The callback must run on both paths, because the start-up goes on from it: without the
        // ad handler it is called right away.
        if (VelmoraAdHandler_Velmora* own = VelmoraAdHandler_Velmora::Instance()) own->Initialize(std::move(loaded));
        else loaded();
    };
    StartupChain::FetchExitPicture = [] {
        // Without the ad handler nothing is fetched and nobody is told, as no step waits for this
        // picture.
        if (VelmoraAdHandler_Velmora* own = VelmoraAdHandler_Velmora::Instance()) own->loadExitGameTexture();
    };
    ExitGamePage::PanelBuilder = BuildExitPage;
}

void BuildMenuAdScreen(const char* nextScene) {
    // Order 100 puts this canvas below the promotion canvas at 30000.
    GameObject* canvas = menu::NewCanvas("MenuAdCanvas", 100);
    GameObject* panel = Dim("MenuAd", canvas);
    panel->GetComponent<Image>()->color = {0.02f, 0.03f, 0.05f, 0.96f};
    GameObject* picture = UiFactory::CreateButton("MenuAdImage", panel, "", {0, 20}, kMenuAdSize);
    if (Transform* label = picture->transform().Find("Text")) label->gameObject()->SetActive(false);
    picture->GetComponent<Image>()->color = kWhite;
    // Works out to x = 470 and y = 447, flush with the picture's right side and 13 above its top.
    // It gets no callback yet, because the handler it should call is only made further down.
    GameObject* close = menu::NewButton("MenuAdClose", panel, "CLOSE", {kMenuAdSize.x / 2 - 130, 20 + kMenuAdSize.y / 2 + 55},
                                        {260, 84}, 40, menu::kStop, nullptr);
    // Stays hidden until the handler, which receives the panel below, brings it up.
    panel->SetActive(false);

    GameObject* screen = GameObject::Create("BaseScene");
    auto* handler = screen->AddComponent<MenuAdHandler_Velmora>();
    handler->NextScene = nextScene;
    handler->MenuAd = Live(panel);
    handler->menuAd = Live(picture->GetComponent<Image>());
    Ref<MenuAdHandler_Velmora> owner(handler);
    // Connected last, when the handler exists: a touch on the picture counts as a click on the ad,
    // while the CLOSE button closes the screen.
    picture->GetComponent<Button>()->onClick.AddListener([owner](const std::string&) {
        if (MenuAdHandler_Velmora* h = owner.get()) h->OnAdClick();
    });
    close->GetComponent<Button>()->onClick.AddListener([owner](const std::string&) {
        if (MenuAdHandler_Velmora* h = owner.get()) h->Close();
    });
}

}  // namespace tl::promo
