#pragma once

#include <functional>
#include <optional>

#include <glm/vec2.hpp>

namespace tl {

class AutomationDriver;
class GameObject;

// The driver's interface commands (find, click, press, release, slider, touch, key) and
// wait conditions (active, visible, text). Presses and clicks go through the real input
// and event system, one finger at a time, so they behave exactly as a player's taps.
void RegisterUiAutomation(AutomationDriver& driver);

// Where on the screen an object that is not an interface element (a 3D button hit by a ray
// from the camera) would be tapped; nothing when it is not on screen. Without a locator the
// main camera's view of the object's position is used.
using ScreenPointLocator = std::function<std::optional<glm::vec2>(GameObject*)>;
void SetScreenPointLocator(ScreenPointLocator locator);

}  // namespace tl
