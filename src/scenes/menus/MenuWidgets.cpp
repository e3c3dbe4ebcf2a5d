/*
 * Assembles the interface pieces the menu scenes share, as a thin layer over UiFactory that adds
 * the palette, the anchoring and the translated labels. A scene starts with a canvas, which also
 * registers the picture shapes, and hangs pages, buttons and labels under it. Shapes are looked up
 * by object name, so renaming a picture also means changing its entry here.
 */
#include "scenes/menus/MenuWidgets.h"

#include "localization/UITextObserver.h"
#include "platform/render/InterfacePainter.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "widgets/DeviceResolution.h"
#include "widgets/UIButtonClickAnimation.h"

namespace tl::menu {

namespace {

// The shapes of the menus' pictures, given once: the painter keeps them for the whole run.
void InstallShapes() {
    // Every new canvas calls this function, and the flag lets the first call alone do the
    // registering.
    static bool done = false;
    if (done) return;
    done = true;
    InterfacePainter::SetNameShape("CoinIcon", InterfacePainter::Shape::Disc);
    InterfacePainter::SetNameShape("CoinsPanel", InterfacePainter::Shape::Pill);
    InterfacePainter::SetNameShape("FocusFrame", InterfacePainter::Shape::RoundedBox);
    InterfacePainter::SetNameShape("LoadingIndicator", InterfacePainter::Shape::Star);
    InterfacePainter::SetNameShape("ProgressFill", InterfacePainter::Shape::Pill);
}

}  // namespace

GameObject* NewCanvas(const std::string& name, int order) {
    InstallShapes();
    GameObject* c = UiFactory::CreateCanvas(name, order, kReference, 0.0f);
    c->AddComponent<DeviceResolution>();
    return c;
}

GameObject* FullScreen(const std::string& name, GameObject* parent) {
    GameObject* g = UiFactory::CreateObject(name, parent);
    // Zero offsets on the four sides keep the object as large as its parent.
    RectTransform::Of(g)->Stretch(0, 0, 0, 0);
    return g;
}

GameObject* NewButton(const std::string& name, GameObject* parent, const std::string& label, glm::vec2 position,
                      glm::vec2 size, int fontSize, Color color, std::function<void(const std::string&)> onClick) {
    GameObject* b = UiFactory::CreateButton(name, parent, label, position, size);
    b->GetComponent<Image>()->color = color;
    if (Transform* t = b->transform().Find("Text")) {
        auto* text = t->gameObject()->GetComponent<Text>();
        text->color = kLabel;
        text->fontSize = fontSize;
        text->alignment = TextAnchor::MiddleCenter;
        // The label text doubles as the localization key to look up.
        UITextObserver::BindWhereKey(t->gameObject(), label);
    }
    b->AddComponent<UIButtonClickAnimation>();
    // An empty function is allowed and adds no listener; a caller can still add one to the
    // returned button.
    if (onClick) b->GetComponent<Button>()->onClick.AddListener(std::move(onClick));
    return b;
}

Text* CoinsPanel(GameObject* parent) {
    GameObject* panel = UiFactory::CreateImage("CoinsPanel", parent, {0, 0}, {330, 90});
    panel->GetComponent<Image>()->color = kPanel;
    // Clicks on the panel pass through to whatever lies behind it.
    panel->GetComponent<Image>()->raycastTarget = false;
    Anchor(panel, kTopRight, {-215, -70});
    // Offsets count from the panel's centre: the icon spans -145 to -85 and the label -75 to 145,
    // so the two stay apart inside the 330 units of width.
    Picture("CoinIcon", panel, {-115, 0}, {60, 60}, kAccent);
    Text* coins = Label("TotalCoins", panel, "0", {35, 0}, {220, 80}, 48, kAccent);
    return coins;
}

Text* Title(GameObject* parent, const std::string& text) {
    // Made at the origin first; Anchor then gives it its real place, 80 units below the top edge.
    Text* t = Label("PageTitle", parent, text, {0, 0}, {1100, 110}, 76);
    Anchor(t->gameObject(), kTop, {0, -80});
    return t;
}

}  // namespace tl::menu
