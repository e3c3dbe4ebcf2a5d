/*
 * Each late update decides whether the inside of the cab is shown, then turns the gauge needle and
 * the throttle handle from the train's speed and the throttle demand. The component must sit
 * somewhere below the object that carries the TrainMovementScript, because it looks for the train
 * on its root.
 */
#include "camera/CabView.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "train/TrainControls.h"
#include "train/TrainMovementScript.h"

float CabView::NeedleAngle(float speed, float topSpeed) const {
    // Half the top speed gives a share of 0.5, which with the default marks is 135 - 270 * 0.5 = 0
    // degrees. Reversing moves the needle like driving forward, and a top speed of zero leaves it
    // at rest.
    const float share = topSpeed > 0.0f ? std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f) : 0.0f;
    return needleZero + (needleFull - needleZero) * share;
}

float CabView::HandleAngle(float throttle) const {
    return handleIdle + (handleFull - handleIdle) * std::clamp(throttle, 0.0f, 1.0f);
}

bool CabView::CameraInCab() {
    const CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance();
    if (!camera || !camera->isActiveAndEnabled()) return false;
    const e_CAMERA_MODE mode = GlobalVariables::mCameraMode;
    return mode == e_CAMERA_MODE::FrontView || mode == e_CAMERA_MODE::DriverView;
}

void CabView::LateUpdate() {
    const TrainMovementScript* train = transform()->root()->gameObject()->GetComponent<TrainMovementScript>();
    // Only the player's engine has a driver to look out of it.
    const bool shown = train && train == TrainMovementScript::Instance() && CameraInCab();
    tl::GameObject* cab = inside.get();
    if (!cab) return;
    if (cab->activeSelf() != shown) cab->SetActive(shown);
    if (!shown) return;
    if (tl::GameObject* n = needle.get())
        n->transform().SetLocalEulerAngles({0.0f, 0.0f, NeedleAngle(train->m_fTrainSpeed, train->_fMaxSpeedOfTrain)});
    const TrainControls* controls = TrainControls::Current();
    // Without controls the demand counts as 0, which puts the handle at idle.
    if (tl::GameObject* h = handle.get()) h->transform().SetLocalEulerAngles({HandleAngle(controls ? controls->f_DiffInSpeed : 0.0f), 0.0f, 0.0f});
}
