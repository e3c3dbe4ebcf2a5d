#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class Camera;
}

// The level strip's orthographic camera: the player drags the strip sideways (the camera
// follows `dragObj`, which springs back when dragged past either end), and a chosen level is
// zoomed onto.
class LevelSelectionCamera : public tl::Component {
public:
    tl::Ref<tl::GameObject> dragObj;
    float RightLimit = 0.0f;
    float LeftLimit = 0.0f;
    float positionDamping = 2.0f;
    float newFieldOfView = 4.0f;
    float fieldOfViewDamping = 2.0f;
    glm::vec3 newpos{0.0f};
    glm::vec3 transformPos{0.0f};
    float initx = 0.0f;
    float ydiff = 0.0f;
    float offset = 0.0f;
    bool onpress = false;
    // True while the level page has the input (the screen's handler answers); the strip
    // stands still otherwise.
    std::function<bool()> levelsPageActive;

    void ChangeCameraToSelected(float xPos, float yPos);
    void ChangeCameraToNormalMode();
    void FadeFromLoading();
    void FadeToLoading();
    // Brings a level button into view (keyboard selection).
    void ScrollTo(float x);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    tl::Camera* camera_ = nullptr;
};
