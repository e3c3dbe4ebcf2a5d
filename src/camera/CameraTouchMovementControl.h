#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class Camera;
}

enum class CAMERA_MODE : std::int32_t {
    FreeHand = 0,
    DriverView = 1,
    StationView = 2,
    InitialView = 3,
    CrashView = 4,
    LevelCompleteView = 5,
};

TL_ENUM_NAMES(CAMERA_MODE, {CAMERA_MODE::FreeHand, "FreeHand"}, {CAMERA_MODE::DriverView, "DriverView"},
              {CAMERA_MODE::StationView, "StationView"}, {CAMERA_MODE::InitialView, "InitialView"},
              {CAMERA_MODE::CrashView, "CrashView"}, {CAMERA_MODE::LevelCompleteView, "LevelCompleteView"})

// A viewer camera driven by touch. In its free mode one finger orbits a centre point (yaw and
// pitch, with inertia) and two fingers pinch the field of view (with inertia), the camera always
// looking at the driver's viewpoint; in its fixed modes it sits exactly on the station or driver
// viewpoint. Sits on the camera's own object.
//
// The viewpoints are scene objects (their transforms are used); any of them may be missing, in
// which case the camera simply does not move to or look at it.
class CameraTouchMovementControl : public tl::Component {
public:
    static CameraTouchMovementControl* Instance;

    bool isSingleTouchEnabled = false;
    bool isMultiTouchEnabled = false;
    glm::vec3 initialPos{0.0f};
    float xDiff = 0.0f;
    float yDiff = 0.0f;
    float xOffset = 0.0f;  // yaw impulse, degrees per frame
    float yOffset = 0.0f;  // pitch impulse, degrees per frame
    glm::vec3 eulerAngle{0.0f};
    float response = 0.1f;
    float yMinLimit = 10.0f;
    float yMaxLimit = 80.0f;
    float fieldOfView = 60.0f;
    float zoomMinimum = 25.0f;
    float zoomMaximum = 75.0f;
    float zoomResponse = 0.1f;
    float diffInMag = 0.0f;  // zoom impulse, degrees per frame
    float distance = 10.0f;
    tl::Ref<tl::GameObject> _tFreeHandPos;
    tl::Ref<tl::GameObject> _tDriverView;
    tl::Ref<tl::GameObject> _tStationView;
    tl::Ref<tl::GameObject> target;
    float touchRightLimit = 0.0f;
    float touchLeftLimit = 0.0f;
    CAMERA_MODE eCAMERAMODE = CAMERA_MODE::FreeHand;

    // For a camera button: aims the camera at the current mode's viewpoint.
    void OnChangeCameraButtonClick();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The field of view the fixed modes and the free mode's reset use.
    static constexpr float kFixedFieldOfView = 60.0f;

private:
    void ReadTouches();
    void Pinch();
    bool InBand(float x) const { return x > touchLeftLimit && x < touchRightLimit; }

    tl::Camera* camera_ = nullptr;
};
