#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace tl {

class GameObject;

// Builds ready-made interface objects the way scene builders need them. Positions are
// anchored positions (from the parent's centre unless stated) and sizes are in canvas units.
class UiFactory {
public:
    // An overlay canvas with a scaler matching `referenceResolution` by `match` (0 width,
    // 1 height).
    static GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0,
                                    glm::vec2 referenceResolution = {1920.0f, 1080.0f}, float match = 0.0f);
    // An empty object with a rectangle.
    static GameObject* CreateObject(const std::string& name, GameObject* parent, glm::vec2 position = {0, 0},
                                    glm::vec2 size = {100, 100});
    // An image stretched over the whole parent (a pop-up background or a dimming layer).
    static GameObject* CreatePanel(const std::string& name, GameObject* parent, const std::string& sprite = "");
    static GameObject* CreateImage(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size,
                                   const std::string& sprite = "");
    static GameObject* CreateText(const std::string& name, GameObject* parent, const std::string& text,
                                  glm::vec2 position, glm::vec2 size, int fontSize = 32);
    // An image with a button and a child label "Text".
    static GameObject* CreateButton(const std::string& name, GameObject* parent, const std::string& label,
                                    glm::vec2 position, glm::vec2 size = {320, 90});
    // Background, "Fill Area"/"Fill" and "Handle Slide Area"/"Handle", left to right.
    static GameObject* CreateSlider(const std::string& name, GameObject* parent, glm::vec2 position,
                                    glm::vec2 size = {600, 60});
    // A box "Background" with a check mark "Checkmark" and a label "Label".
    static GameObject* CreateToggle(const std::string& name, GameObject* parent, const std::string& label,
                                    glm::vec2 position, glm::vec2 size = {320, 60});
    // A drop-down with a caption "Label".
    static GameObject* CreateDropdown(const std::string& name, GameObject* parent,
                                      const std::vector<std::string>& options, glm::vec2 position,
                                      glm::vec2 size = {400, 70});
};

}  // namespace tl
