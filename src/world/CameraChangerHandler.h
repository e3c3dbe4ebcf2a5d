#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Log.h"

// On a menu-camera zone: asks for another menu camera. Only the request is logged.
class CameraChangerHandler : public tl::Component {
public:
    int _cameraIndex = 0;

    void RequestToSwitchCamera(int index) { tl::Log::Line("RequestToSwitchCamera :", index); }
};
