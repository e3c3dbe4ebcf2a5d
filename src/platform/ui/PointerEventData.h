#pragma once

#include <glm/vec2.hpp>

namespace tl {

class GameObject;

// What a pointer callback (OnPointerDown, OnDrag, ...) learns about the pointer. The object
// pointers are valid for the duration of the callback.
struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    // The finger id; Input::kMouseFingerId (-1) for the left mouse button.
    int pointerId = 0;
    InputButton button = InputButton::Left;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // movement since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    double clickTime = 0.0;         // unscaled time of the last click
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;

    GameObject* pointerCurrentRaycast = nullptr;  // the topmost raycast target under the pointer
    GameObject* pointerEnter = nullptr;           // the object the pointer is over
    GameObject* pointerPress = nullptr;  // the control pressed (else the object hit) when the pointer went down
    GameObject* pointerDrag = nullptr;   // the same, while dragging

    bool used = false;
    void Use() { used = true; }
};

}  // namespace tl
