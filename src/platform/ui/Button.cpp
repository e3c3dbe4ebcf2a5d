#include "platform/ui/Button.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/PointerEventData.h"

namespace tl {

void Button::Click() {
    if (!IsInteractable()) return;
    // A listener may rename or destroy the button; every listener hears the name it had.
    const std::string name = gameObject()->name;
    onClick.Invoke(name);
}

void Button::OnPointerClick(const PointerEventData& event) {
    if (event.button != PointerEventData::InputButton::Left) return;
    Click();
}

}  // namespace tl
