/*
 * Builds ready-made interface objects: each function creates a game object, adds its rectangle and
 * components, and returns the root object. Compound controls also create child objects and wire
 * them to the control by reference. Sizes inside a control are derived from its height, so its
 * parts keep their proportions. The wiring comes after the children exist, and the control is
 * refreshed last so that it shows its starting state.
 */
#include "platform/ui/UiFactory.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace tl {

GameObject* UiFactory::CreateCanvas(const std::string& name, int sortingOrder, glm::vec2 referenceResolution,
                                    float match) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<RectTransform>();
    auto* scaler = g->AddComponent<CanvasScaler>();
    // The scaler's settings and the sorting order are filled in before the forced update below, so
    // that update already runs with them.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = referenceResolution;
    scaler->matchWidthOrHeight = match;
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    Canvas::ForceUpdateCanvases();
    return g;
}

GameObject* UiFactory::CreateObject(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return g;
}

GameObject* UiFactory::CreatePanel(const std::string& name, GameObject* parent, const std::string& sprite) {
    GameObject* g = GameObject::Create(name, parent);
    // A panel takes no position or size because it stretches over its parent.
    g->AddComponent<RectTransform>()->Stretch();
    g->AddComponent<Image>()->sprite = sprite;
    return g;
}

GameObject* UiFactory::CreateImage(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size,
                                   const std::string& sprite) {
    GameObject* g = CreateObject(name, parent, position, size);
    g->AddComponent<Image>()->sprite = sprite;
    return g;
}

GameObject* UiFactory::CreateText(const std::string& name, GameObject* parent, const std::string& text,
                                  glm::vec2 position, glm::vec2 size, int fontSize) {
    GameObject* g = CreateObject(name, parent, position, size);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    return g;
}

namespace {
// Returns the Text rather than its object so that callers can adjust or keep it: the toggle
// changes its alignment and the dropdown stores it as its caption.
Text* AddStretchedLabel(GameObject* parent, const std::string& name, const std::string& text, int fontSize) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>()->Stretch();
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}
}  // namespace

GameObject* UiFactory::CreateButton(const std::string& name, GameObject* parent, const std::string& label,
                                    glm::vec2 position, glm::vec2 size) {
    GameObject* g = CreateObject(name, parent, position, size);
    // The image goes on before the button because Selectable::Awake looks for a graphic on its own
    // object to tint.
    g->AddComponent<Image>();
    g->AddComponent<Button>();
    // The label fills two fifths of the height, but never so much that a word of a square
    // button ("BRAKE") outgrows its width and breaks.
    AddStretchedLabel(g, "Text", label, static_cast<int>(std::min(size.y * 0.4f, size.x * 0.3f)));
    return g;
}

GameObject* UiFactory::CreateSlider(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
    GameObject* g = CreateObject(name, parent, position, size);
    auto* slider = g->AddComponent<Slider>();

    GameObject* background = GameObject::Create("Background", g);
    // A quarter of the height is taken off above and below, leaving a bar half as tall as the
    // slider.
    background->AddComponent<RectTransform>()->Stretch(0, size.y * 0.25f, 0, size.y * 0.25f);
    background->AddComponent<Image>()->color = Color(0.6f, 0.6f, 0.6f, 1.0f);

    GameObject* fillArea = GameObject::Create("Fill Area", g);
    fillArea->AddComponent<RectTransform>()->Stretch(size.y * 0.25f, size.y * 0.25f, size.y * 0.25f, size.y * 0.25f);
    GameObject* fill = GameObject::Create("Fill", fillArea);
    auto* fillRt = fill->AddComponent<RectTransform>();
    // The fill starts with no width. With a zero size delta its width comes from the anchors
    // alone, which Slider::UpdateVisuals moves with the value.
    fillRt->SetAnchors({0, 0}, {0, 1});
    fillRt->SetSizeDelta({0, 0});
    fill->AddComponent<Image>()->color = Color(0.35f, 0.7f, 1.0f, 1.0f);

    GameObject* handleArea = GameObject::Create("Handle Slide Area", g);
    // Insetting by half the handle's width keeps the handle inside the slider at both ends. At 160
    // x 20 the area is 140 wide, so the centre travels from 10 to 150 and the 20-wide handle just
    // touches the edges. As the handle's parent, this is also the area drags are measured along.
    handleArea->AddComponent<RectTransform>()->Stretch(size.y * 0.5f, 0, size.y * 0.5f, 0);
    GameObject* handle = GameObject::Create("Handle", handleArea);
    auto* handleRt = handle->AddComponent<RectTransform>();
    handleRt->SetAnchors({0, 0}, {0, 1});
    // The anchors meet horizontally, so the size delta is the full width, making the handle as
    // wide as the slider is tall. Vertically they span the area, so 0 means full height.
    handleRt->SetSizeDelta({size.y, 0});
    auto* handleImage = handle->AddComponent<Image>();

    slider->fillRect = fillRt;
    slider->handleRect = handleRt;
    // The slider's own object has no graphic, so the one to tint must be named here.
    slider->targetGraphic = handleImage;
    // Setting the current value fires no event but still lays out the fill and handle, which were
    // not connected until now.
    slider->SetValueWithoutNotify(slider->value());
    return g;
}

