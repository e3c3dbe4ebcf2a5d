/*
 * Drives a camera each frame, either pinned to a fixed viewpoint or orbiting target under decaying
 * impulses. In the orbit path Update lets ReadTouches turn finger movement into xOffset and
 * yOffset, applies them to the rotation, places the camera behind target, and then lets Pinch feed
 * diffInMag into the field of view. The impulses live in fields, so motion runs on after the
 * fingers lift. Changing eCAMERAMODE alone does not switch target; OnChangeCameraButtonClick does
 * that.
 */
#include "camera/CameraTouchMovementControl.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Log.h"
#include "platform/ui/Screen.h"

CameraTouchMovementControl* CameraTouchMovementControl::Instance = nullptr;

namespace {
// Angles read back from a rotation come as 0..360; pitch compares as -180..180, so a camera
// looking slightly upwards counts as a small negative pitch rather than a steep downward one.
float SignedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    // The result lies above -180 and up to 180: 350 becomes -10, and -190 becomes 170.
    if (a <= -180.0f) a += 360.0f;
    return a;
}
}  // namespace

void CameraTouchMovementControl::Start() {
    Instance = this;
    camera_ = GetComponent<tl::Camera>();
    if (!camera_) tl::Log::Warning("CameraTouchMovementControl on " + name() + " has no camera to move");
    diffInMag = 0.0f;
    if (camera_) fieldOfView = camera_->fieldOfView;
    const int width = tl::Screen::width();
    touchLeftLimit = static_cast<float>(width / 4);
    touchRightLimit = static_cast<float>(width - width / 4);
    target = _tFreeHandPos;
}

void CameraTouchMovementControl::OnDestroy() {
    // A later Start may have put another control here, and that one must stay registered.
    if (Instance == this) Instance = nullptr;
}

void CameraTouchMovementControl::OnChangeCameraButtonClick() {
    switch (eCAMERAMODE) {
        case CAMERA_MODE::StationView:
            target = _tStationView;
            break;
        case CAMERA_MODE::DriverView:
            target = _tDriverView;
            break;
        case CAMERA_MODE::FreeHand:
            target = _tFreeHandPos;
            if (tl::GameObject* t = target.get()) {
                transform()->SetPosition(t->transform().position());
                transform()->SetRotation(t->transform().rotation());
            }
            if (camera_) camera_->fieldOfView = kFixedFieldOfView;
            break;
        default:
            break;
    }
}

void CameraTouchMovementControl::ReadTouches() {
    const int count = tl::Input::touchCount();
    const glm::vec2 pointer = tl::Input::mousePosition();
    if (count == 1 && InBand(pointer.x)) {
        const tl::Touch touch = tl::Input::GetTouch(0);
        if (touch.phase == tl::TouchPhase::Began) {
            initialPos = glm::vec3(pointer, 0.0f);
            isSingleTouchEnabled = true;
        }
        // Lifting leaves xOffset and yOffset as they are, so the orbit coasts to a stop.
        if (touch.phase == tl::TouchPhase::Ended || touch.phase == tl::TouchPhase::Canceled) {
            isSingleTouchEnabled = false;
        } else if (isSingleTouchEnabled) {
            xDiff = pointer.x - initialPos.x;
            yDiff = pointer.y - initialPos.y;
            // Moving the start point makes the next difference per frame rather than per drag. A
            // nearly still finger leaves the old impulse to fade.
            initialPos = glm::vec3(pointer, 0.0f);
            if (std::abs(xDiff) > 0.01f) xOffset = xDiff * response;
            if (std::abs(yDiff) > 0.01f) yOffset = yDiff * response;
        }
        return;
    }
    // A finger outside the band ends the drag, and only a new Began inside it starts another, so a
    // stale initialPos cannot make the view jump.
    isSingleTouchEnabled = false;
    if (count == 2) {
        isMultiTouchEnabled = InBand(tl::Input::GetTouch(0).position.x) && InBand(tl::Input::GetTouch(1).position.x);
    } else if (count != 1) {
        isMultiTouchEnabled = false;
    }
}

void CameraTouchMovementControl::Pinch() {
    // A pinch needs both fingers; one lifting first leaves nothing to measure.
    if (!isMultiTouchEnabled || tl::Input::touchCount() < 2) return;
    const tl::Touch a = tl::Input::GetTouch(0), b = tl::Input::GetTouch(1);
    // Subtracting each delta recovers last frame's positions. Fingers spreading from 100 to 120
    // apart give -20, scaled to -2 by the default zoomResponse and damped to -1.8 in Update, which
    // narrows the view.
    const float previous = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float current = glm::distance(a.position, b.position);
    diffInMag = previous - current;
    if (std::abs(diffInMag) > 0.001f) diffInMag *= zoomResponse;
}

void CameraTouchMovementControl::Update() {
    if (!camera_) return;
    tl::Transform& self = *transform();
    if (eCAMERAMODE == CAMERA_MODE::DriverView || eCAMERAMODE == CAMERA_MODE::StationView) {
        if (tl::GameObject* t = target.get()) {
            self.SetPosition(t->transform().position());
            self.SetRotation(t->transform().rotation());
        }
        camera_->fieldOfView = kFixedFieldOfView;
        return;
    }

    ReadTouches();
    xOffset *= 0.95f;
    yOffset *= 0.9f;

    eulerAngle = self.eulerAngles();
    // With the default limits a pitch of 350 is read as -10 and clamps to 10; unsigned, it would
    // clamp to 80.
    eulerAngle.x = std::clamp(SignedAngle(eulerAngle.x) - yOffset, yMinLimit, yMaxLimit);
    eulerAngle.y += xOffset;
    self.SetEulerAngles(eulerAngle);
    if (tl::GameObject* t = target.get()) {
        self.SetPosition(t->transform().position() + self.rotation() * glm::vec3(0.0f, 0.0f, -distance));
    }
    // Has to follow the move, since the direction depends on the new position. It replaces the
    // rotation set above, and the next frame's angles start from it.
    if (tl::GameObject* look = _tDriverView.get()) self.LookAt(look->transform().position());

    Pinch();
    diffInMag *= 0.9f;
    fieldOfView = std::clamp(fieldOfView + diffInMag, zoomMinimum, zoomMaximum);
    camera_->fieldOfView = fieldOfView;

    // The keys shift the target object itself along Z; the camera is already placed, so it follows
    // on the next frame.
    if (tl::GameObject* t = target.get()) {
        if (tl::Input::GetKey(tl::KeyCode::W)) {
            t->transform().SetPosition(t->transform().position() + glm::vec3(0.0f, 0.0f, 0.1f));
        } else if (tl::Input::GetKey(tl::KeyCode::S)) {
            t->transform().SetPosition(t->transform().position() - glm::vec3(0.0f, 0.0f, 0.1f));
        }
    }
}
