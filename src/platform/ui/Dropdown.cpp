/*
 * Keeps a chosen index into the options, mirrors it in the caption, and builds the open list only
 * while it is needed. A click toggles between Show, which creates a blocker and a list under the
 * root canvas, and Hide, which removes both. The item buttons call back into SetValue and then
 * Hide. Whether the list is open is read from list_ alone, so Show and Hide must keep that
 * reference current.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace tl {
namespace {
// The open list sits over everything else on the screen, and its blocker right under it.
constexpr int kListSortingOrder = 30000;
}  // namespace

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::Set(int v, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    // With three options, 7 becomes 2 and -1 becomes 0. An empty list is handled apart because
    // std::clamp needs its upper bound to be no lower than its lower one.
    v = last < 0 ? 0 : std::clamp(v, 0, last);
    // The caption is refreshed even for an unchanged index, since the option's text or image may
    // have been edited; listeners are not called.
    if (v == value_) {
        RefreshShownValue();
        return;
    }
    // Stored and shown before the event fires, so a listener that reads value() or the caption
    // finds the new state.
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    // The caption is left alone: an option added to an empty list appears there only after
    // RefreshShownValue or a set value.
    for (const auto& t : texts) options.push_back({t, ""});
}

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly rather than through Set, so going from 3 to 0 here raises no
    // onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The options are public and can shrink without value_ following; an index past the end then
    // blanks the caption.
    const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (Text* t = captionText.get()) t->text = has ? options[static_cast<std::size_t>(value_)].text : "";
    if (Image* i = captionImage.get()) i->sprite = has ? options[static_cast<std::size_t>(value_)].image : "";
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    Canvas* own = gameObject()->GetComponentInParent<Canvas>();
    if (!own) {
        Log::Warning("Dropdown " + gameObject()->name + " is not on a canvas; its list cannot open");
        return;
    }
    GameObject* root = own->rootCanvas()->gameObject();
    RectTransform* rootRt = RectTransform::Of(root);
    RectTransform* selfRt = rectTransform();
    // Checked before anything is created, so an early return leaves no blocker behind.
    if (!rootRt || !selfRt) return;

    // A transparent layer over the whole screen: a tap outside the list closes it.
    GameObject* blocker = UiFactory::CreatePanel("Blocker", root);
    blocker->GetComponent<Image>()->color = Color::clear();
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->overrideSorting = true;
    // One below the list, 29999 against 30000, so taps reach the items first and the blocker gets
    // only those that miss the list.
    blockerCanvas->sortingOrder = kListSortingOrder - 1;
    blocker->AddComponent<Button>()->onClick.AddListener([this](const std::string&) { Hide(); });
    blocker_ = Ref<GameObject>(blocker);

    // The list opens below the control, as wide as it, one row per option.
    const Rect self = selfRt->screenRect();
    const float scale = own->rootCanvas()->scaleFactor();
    // The screen rectangle is in pixels and the list is sized in canvas units: 400 pixels at a
    // scale of 2 give a width of 200.
    const float width = self.width / scale;
    const float height = itemHeight * static_cast<float>(options.size());
    const glm::vec2 topLeft = rootRt->ScreenToLocal({self.xMin(), self.yMin()});
    GameObject* list = UiFactory::CreateObject("Dropdown List", root, {0, 0}, {width, height});
    auto* listRt = RectTransform::Of(list);
    // A top-left pivot makes the anchored position the list's upper corner, so a taller list grows
    // downwards from the control's lower edge.
    listRt->SetPivot({0.0f, 1.0f});
    listRt->SetAnchoredPosition(topLeft);
    list->AddComponent<Image>();
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->sortingOrder = kListSortingOrder;
    list_ = Ref<GameObject>(list);

    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string itemName = "Item " + std::to_string(i) + ": " + options[i].text;
        // The middle of row i, measured down from the list's top edge where the item is anchored:
        // a height of 60 gives -30, -90, -150.
        const float y = -itemHeight * (static_cast<float>(i) + 0.5f);
        GameObject* item = UiFactory::CreateButton(itemName, list, options[i].text, {0, 0}, {width, itemHeight});
        auto* itemRt = RectTransform::Of(item);
        itemRt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        itemRt->SetAnchoredPosition({width * 0.5f, y});
        // A copy for each row, so every callback keeps its own index after the loop has moved on.
        const int index = static_cast<int>(i);
        item->GetComponent<Button>()->onClick.AddListener([this, index](const std::string&) {
            SetValue(index);
            Hide();
        });
    }
}

// May be called when nothing is open: empty references are skipped, which lets OnDisable call it
// unconditionally.
void Dropdown::Hide() {
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* g = r->get()) {
            // Hidden at once; the objects go at the end of the frame.
            g->SetActive(false);
            Engine::Get().Destroy(g);
        }
        // Cleared now although the object lives until the frame ends, so IsExpanded turns false at
        // once and Show can build a new list in the same frame.
        r->reset();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker hang under the root canvas, not under this object, so disabling the
    // control would otherwise leave them on the screen.
    Hide();
}

void Dropdown::OnPointerClick(const PointerEventData& event) {
    if (event.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

}  // namespace tl
