#pragma once

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// On a fixed-camera zone: the view the camera takes while the train is inside, and the
// viewpoint of an OnPlaceView zone.
class TrainStaticCamera : public tl::Component {
public:
    e_CAMERA_MODE cameraMode = e_CAMERA_MODE::OnPlaceView;
    tl::Ref<tl::GameObject> _currentTransform;
};