GameObject* UiFactory::CreateToggle(const std::string& name, GameObject* parent, const std::string& label,
                                    glm::vec2 position, glm::vec2 size) {
    GameObject* g = CreateObject(name, parent, position, size);
    auto* toggle = g->AddComponent<Toggle>();

    GameObject* box = GameObject::Create("Background", g);
    auto* boxRt = box->AddComponent<RectTransform>();
    // Both anchors sit at the middle of the left edge, so the box stays a square of the control's
    // height however wide the control is.
    boxRt->SetAnchors({0, 0.5f}, {0, 0.5f});
    boxRt->SetSizeDelta({size.y, size.y});
    boxRt->SetAnchoredPosition({size.y * 0.5f, 0});
    auto* boxImage = box->AddComponent<Image>();

    GameObject* check = GameObject::Create("Checkmark", box);
    // A fifth is taken off each side, so in a box of 20 the mark is 12 across.
    check->AddComponent<RectTransform>()->Stretch(size.y * 0.2f, size.y * 0.2f, size.y * 0.2f, size.y * 0.2f);
    auto* checkImage = check->AddComponent<Image>();
    checkImage->color = Color(0.2f, 0.2f, 0.2f, 1.0f);

    Text* text = AddStretchedLabel(g, "Label", label, static_cast<int>(size.y * 0.5f));
    text->alignment = TextAnchor::MiddleLeft;
    // The label starts past the box with a gap of a fifth of the height: for a height of 20 the
    // box ends at 20 and the text begins at 24.
    RectTransform::Of(text->gameObject())->Stretch(size.y * 1.2f, 0, 0, 0);

    toggle->targetGraphic = boxImage;
    // The two graphics have separate roles: the box is tinted by pointer state, while the mark is
    // enabled or disabled with isOn.
    toggle->graphic = checkImage;
    // A toggle starts off, so this is a real change: it enables the mark, which was connected just
    // above. Connecting it later would leave it out of this update.
    toggle->SetIsOnWithoutNotify(true);
    return g;
}

GameObject* UiFactory::CreateDropdown(const std::string& name, GameObject* parent,
                                      const std::vector<std::string>& options, glm::vec2 position, glm::vec2 size) {
    GameObject* g = CreateObject(name, parent, position, size);
    g->AddComponent<Image>();
    auto* dropdown = g->AddComponent<Dropdown>();
    Text* caption = AddStretchedLabel(g, "Label", "", static_cast<int>(size.y * 0.45f));
    // The caption, item height and options are all in place before RefreshShownValue, so the
    // refresh has both a text to write to and entries to show.
    dropdown->captionText = caption;
    dropdown->itemHeight = size.y;
    dropdown->AddOptions(options);
    dropdown->RefreshShownValue();
    return g;
}

}  // namespace tl
