#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// One train of the showroom: where the camera flies to look at it, and what it looks at.
class SelectionTrainScript : public tl::Component {
public:
    tl::Ref<tl::GameObject> TrainFrontViewCameraPos;
    tl::Ref<tl::GameObject> TrainEngineTarget;
    glm::vec3 _startPos{0.0f};
    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Puts the camera anchor back where it was before the player swiped it round.
    void ResetToOriginalPos();

    void Awake() override;
};
