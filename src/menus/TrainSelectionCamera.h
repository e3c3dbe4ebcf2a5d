#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// The showroom camera: flies to the anchor of the shown train and keeps looking at its
// engine; a swipe inside the middle of the screen moves the anchor round the train, within
// a few metres of where it started.
class TrainSelectionCamera : public tl::Component {
public:
    tl::Ref<tl::GameObject> trainSelectionUI;
    tl::Ref<tl::GameObject> _StaticPos;
    tl::Ref<tl::GameObject> _Target;
    tl::Ref<tl::GameObject> target;
    float fHeightDamping = 3.0f;
    float fRotationDamping = 3.0f;
    float rotationDamping = 3.0f;
    glm::vec3 _targetStartPos{0.0f};
    float xLowerLimit = 0.0f, xHigherLimit = 0.0f, yLowerLimit = 0.0f, yHigherLimit = 0.0f;
    float xTouchLowerPos = 0.0f, xTouchHigherPos = 0.0f, yTouchLowerPos = 0.0f, yTouchHigherPos = 0.0f;
    bool _bIsTouch = false;
    int _touchPhaseInScreen = 0;
    glm::vec2 _startTouchPoint{0.0f};
    glm::vec2 _currentTouchPoint{0.0f};
    // Whether a swipe may move the camera now (the screen's handler answers).
    std::function<bool()> swipeEnabled;

    void ChangeTrainCamera(tl::GameObject* anchor, tl::GameObject* trainEngineTarget);

    void Start() override;
    void Update() override;

private:
    void MoveAnchor();
};
