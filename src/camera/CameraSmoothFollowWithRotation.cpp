#include "camera/CameraSmoothFollowWithRotation.h"

#include <string>

#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "platform/scene/Time.h"
#include "train/TrainMovementScript.h"

void CameraSmoothFollowWithRotation::Start() {
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    mf_TimerForCameraChange = 0.0f;
    _icurrentInitialCamera = 0;
    _arrInitialViewList.clear();
    for (int i = 1; i <= totalInitalViews; ++i) {
        if (tl::GameObject* view = tl::GameObject::Find("Pos" + std::to_string(i))) _arrInitialViewList.emplace_back(view);
    }
    GlobalVariables::mCameraMode = e_CAMERA_MODE::InitialView;
    // A single viewpoint is the last one from the start.
    if (_arrInitialViewList.size() == 1) mf_TargetTimerForCameraChange *= 1.5f;
}

void CameraSmoothFollowWithRotation::LateUpdate() {
    if (openingDone_ || GlobalVariables::mGameState != eGAME_STATE::InitialDelay) return;
    if (!TrainMovementScript::Instance()) return;
    if (_arrInitialViewList.empty()) {
        EndOpening();
        return;
    }
    if (tl::GameObject* view = _arrInitialViewList[static_cast<std::size_t>(_icurrentInitialCamera)].get()) {
        transform()->SetPosition(view->transform().position());
        transform()->SetRotation(view->transform().rotation());
    }
    mf_TimerForCameraChange += tl::Time::deltaTime();
    if (mf_TimerForCameraChange < mf_TargetTimerForCameraChange) return;
    mf_TimerForCameraChange = 0.0f;
    ++_icurrentInitialCamera;
    const int count = static_cast<int>(_arrInitialViewList.size());
    if (_icurrentInitialCamera == count - 1) mf_TargetTimerForCameraChange *= 1.5f;
    if (_icurrentInitialCamera >= count) EndOpening();
}

void CameraSmoothFollowWithRotation::EndOpening() {
    openingDone_ = true;
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->DoorAfterInitialCameraPos();
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeDoorView;
    SetTargetForCameraToFollow();
}

void CameraSmoothFollowWithRotation::SetTargetForCameraToFollow() {}

void CameraSmoothFollowWithRotation::SetCameraToStatic(e_CAMERA_MODE cameraMode) {
    GlobalVariables::mCameraMode = cameraMode;
    if (cameraMode == e_CAMERA_MODE::OnPlaceView) {
        if (GamePlayManager* gpm = GamePlayManager::Instance()) target = gpm->_currentTraget;
    }
}
