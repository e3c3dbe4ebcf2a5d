#pragma once

#include "camera/CameraCue.h"
#include "core/GameEnumerations.h"

namespace tl {
class GameObject;
}

// Which view the player gets: the camera button's cycle, the station and crash views, the
// fixed cameras of zones along the line and the tunnels. The mode goes to
// GlobalVariables::mCameraMode and the follow camera re-aims; what it should look at besides
// is kept in the cue it reads (the station's camera point, the train in a tunnel).
class LevelCameras : public CameraCue {
public:
    // Camera cycle counter.
    int iCameraCurrentView = 0;
    // A fixed camera is active: the camera button does nothing.
    bool isStaticCamera = false;
    // Camera counter saved when a station stop or fixed camera starts.
    int cameraOldTag = 0;

    // The follow camera takes up the current mode.
    static void ReAimCamera();

    void OnChangeCameraButtonClick();
    void SetCameraBasedOnTag(int tag);
    void OnStaticCameraEntry(e_CAMERA_MODE cameraMode, tl::GameObject* target);
    void OnStaticCameraExit();
    void OnTunnelEnterTrain(bool isOnTunnel);

    // The side most of the first station's passengers board from (the left when none wait).
    bool BoardingOnLeft() const override;
};
