#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace tl {

class Component;
class GameObject;
struct PointerEventData;
class Graphic;

// Turns touches and the mouse into pointer callbacks on interface objects.
//
// Every frame, after the input of the frame is applied and the canvases are fitted, each
// finger (and the left mouse button) is hit-tested against the shown screen-space canvases:
// the topmost drawn graphic with raycastTarget whose rectangle holds the point wins
// (canvases by drawing order, then hierarchy order). The pointer callbacks go to every
// enabled component of the hit object and of its parents, up to and including the first
// control (Selectable) on the way, or up to the canvas when there is none:
//   - OnPointerDown when a finger comes down; OnPointerUp to the same objects when it lifts;
//   - OnPointerClick when it lifts over the object it went down on (or one of its children);
//   - OnBeginDrag / OnDrag / OnEndDrag while it moves: at once for sliders, after
//     pixelDragThreshold pixels otherwise;
//   - OnPointerEnter / OnPointerExit to every object under the pointer and its parents as
//     the pointer moves over them (fingers while down, the mouse whenever it moves).
// Each finger is its own pointer, so two controls can be held at once.
class EventSystem {
public:
    using Callback = void (Component::*)(const PointerEventData&);
    // Calls one pointer callback on every enabled component of `target` (an active object);
    // a component that throws is logged and the others still hear it.
    static void Send(GameObject* target, Callback callback, const char* name, const PointerEventData& data);

    static inline int pixelDragThreshold = 10;
    // Switches pointer processing off and on (the state of held pointers is dropped).
    static void SetEnabled(bool enabled);
    static bool enabled();

    // The topmost raycast target at a screen point, or nullptr.
    static GameObject* Raycast(glm::vec2 screenPoint);
    // Every raycast target at the point, topmost first.
    static std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
    // Whether the pointer (a finger id, or -1 for the mouse) is over an interface target, so
    // taps meant for the interface can be kept from the 3D scene.
    static bool IsPointerOverGameObject(int pointerId = -1);
    // The control a pointer is pressing (or the object it hit when that is no control), or nullptr.
    static GameObject* PressedObject(int pointerId);

    // Input, canvas fitting and pointer processing for the frame; the engine's input hook
    // calls it.
    static void Process();
    // Adds the hook to the engine (canvases and the driver do it on first use).
    static void Install();
    // Drops every pointer (tests).
    static void Reset();
};

}  // namespace tl
