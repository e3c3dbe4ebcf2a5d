#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// On the cab of the player's engine (models/CabModel): shows the inside of the cab while the
// follow camera looks out from it (the cab view of the camera button, and the cab zones along
// the line), and moves the speed gauge's needle and the throttle handle with the train's
// speed and the driver's throttle. Hidden otherwise, so the other views pay nothing for it.
class CabView : public tl::Component {
public:
    tl::Ref<tl::GameObject> inside;
    tl::Ref<tl::GameObject> needle;
    tl::Ref<tl::GameObject> handle;
    // The needle's angle (about its Z axis) at rest and at top speed, and the handle's (about
    // its X axis) at no power and at full power; the cab's model says where its marks are.
    float needleZero = 135.0f, needleFull = -135.0f;
    float handleIdle = -35.0f, handleFull = 35.0f;

    // The needle's angle for a speed (the dial ends at the train's top speed), and the
    // handle's for a throttle demand (braking and reversing read as no power).
    float NeedleAngle(float speed, float topSpeed) const;
    float HandleAngle(float throttle) const;
    // Whether the level's camera now looks out from the cab.
    static bool CameraInCab();

    void LateUpdate() override;
};
