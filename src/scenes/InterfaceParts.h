#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/ui/Color.h"

namespace tl {

class GameObject;
class Image;
class Text;

// The few interface pieces every scene builder lays out with: points of a parent to pin an
// element to, and plain labels and pictures that only show (they never take a finger from
// the controls around them).
namespace parts {

inline const glm::vec2 kCentre{0.5f, 0.5f};
inline const glm::vec2 kTopLeft{0.0f, 1.0f};
inline const glm::vec2 kTop{0.5f, 1.0f};
inline const glm::vec2 kTopRight{1.0f, 1.0f};
inline const glm::vec2 kLeft{0.0f, 0.5f};
inline const glm::vec2 kRight{1.0f, 0.5f};
inline const glm::vec2 kBottomLeft{0.0f, 0.0f};
inline const glm::vec2 kBottom{0.5f, 0.0f};
inline const glm::vec2 kBottomRight{1.0f, 0.0f};

// The colour of text on the game's dark panels.
inline constexpr Color kText{0.94f, 0.95f, 0.97f, 1.0f};

// Pins an element to a point of its parent (fractions), offset by `position`.
GameObject* Anchor(GameObject* g, glm::vec2 anchor, glm::vec2 position);
// A label centred in its box.
Text* Label(const std::string& name, GameObject* parent, const std::string& text, glm::vec2 position, glm::vec2 size,
            int fontSize, Color color = kText);
Image* Picture(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size, Color color);

}  // namespace parts
}  // namespace tl
