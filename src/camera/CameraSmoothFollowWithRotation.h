#pragma once

#include <vector>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

// The in-level follow camera. The train spawner switches it on once the train exists.
//
// For now it plays the level's opening: it holds the state at InitialDelay and shows the
// opening viewpoints "Pos1" ... "Pos" + totalInitalViews one after the other (the last one
// half as long again), then hands over to the door buttons. A level without viewpoints hands
// over at once. Following the train in its views arrives with the camera work; until then
// a change of view only records the mode.
class CameraSmoothFollowWithRotation : public tl::Component, public tl::LazySingleton<CameraSmoothFollowWithRotation> {
public:
    // What the camera follows or sits at.
    tl::Ref<tl::GameObject> target;
    // The opening viewpoints, in order.
    std::vector<tl::Ref<tl::GameObject>> _arrInitialViewList;
    int totalInitalViews = 3;
    // Opening timer, and the time per viewpoint.
    float mf_TimerForCameraChange = 0.0f;
    float mf_TargetTimerForCameraChange = 1.0f;
    int _icurrentInitialCamera = 0;

    void Start() override;
    void LateUpdate() override;

    // Applies the set-up of the current GlobalVariables::mCameraMode.
    void SetTargetForCameraToFollow();
    // A fixed-camera zone was entered.
    void SetCameraToStatic(e_CAMERA_MODE cameraMode);

private:
    void EndOpening();
    bool openingDone_ = false;
};
