/*
 * Button clicks, numbered tags and tunnels are turned into a value of
 * GlobalVariables::mCameraMode, after which ReAimCamera makes the follow camera take it up, so the
 * mode has to be written first. A fixed camera skips that path and is handed its mode directly.
 * The button and the tags share the counter iCameraCurrentView but number the views differently: 2
 * is TrainFullView in the button's cycle and FrontView as a tag.
 */
#include "level/LevelCameras.h"

#include "camera/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "level/LevelManager.h"
#include "platform/scene/Log.h"
#include "world/PatternManager.h"

void LevelCameras::ReAimCamera() {
    if (CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance())
        camera->SetTargetForCameraToFollow();
}

void LevelCameras::OnChangeCameraButtonClick() {
    if (isStaticCamera) return;
    const int v = iCameraCurrentView;
    iCameraCurrentView = v + 1;
    // From 0, clicks give FrontView (counter 1), TrainFullView (counter 2), then FreeHandView
    // (back to 0). A counter left at 3, 4 or 10 by a tag also leads to FreeHandView.
    if (v == 0) {
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView;
    } else if (v == 1) {
        GlobalVariables::mCameraMode = e_CAMERA_MODE::TrainFullView;
    } else if (v == -1 || v >= 2) {
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
        iCameraCurrentView = 0;
    }
    ReAimCamera();
}

void LevelCameras::SetCameraBasedOnTag(int tag) {
    iCameraCurrentView = tag;
    switch (tag) {
    case 0: GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView; break;
    case 1:
    case 2: GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView; break;
    case 3: GlobalVariables::mCameraMode = e_CAMERA_MODE::TrainFullView; break;
    case 4: GlobalVariables::mCameraMode = e_CAMERA_MODE::StationView; break;
    case 10: GlobalVariables::mCameraMode = e_CAMERA_MODE::CrashView; break;
    // An unknown tag keeps the mode, though it is already stored as the counter.
    default: break;
    }
    ReAimCamera();
}

void LevelCameras::OnStaticCameraEntry(e_CAMERA_MODE cameraMode, tl::GameObject* target) {
    isStaticCamera = true;
    cameraOldTag = iCameraCurrentView;
    tl::Log::Line("cameraOldTag :", cameraOldTag);
    // Other modes leave the previous target in place.
    if (cameraMode == e_CAMERA_MODE::OnPlaceView) _currentTraget = target;
    if (CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance()) camera->SetCameraToStatic(cameraMode);
}

void LevelCameras::OnStaticCameraExit() {
    isStaticCamera = false;
    iCameraCurrentView = 0;
    SetCameraBasedOnTag(0);
}

void LevelCameras::OnTunnelEnterTrain(bool isOnTunnel) {
    if (PatternManager* patterns = PatternManager::Instance())
        patterns->RequestToEnableEffect(patterns->currentPatternId, isOnTunnel);
    isTrainOnTunnel = isOnTunnel;
    if (isOnTunnel) {
        // The counter stays as it was, so the next click goes on from the view before the tunnel.
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
        ReAimCamera();
    }
}

bool LevelCameras::BoardingOnLeft() const {
    const LevelManager* level = LevelManager::Instance();
    if (!level) return true;
    int left = 0, right = 0;
    for (const StationCharacter& passenger : level->_characterInStation) (passenger.isStationObjectOnLeftSide ? left : right) += 1;
    // A tie counts as left: 3 and 3 give true, 2 and 3 give false.
    return left >= right;
}
