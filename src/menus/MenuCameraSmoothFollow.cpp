#include "menus/MenuCameraSmoothFollow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/GlobalVariables.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/ui/Screen.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

float YawOf(const glm::vec3& forward) { return std::atan2(forward.x, forward.z) * 180.0f / kPi; }

float LerpAngle(float a, float b, float t) {
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return a + delta * std::clamp(t, 0.0f, 1.0f);
}

void CopyPose(tl::Transform& camera, const tl::GameObject* at) {
    if (!at) return;
    camera.SetPosition(at->transform().position());
    camera.SetRotation(at->transform().rotation());
}

}  // namespace

void MenuCameraSmoothFollow::Awake() { SetInstance(this); }

void MenuCameraSmoothFollow::Start() {
    // No opening tour in a menu: the camera works its view from the first frame.
    mf_TimerForCameraChange = 0.0f;
    _icurrentInitialCamera = 0;
    _arrInitialViewList.clear();
    _arrInitialViewList.shrink_to_fit();
    if (tl::Camera* camera = GetComponent<tl::Camera>()) {
        for (int layer = 0; layer < tl::Camera::kLayerCount; ++layer)
            camera->layerCullDistances[static_cast<std::size_t>(layer)] =
                layer >= 8 && layer <= 11 ? 200.0f : camera->farClipPlane;
    }
    FitTouchArea();
    GlobalVariables::mCameraMode = e_CAMERA_MODE::DriverView;
    DriverSetUp();
    Invoke("FindObjectsAtStartForPsotions", 0.1f, [this] { FindObjectsAtStartForPsotions(); });
}

void MenuCameraSmoothFollow::FindObjectsAtStartForPsotions() { _tDriverView = target; }

void MenuCameraSmoothFollow::FitTouchArea() {
    const float w = static_cast<float>(tl::Screen::width()), h = static_cast<float>(tl::Screen::height());
    XTouch = w * 0.125f;
    YTouch = h / 5.0f;
    WTouchArea = w - w / 3.1f;
    HTouchArea = h - h / 6.0f;
}

bool MenuCameraSmoothFollow::InTouchArea(glm::vec2 p) const {
    return p.x > XTouch && p.x < WTouchArea && p.y > YTouch && p.y < HTouchArea;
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
        if (t.phase == tl::TouchPhase::Began && InTouchArea(p)) {
            isSingleTouch = true;
            mv_InitialPos = p;
        }
        if (isSingleTouch) {
            if (t.phase == tl::TouchPhase::Ended || t.phase == tl::TouchPhase::Canceled) {
                isSingleTouch = false;
            } else {
                const glm::vec2 d = p - mv_InitialPos;
                mv_InitialPos = p;
                if (std::abs(d.x) > 0.001f) xOffset = d.x * mf_FreeHandResponse;
                if (std::abs(d.y) > 0.001f) yOffset = d.y * mf_FreeHandResponse;
            }
        }
    } else {
        isSingleTouch = false;
    }
    xOffset *= 0.9f;
    yOffset *= 0.9f;
    rotationOffSet.y -= xOffset;
    height = std::clamp(height - yOffset, kMinHeight, kMaxHeight);
}

void MenuCameraSmoothFollow::LookInput() {
    if (tl::Input::touchCount() == 0) {
        rotationOffSet.y = 0.0f;
        return;
    }
    const tl::Touch t = tl::Input::GetTouch(0);
    if (t.phase == tl::TouchPhase::Began) {
        rotationOffSet.y = 0.0f;
        _startTouchPoint = t.position;
    } else if (InTouchArea(t.position)) {
        rotationOffSet.y = std::clamp((t.position.x - _startTouchPoint.x) / 10.0f, -limitOnDirection, limitOnDirection);
    }
}

void MenuCameraSmoothFollow::Follow() {
    const tl::GameObject* t = target.get();
    if (!t) return;
    tl::Transform& self = *transform();
    const glm::vec3 at = t->transform().position();
    const float dt = tl::Time::deltaTime();
    const float wantedYaw = YawOf(t->transform().forward()) - rotationOffSet.y;
    const glm::vec3 here = self.position();
    const float yaw = LerpAngle(YawOf(self.forward()), wantedYaw, rotationDamping * dt);
    const float y = here.y + (at.y + height - here.y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    glm::vec3 position = at + glm::angleAxis(yaw * kPi / 180.0f, glm::vec3(0.0f, 1.0f, 0.0f)) * glm::vec3(0.0f, 0.0f, -distance);
    position.y = y;
    self.SetPosition(position);
    if (glm::length(at - position) > 1e-4f) self.LookAt(at);
}

void MenuCameraSmoothFollow::DriverSetUp() {
    target = _tDriverView;
    distance = 1.0f;
    height = 0.0f;
    rotationOffSet.y = 0.0f;
    rotationDamping = 100.0f;
    heightDamping = 100.0f;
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
            return;
    }
    if (!target) tl::Log::Warning("MenuCameraSmoothFollow: nothing to follow in " + tl::EnumToString(mode));
}

void MenuCameraSmoothFollow::SetCameraToStatic(int cameraMode) {
    const auto mode = static_cast<e_CAMERA_MODE>(cameraMode);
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
