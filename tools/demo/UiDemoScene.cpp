/*
 * Build makes the page and the pop-up as two canvases and gives the controller references to the
 * label, the pop-up's canvas and its animation group. The buttons and the slider call back into
 * the controller, which updates its fields and the label; the inspector paths point at those same
 * fields. Opening enables the canvas before it starts the animations, while closing plays them in
 * reverse and disables the canvas later.
 */
#include "demo/UiDemoScene.h"

#include <string>

#include "widgets/ButtonAnims.h"
#include "widgets/DeviceResolution.h"
#include "widgets/MoveUIBase.h"
#include "widgets/UIButtonClickAnimation.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace tl {
namespace {

// Routes the demo's buttons by name, the way the game's pages do.
class UiDemoController : public Component, public LazySingleton<UiDemoController> {
public:
    int clicks = 0;
    float sliderValue = 0.0f;
    // Holds what was last asked for, not what is on screen: it turns false at the click on Close,
    // while the canvas is still showing its exit.
    bool popUpShown = false;
    // Build fills these three references in after the component is added, so the handlers test
    // them before use.
    Ref<Text> status;
    Ref<Canvas> popUpCanvas;
    Ref<ButtonAnims> popUp;

    void Awake() override { SetInstance(this); }

    void OnButtonClick(const std::string& name) {
        Log::Line("UiDemo click ", name);
        if (name == "DemoButton") {
            ++clicks;
            Show("Clicks: " + std::to_string(clicks));
        } else if (name == "OpenPopUp") {
            // A second click on an open pop-up must not start the entry animations again.
            if (popUpShown) return;
            popUpShown = true;
            if (popUpCanvas) popUpCanvas->SetEnabled(true);
            if (popUp) popUp->CallAllAnims();
        } else if (name == "ClosePopUp") {
            if (!popUpShown) return;
            popUpShown = false;
            if (popUp) popUp->ReverseAll();
            // The exit animations run for half a second before the canvas goes.
            Invoke("HidePopUp", 0.5f, [this] {
                // Asked again when the timer fires: if the pop-up was reopened during the wait,
                // popUpShown is true and the canvas stays on.
                if (popUpCanvas && !popUpShown) popUpCanvas->SetEnabled(false);
            });
        }
    }

    void OnSlider(float v) {
        sliderValue = v;
        Show("Slider: " + FormatFloat(v));
    }

private:
    void Show(const std::string& s) {
        if (status) status->text = s;
    }
};

// The name matters beyond finding the object, because OnButtonClick chooses its action by
// comparing names; one it doesn't know is only logged.
GameObject* DemoButton(const std::string& name, GameObject* parent, const std::string& label, glm::vec2 at,
                       UiDemoController* controller) {
    GameObject* b = UiFactory::CreateButton(name, parent, label, at);
    b->AddComponent<UIButtonClickAnimation>();
    // The listener holds a Ref and tests it, so a click does nothing once that reference is empty.
    b->GetComponent<Button>()->onClick.AddListener([c = Ref<UiDemoController>(controller)](const std::string& n) {
        if (c) c->OnButtonClick(n);
    });
    return b;
}

void Build() {
    // Made first, because the listeners and the references below all need it.
    auto* controller = GameObject::Create("UiDemoController")->AddComponent<UiDemoController>();

    GameObject* canvas = UiFactory::CreateCanvas("UiDemoCanvas", 0, {1920.0f, 1080.0f}, 0.0f);
    canvas->AddComponent<DeviceResolution>();
    UiFactory::CreatePanel("Background", canvas)->GetComponent<Image>()->color = Color(0.12f, 0.14f, 0.18f, 1.0f);
    GameObject* status = UiFactory::CreateText("StatusText", canvas, "Ready", {0, 380}, {1200, 100}, 56);
    status->GetComponent<Text>()->color = Color::white();
    controller->status = status->GetComponent<Text>();

    DemoButton("DemoButton", canvas, "Press", {-400, 150}, controller);
    DemoButton("OpenPopUp", canvas, "Pop-up", {400, 150}, controller);

    GameObject* slider = UiFactory::CreateSlider("DemoSlider", canvas, {0, -150}, {900, 70});
    slider->GetComponent<Slider>()->onValueChanged.AddListener([c = Ref<UiDemoController>(controller)](float v) {
        if (c) c->OnSlider(v);
    });

    // The pop-up: its own canvas over the page, hidden until opened, with a dimming layer.
    GameObject* popCanvas = UiFactory::CreateCanvas("PopUpCanvas", 10, {1920.0f, 1080.0f}, 0.0f);
    popCanvas->GetComponent<Canvas>()->SetEnabled(false);
    controller->popUpCanvas = popCanvas->GetComponent<Canvas>();
    GameObject* dim = UiFactory::CreatePanel("DimLayer", popCanvas);
    dim->GetComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    // The controller enables the canvas but never this image; the layer is handed to ButtonAnims
    // below as its black texture.
    dim->GetComponent<Image>()->SetEnabled(false);

    GameObject* group = UiFactory::CreateObject("DemoPopUp", popCanvas, {0, 0}, {1000, 640});
    auto* anims = group->AddComponent<ButtonAnims>();
    anims->blackScreen = true;
    anims->_blackTexture = dim;
    controller->popUp = anims;

    GameObject* panel = UiFactory::CreateImage("PopUpPanel", group, {0, 0}, {1000, 640});
    auto* slide = panel->AddComponent<MoveUIBase>();
    slide->yDir = true;
    slide->up = true;
    slide->addValue = 1200;
    // Shorter than the 0.5 s that closing waits before it disables the canvas. A slide longer than
    // that wait could be cut off on its way out.
    slide->time = 0.4f;
    slide->effectType = Ease::OutBack;

    GameObject* title = UiFactory::CreateText("PopUpTitle", panel, "Hello from the pop-up", {0, 180}, {900, 120}, 60);
    auto* fade = title->AddComponent<MoveUIBase>();
    fade->IsText = true;
    fade->alphaFade = true;
    fade->time = 0.5f;
    // On opening, the title starts while the panel's 0.4 s slide is still running and is done at
    // 0.2 + 0.5 = 0.7 s.
    fade->delay = 0.2f;
    fade->_textColor = Color(0.1f, 0.1f, 0.1f, 1.0f);

    // A child of the panel, so it travels with the slide.
    DemoButton("ClosePopUp", panel, "Close", {0, -180}, controller);
}

}  // namespace

void RegisterUiDemoScene() {
    SceneManager::Register("UiDemo", Build);
    // The three paths return null while there is no controller, so they can stay registered when
    // another scene is loaded.
    Inspector::BindVia<int>("UiDemoController.clicks", [] {
        UiDemoController* c = UiDemoController::Instance();
        return c ? &c->clicks : nullptr;
    });
    Inspector::BindVia<float>("UiDemoController.sliderValue", [] {
        UiDemoController* c = UiDemoController::Instance();
        return c ? &c->sliderValue : nullptr;
    });
    Inspector::BindVia<bool>("UiDemoController.popUpShown", [] {
        UiDemoController* c = UiDemoController::Instance();
        return c ? &c->popUpShown : nullptr;
    });
}

}  // namespace tl
