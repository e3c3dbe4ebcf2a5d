#pragma once

#include <glm/vec3.hpp>

namespace tl {

class GameObject;

// The inside of a driver's cab as the driver sees it: the frame round the windscreen, the side
// walls and roof, and the desk with its speed gauge and throttle handle. Built round the
// driver's eyes (the object's origin, looking along +Z), so the same cab fits every engine.
//
//   Cab
//     Inside              everything drawn; shown only while someone looks from the cab
//       SpeedNeedle       turns about its own Z axis: kNeedleZero at rest, kNeedleFull at top speed
//       ThrottleHandle    turns about its own X axis: kHandleIdle at no power, kHandleFull at full
class CabModel {
public:
    static constexpr float kNeedleZero = -135.0f;  // degrees about the dial's axis
    static constexpr float kNeedleFull = 135.0f;
    static constexpr float kHandleIdle = -35.0f;   // degrees about the lever's pivot
    static constexpr float kHandleFull = 35.0f;

    static GameObject* Build(glm::vec3 body, GameObject* parent);
};

}  // namespace tl
