/*
 * Moves its own object after an anchor, in a way chosen each frame by the global camera mode. A
 * set-up method picks the target, distances and damping, then LateUpdate reads the touch into
 * rotationOffSet and height before Follow turns them into a pose. Those fields are shared by all
 * the views, so a change of view needs its set-up as well as the new mode. Views without a case in
 * LateUpdate leave the object where it is.
 */
#include "menus/MenuCameraSmoothFollow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "camera/FollowStep.h"
#include "core/GlobalVariables.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/ui/Screen.h"

namespace {

using follow::YawOf;

// The menu names the pose copy as it reads in its modes.
void CopyPose(tl::Transform& camera, const tl::GameObject* at) { follow::PlaceAt(camera, at); }

}  // namespace

void MenuCameraSmoothFollow::Awake() { SetInstance(this); }

void MenuCameraSmoothFollow::Start() {
    // No opening tour in a menu: the camera works its view from the first frame.
    mf_TimerForCameraChange = 0.0f;
    _icurrentInitialCamera = 0;
    _arrInitialViewList.clear();
    _arrInitialViewList.shrink_to_fit();
    if (tl::Camera* camera = GetComponent<tl::Camera>()) {
        // Layers 8 to 11 are cut at 200; the others reach the far plane.
        for (int layer = 0; layer < tl::Camera::kLayerCount; ++layer)
            camera->layerCullDistances[static_cast<std::size_t>(layer)] =
                layer >= 8 && layer <= 11 ? 200.0f : camera->farClipPlane;
    }
    FitTouchArea();
    GlobalVariables::mCameraMode = e_CAMERA_MODE::DriverView;
    DriverSetUp();
    // DriverSetUp has just copied _tDriverView into target, and this copies target back 0.1
    // seconds later. A target assigned in between therefore becomes the driver anchor for later
    // returns to that view.
    Invoke("FindObjectsAtStartForPsotions", 0.1f, [this] { FindObjectsAtStartForPsotions(); });
}

void MenuCameraSmoothFollow::FindObjectsAtStartForPsotions() { _tDriverView = target; }

void MenuCameraSmoothFollow::FitTouchArea() {
    const follow::TouchArea a =
        follow::TouchAreaOf(static_cast<float>(tl::Screen::width()), static_cast<float>(tl::Screen::height()));
    XTouch = a.left;
    YTouch = a.bottom;
    WTouchArea = a.right;
    HTouchArea = a.top;
}

bool MenuCameraSmoothFollow::InTouchArea(glm::vec2 p) const {
    return follow::TouchArea{XTouch, YTouch, WTouchArea, HTouchArea}.Contains(p);
}

void MenuCameraSmoothFollow::LateUpdate() {
    const e_CAMERA_MODE mode = GlobalVariables::mCameraMode;
    tl::Transform& self = *transform();
    switch (mode) {
        case e_CAMERA_MODE::FreeDoorView:
        case e_CAMERA_MODE::FreeHandView:
            OrbitInput();
            Follow();
            break;
        case e_CAMERA_MODE::DriverView:
            LookInput();
            Follow();
            break;
        case e_CAMERA_MODE::TrainFullView:
        case e_CAMERA_MODE::FrontView:
            CopyPose(self, target.get());
            break;
        case e_CAMERA_MODE::BridgeView_1:
            if (const tl::GameObject* t = target.get()) {
                // The position jumps to the anchor while the rotation eases towards it. With
                // damping 5 and a frame of 0.02 seconds, a tenth of the remaining turn is made;
                // the clamp stops a long frame from overshooting.
                self.SetPosition(t->transform().position());
                self.SetRotation(glm::slerp(self.rotation(), t->transform().rotation(),
                                            std::clamp(rotationDamping * tl::Time::deltaTime(), 0.0f, 1.0f)));
            }
            break;
        default:
            break;  // the station, crash and on-place views belong to a level
    }
}

void MenuCameraSmoothFollow::OrbitInput() {
    if (tl::Input::touchCount() == 1) {
        const tl::Touch t = tl::Input::GetTouch(0);
        const glm::vec2 p = t.position;
        // Only the start of the touch must lie in the area; the drag may then leave it. A second
        // finger ends the drag, and a new touch must begin before orbiting resumes.
        if (t.phase == tl::TouchPhase::Began && InTouchArea(p)) {
            isSingleTouch = true;
            mv_InitialPos = p;
        }
        if (isSingleTouch) {
            if (t.phase == tl::TouchPhase::Ended || t.phase == tl::TouchPhase::Canceled) {
                isSingleTouch = false;
            } else {
                const glm::vec2 d = p - mv_InitialPos;
                // Moving the start point along makes d the movement since the last frame, not
                // since the touch began.
                mv_InitialPos = p;
                if (std::abs(d.x) > 0.001f) xOffset = d.x * mf_FreeHandResponse;
                if (std::abs(d.y) > 0.001f) yOffset = d.y * mf_FreeHandResponse;
            }
        }
    } else {
        isSingleTouch = false;
    }
    // The offsets fade instead of stopping, so the orbit glides on after release. A move of 10
    // pixels at response 0.1 gives 1.0, applied as 0.9 in this frame and 0.81 in the next.
    xOffset *= 0.9f;
    yOffset *= 0.9f;
    rotationOffSet.y -= xOffset;
    height = std::clamp(height - yOffset, kMinHeight, kMaxHeight);
}

