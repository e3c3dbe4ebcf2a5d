/*
 * Turns key presses into a focus that walks over the interactable buttons of the visible page.
 * Each frame Update first drops the focus if the page has changed, then lets the arrows go through
 * MoveFocus and Return through PressFocused. Both rely on Reachable, which gathers and sorts the
 * buttons anew at each call, so no list can go stale. ShowFrame is the one place that changes the
 * focus and the frame together.
 */
#include "menus/MenuKeyboardNavigation.h"

#include <algorithm>

#include "menus/UIHandler.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {

// The exit pop-up comes first, so the keys cannot reach the page under it. Null means no UIHandler
// or no entry with the current page's ID, and Reachable then turns to fallbackRoot.
tl::GameObject* PageOnShow() {
    UIHandler* ui = UIHandler::Instance();
    if (!ui) return nullptr;
    if (ui->exitPopUpShown()) return ui->exitPopUp.get();
    for (const UIObject& page : ui->UIObject_)
        if (page.ID == ui->currentPage) return page._object.get();
    return nullptr;
}

glm::vec2 ScreenCentre(const tl::Button* b) {
    const auto corners = tl::RectTransform::Of(b->gameObject())->worldCorners();
    // Half the sum of two opposite corners: x values of 100 and 300 give 200.
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

}  // namespace

std::vector<tl::Button*> MenuKeyboardNavigation::Reachable() const {
    tl::GameObject* root = PageOnShow();
    if (!root) root = fallbackRoot.get();
    std::vector<tl::Button*> buttons;
    if (!root || !root->activeInHierarchy()) return buttons;
    for (tl::Button* b : root->GetComponentsInChildren<tl::Button>())
        if (b->IsInteractable() && tl::RectTransform::Of(b->gameObject())) buttons.push_back(b);
    // Rows a few pixels apart still count as one row.
    std::stable_sort(buttons.begin(), buttons.end(), [](const tl::Button* a, const tl::Button* b) {
        const glm::vec2 pa = ScreenCentre(a), pb = ScreenCentre(b);
        if (std::abs(pa.y - pb.y) > 8.0f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return buttons;
}

tl::Button* MenuKeyboardNavigation::focused() const {
    tl::Button* f = focus_.get();
    if (!f) return nullptr;
    // A button disabled or hidden since it got the focus is missing from this list, so it counts
    // as unfocused although focus_ still holds it.
    const auto reachable = Reachable();
    return std::find(reachable.begin(), reachable.end(), f) != reachable.end() ? f : nullptr;
}

void MenuKeyboardNavigation::MoveFocus(int step) {
    const auto buttons = Reachable();
    if (buttons.empty()) {
        ShowFrame(nullptr);
        return;
    }
    // Without a focus this searches for null, finds nothing, and index stays 0 whatever the step.
    const auto at = std::find(buttons.begin(), buttons.end(), focused());
    const int n = static_cast<int>(buttons.size());
    int index = 0;
    // C++ keeps the sign in %, hence the added n. With 3 buttons, step -1 from index 0 gives (-1 +
    // 3) % 3 = 2, and step 1 from index 2 gives 0.
    if (at != buttons.end()) index = ((static_cast<int>(at - buttons.begin()) + step) % n + n) % n;
    ShowFrame(buttons[static_cast<std::size_t>(index)]);
}

bool MenuKeyboardNavigation::PressFocused() {
    tl::Button* b = focused();
    if (!b) return false;
    b->Click();
    return true;
}

void MenuKeyboardNavigation::ShowFrame(tl::Button* button) {
    // Stored before the frame is looked up, so the keys work in a scene without a frame.
    focus_ = tl::Ref<tl::Button>(button);
    tl::GameObject* frame = focusFrame.get();
    if (!frame) return;
    frame->SetActive(button != nullptr);
    if (!button) return;
    // Just behind the button, among its siblings, so panels under the page never hide it.
    tl::Transform& ft = frame->transform();
    tl::Transform* bt = button->transform();
    // Must come before the steps below: sibling indices and anchors only mean the same for both
    // objects under one parent.
    if (ft.parent() != bt->parent()) ft.SetParent(bt->parent(), false);
    const int at = bt->GetSiblingIndex();
    // Taken out from before the button, the frame's place is one less.
    ft.SetSiblingIndex(ft.GetSiblingIndex() < at ? at - 1 : at);
    tl::RectTransform* rect = tl::RectTransform::Of(frame);
    const tl::RectTransform* target = tl::RectTransform::Of(button->gameObject());
    rect->SetAnchors(target->anchorMin(), target->anchorMax());
    // The button's scale is folded into the size. A sizeDelta of 200 by 80 at scale 1.5 gives 300
    // by 120, and the margins make it 320 by 140.
    rect->SetSizeDelta(target->sizeDelta() * glm::vec2(bt->localScale()) + glm::vec2(2.0f * kFrameMargin));
    rect->SetAnchoredPosition(target->anchoredPosition());
}

void MenuKeyboardNavigation::Update() {
    // A page that changed under the focus (a click, the back key) starts without one.
    tl::GameObject* root = PageOnShow();
    // Done before the keys are read, so an arrow pressed in the frame of a page change picks the
    // new page's first button.
    if (root != focusRoot_.get()) {
        focusRoot_ = tl::Ref<tl::GameObject>(root);
        ShowFrame(nullptr);
    }
    if (tl::Input::GetKeyDown(tl::KeyCode::UpArrow) || tl::Input::GetKeyDown(tl::KeyCode::LeftArrow)) MoveFocus(-1);
    if (tl::Input::GetKeyDown(tl::KeyCode::DownArrow) || tl::Input::GetKeyDown(tl::KeyCode::RightArrow)) MoveFocus(1);
    if (tl::Input::GetKeyDown(tl::KeyCode::Return)) PressFocused();
}
