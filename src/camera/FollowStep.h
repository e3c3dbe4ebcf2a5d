#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// The pieces of a follow camera that the level's chase camera and the menu's showcase camera
// share: one frame of easing behind a target, and the angle and pose helpers it rests on.
namespace follow {

inline constexpr float kPi = 3.14159265358979323846f;

// Yaw in degrees of a direction: 0 along +Z, 90 along +X.
inline float YawOf(const glm::vec3& forward) { return std::atan2(forward.x, forward.z) * 180.0f / kPi; }

// From a towards b by t, the short way round.
inline float LerpAngle(float a, float b, float t) {
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return a + delta * std::clamp(t, 0.0f, 1.0f);
}

// Puts the camera exactly where an anchor stands, facing its way.
inline void PlaceAt(tl::Transform& camera, const tl::GameObject* at) {
    if (!at) return;
    camera.SetPosition(at->transform().position());
    camera.SetRotation(at->transform().rotation());
}

// Where on a screen of w x h a drag turns the view: clear of the buttons along its edges.
struct TouchArea {
    float left, bottom, right, top;
    bool Contains(glm::vec2 p) const { return p.x > left && p.x < right && p.y > bottom && p.y < top; }
};
inline TouchArea TouchAreaOf(float w, float h) { return {w * 0.125f, h / 5.0f, w - w / 3.1f, h - h / 6.0f}; }

// One frame of following: the camera turns towards wantedYaw and climbs towards wantedHeight
// at their dampings, stands `distance` behind the target along that yaw, and looks at it.
inline void Step(tl::Transform& cam, const glm::vec3& at, float wantedYaw, float wantedHeight, float distance,
                 float rotationDamping, float heightDamping, float dt) {
    const glm::vec3 here = cam.position();
    const float yaw = LerpAngle(YawOf(cam.forward()), wantedYaw, rotationDamping * dt);
    const float y = here.y + (wantedHeight - here.y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    const glm::quat turn = glm::angleAxis(yaw * kPi / 180.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 position = at + turn * glm::vec3(0.0f, 0.0f, -distance);
    position.y = y;
    cam.SetPosition(position);
    if (glm::length(at - position) > 1e-4f) cam.LookAt(at);
}

}  // namespace follow
