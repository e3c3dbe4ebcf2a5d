#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class Button;
class GameObject;
}  // namespace tl

// The keyboard on a menu: the arrows move a focus frame over the buttons of the page on show
// (or of the exit pop-up while it is open) in reading order, Up and Left back, Down and Right
// on, and Return presses the focused button as a finger would. Escape is the back key, which
// the menu answers itself (UIHandler).
class MenuKeyboardNavigation : public tl::Component {
public:
    // The frame shown behind the focused button; hidden while nothing has the focus.
    tl::Ref<tl::GameObject> focusFrame;
    // Where the buttons are looked for when the scene has no menu pages (title, loading).
    tl::Ref<tl::GameObject> fallbackRoot;
    // How far the frame reaches past the button on every side.
    static constexpr float kFrameMargin = 10.0f;

    // The buttons a key can reach now, in reading order: top to bottom, then left to right.
    std::vector<tl::Button*> Reachable() const;
    // The focused button, if it is still reachable.
    tl::Button* focused() const;
    // Moves the focus by `step` buttons (wrapping round); the first press picks the first.
    void MoveFocus(int step);
    // Presses the focused button; false when nothing has the focus.
    bool PressFocused();

    void Update() override;

private:
    void ShowFrame(tl::Button* button);

    tl::Ref<tl::Button> focus_;
    tl::Ref<tl::GameObject> focusRoot_;
};
