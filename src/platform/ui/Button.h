#pragma once

#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tl {

// A push button. A click (pointer down and up on the button) passes the button's object
// name to every listener, which is how the game's dispatchers tell their buttons apart:
//
//   button->onClick.AddListener([this](const std::string& name) { OnButtonClick(name); });
class Button : public Selectable {
public:
    UiEvent<const std::string&> onClick;

    // Clicks from code, as a finger would (nothing happens when not interactable).
    void Click();

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace tl
