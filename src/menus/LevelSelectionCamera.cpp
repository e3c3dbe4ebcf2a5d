/*
 * Slides the level strip with the pointer and lets the camera glide after it. Update turns the
 * drag into a new place for dragObj and copies it to newpos; LateUpdate then moves the camera
 * towards newpos and its size towards newFieldOfView. ChangeCameraToSelected and
 * ChangeCameraToNormalMode set the same two targets, but their newpos lasts only while
 * levelsPageActive answers false, as Update overwrites it otherwise.
 */
#include "menus/LevelSelectionCamera.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Screen.h"

using tl::Input;

void LevelSelectionCamera::Start() {
    newpos = transform()->position();
    camera_ = gameObject()->GetComponent<tl::Camera>();
    FadeFromLoading();
}

void LevelSelectionCamera::Update() {
    if (!levelsPageActive || !levelsPageActive() || !dragObj) {
        offset = 0.0f;
        return;
    }
    const float dt = tl::Time::deltaTime();
    const int height = tl::Screen::height();
    const float band = static_cast<float>(height / 10);
    const glm::vec2 pointer = Input::mousePosition();
    // A drag must begin outside the top and bottom tenth of the screen.
    if (Input::GetMouseButtonDown(0) && pointer.y > band && pointer.y < static_cast<float>(height) - band) {
        initx = pointer.x;
        onpress = true;
    }
    if (Input::GetMouseButtonUp(0)) {
        onpress = false;
        offset *= 0.5f;
    } else if (onpress) {
        // Previous minus current: a pointer moving 100 pixels left gives an offset of 0.53, which
        // moves dragObj by 4.77 along x below.
        ydiff = initx - pointer.x;
        initx = pointer.x;
        offset = ydiff * 0.0053f;
    } else {
        // Without a press the glide halves from frame to frame: 0.08, 0.04, 0.02.
        offset *= 0.5f;
    }
    tl::Transform& drag = dragObj->transform();
    glm::vec3 p = drag.position();
    p = {p.x + offset * 9.0f, glm::mix(p.y, 1.0f, std::min(1.0f, dt * 5.0f)), p.z};
    // Past an end the strip may go for a moment, and springs back.
    if (p.x >= RightLimit) p = glm::mix(p, glm::vec3(RightLimit, p.y, p.z), std::min(1.0f, dt * 10.0f));
    else if (p.x <= LeftLimit) p = glm::mix(p, glm::vec3(LeftLimit, p.y, p.z), std::min(1.0f, dt * 10.0f));
    drag.SetPosition(p);
    newpos = p;
}

void LevelSelectionCamera::LateUpdate() {
    const float dt = tl::Time::deltaTime();
    tl::Transform* t = transform();
    // The cap at 1 keeps a long frame from overshooting the target.
    t->SetPosition(glm::mix(t->position(), newpos, std::min(1.0f, dt * positionDamping)));
    if (camera_)
        camera_->orthographicSize =
            glm::mix(camera_->orthographicSize, newFieldOfView, std::min(1.0f, dt * fieldOfViewDamping));
}

void LevelSelectionCamera::ChangeCameraToSelected(float xPos, float yPos) {
    // One place is remembered, so a second call before ChangeCameraToNormalMode would lose the way
    // back.
    transformPos = newpos;
    newFieldOfView = 4.0f;
    newpos = {xPos + 3.0f, yPos, newpos.z};
}

void LevelSelectionCamera::ChangeCameraToNormalMode() {
    newFieldOfView = 5.0f;
    newpos = transformPos;
}

void LevelSelectionCamera::ScrollTo(float x) {
    if (!dragObj) return;
    // clamp needs LeftLimit to be no greater than RightLimit.
    const float clamped = std::clamp(x, LeftLimit, RightLimit);
    const glm::vec3 p = dragObj->transform().position();
    dragObj->transform().SetPosition({clamped, p.y, p.z});
    newpos.x = clamped;
}

// The screen has no fade overlay of its own; the loading page covers the change of scene.
void LevelSelectionCamera::FadeFromLoading() {}
void LevelSelectionCamera::FadeToLoading() {}