void MenuCameraSmoothFollow::LookInput() {
    if (tl::Input::touchCount() == 0) {
        // Letting go drops the turn at once, so the view heads back to the anchor's own direction.
        rotationOffSet.y = 0.0f;
        return;
    }
    const tl::Touch t = tl::Input::GetTouch(0);
    if (t.phase == tl::TouchPhase::Began) {
        rotationOffSet.y = 0.0f;
        _startTouchPoint = t.position;
    } else if (InTouchArea(t.position)) {
        // Measured from the first touch point: 50 pixels turn the view by 5, and from 200 pixels
        // the limit of 20 holds. Outside the area the last turn is kept.
        rotationOffSet.y = std::clamp((t.position.x - _startTouchPoint.x) / 10.0f, -limitOnDirection, limitOnDirection);
    }
}

void MenuCameraSmoothFollow::Follow() {
    const tl::GameObject* t = target.get();
    if (!t) return;
    tl::Transform& self = *transform();
    const glm::vec3 at = t->transform().position();
    const float dt = tl::Time::deltaTime();
    // The offset is subtracted, so a larger rotationOffSet.y lowers the wanted yaw: an anchor at
    // 90 with an offset of 10 asks for 80.
    const float wantedYaw = YawOf(t->transform().forward()) - rotationOffSet.y;
    follow::Step(self, at, wantedYaw, at.y + height, distance, rotationDamping, heightDamping, dt);
}

void MenuCameraSmoothFollow::DriverSetUp() {
    target = _tDriverView;
    distance = 1.0f;
    height = 0.0f;
    rotationOffSet.y = 0.0f;
    rotationDamping = 100.0f;
    heightDamping = 100.0f;
    // Puts the object on the anchor straight away, so the driver view doesn't glide in from the
    // previous one.
    CopyPose(*transform(), target.get());
}

void MenuCameraSmoothFollow::SetTargetForCameraToFollow() {
    const e_CAMERA_MODE mode = GlobalVariables::mCameraMode;
    switch (mode) {
        case e_CAMERA_MODE::FreeDoorView:
        case e_CAMERA_MODE::FreeHandView:
            target = mode == e_CAMERA_MODE::FreeDoorView ? _tFreeDoorView : _tFreeHandView;
            distance = 10.0f;
            height = 3.5f;
            // Both values go through the subtraction in Follow: for an anchor at yaw 0 the door
            // view asks for 310 and the hand view for -10.
            rotationOffSet.y = mode == e_CAMERA_MODE::FreeDoorView ? -310.0f : 10.0f;
            rotationDamping = 3.0f;
            heightDamping = 2.0f;
            break;
        case e_CAMERA_MODE::DriverView:
            DriverSetUp();
            break;
        case e_CAMERA_MODE::TrainFullView:
            target = _tTrainFullView;
            rotationOffSet.y = 0.0f;
            break;
        case e_CAMERA_MODE::FrontView:
            target = _tFrontView;
            break;
        default:
            tl::Log::Warning("MenuCameraSmoothFollow: the view " + tl::EnumToString(mode) + " needs a level");
            // Leaves the previous target and damping in place. BridgeView_1 ends here too, as its
            // set-up is in SetCameraToStatic.
            return;
    }
    if (!target) tl::Log::Warning("MenuCameraSmoothFollow: nothing to follow in " + tl::EnumToString(mode));
}

void MenuCameraSmoothFollow::SetCameraToStatic(int cameraMode) {
    const auto mode = static_cast<e_CAMERA_MODE>(cameraMode);
    // The mode is stored for every value, but only the driver and bridge views are set up here;
    // the others keep the current target and distances until SetTargetForCameraToFollow runs.
    GlobalVariables::mCameraMode = mode;
    if (mode == e_CAMERA_MODE::DriverView) {
        DriverSetUp();
    } else if (mode == e_CAMERA_MODE::BridgeView_1) {
        rotationOffSet.y = 0.0f;
        target = _tBridgeView1;
        rotationDamping = 5.0f;
        heightDamping = 3.0f;
    }
}
