#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/GameEnumerations.h"
#include "platform/input/Touch.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

// The in-level camera. The train spawner switches it on once the train exists.
//
// It opens the level with a short tour of fixed viewpoints ("Pos1" ... "Pos" + totalInitalViews,
// the last one half as long again), hands over to the door buttons, and then follows the train
// in the view the level controller picks (GlobalVariables::mCameraMode): two chase views the
// player turns and raises with one finger, the cab view the player can turn a little, fixed
// views at stations, of the whole train and from the front, a slowly circling crash view, and
// the fixed viewpoints of the static-camera zones along the line. Only drags that start in the
// middle of the screen move it, so the driving controls round the edges never do.
class CameraSmoothFollowWithRotation : public tl::Component, public tl::LazySingleton<CameraSmoothFollowWithRotation> {
public:
    // What the camera follows or sits at.
    tl::Ref<tl::GameObject> target;
    // The opening viewpoints, in order.
    std::vector<tl::Ref<tl::GameObject>> _arrInitialViewList;
    // The train's viewpoint anchors, found by name.
    tl::Ref<tl::GameObject> _tDriverView, _tFreeHandView, _tFreeDoorView, _tLevelFailedView, _tBridgeView1, _tTrainFullView;
    // Follow distance behind and height above the target.
    float distance = 10.0f;
    float height = 3.5f;
    // The yaw offset, in degrees, in its Y component.
    glm::vec3 rotationOffSet{0.0f};
    // Interpolation rates per second for the yaw and the height.
    float rotationDamping = 3.0f;
    float heightDamping = 2.0f;
    // The touch rectangle in screen pixels: left, bottom, right, top.
    float XTouch = 0.0f, YTouch = 0.0f, WTouchArea = 0.0f, HTouchArea = 0.0f;
    int totalInitalViews = 3;
    // The first touch as the camera tracks it.
    tl::TouchPhase _touchPhaseInScreen = tl::TouchPhase::Ended;
    bool _bIsTouch = false;
    glm::vec2 _touchPosInScreen{0.0f};
    // Opening timer, and the time per viewpoint.
    float mf_TimerForCameraChange = 0.0f;
    float mf_TargetTimerForCameraChange = 1.0f;
    int _icurrentInitialCamera = 0;
    // A one-finger orbit drag is in progress.
    bool isSingleTouch = false;
    // The pointer position of the previous frame of the drag.
    glm::vec2 mv_InitialPos{0.0f};
    // This frame's pointer movement, and the orbit's decaying impulse.
    float xDiff = 0.0f, yDiff = 0.0f, xOffset = 0.0f, yOffset = 0.0f;
    float mf_FreeHandResponse = 0.1f;
    // Start and current point of a cab-view drag.
    glm::vec2 _startTouchPoint{0.0f}, _currentTouchPoint{0.0f};
    // The largest cab-view yaw offset, degrees.
    float limitOnDirection = 20.0f;

    // The orbit height's limits.
    static constexpr float kMinHeight = 3.5f;
    static constexpr float kMaxHeight = 10.0f;
    // How high the chase camera may ride over the rails in a tunnel (the bore's crown is higher).
    static constexpr float kTunnelCeiling = 5.5f;
    // How far the circling crash view turns each frame, degrees.
    static constexpr float kCrashTurnPerFrame = 0.25f;

    void Start() override;
    void LateUpdate() override;

    // Applies the set-up of the current GlobalVariables::mCameraMode.
    void SetTargetForCameraToFollow();
    // A fixed-camera zone was entered.
    void SetCameraToStatic(e_CAMERA_MODE cameraMode);
    void SetCameraToStatic(int cameraMode) { SetCameraToStatic(static_cast<e_CAMERA_MODE>(cameraMode)); }

    // Finds the train's viewpoint anchors by name (0.1 s after the first tick).
    void FindAnchors();
    // Whether a screen point lies strictly inside the touch rectangle.
    bool InTouchArea(glm::vec2 point) const;
    // Puts the camera where following the target leads, at once.
    void SettleFollow();

private:
    void EndOpening();
    void PlayOpening();
    void TrackTouch();
    void OrbitInput();
    void LookInput();
    void Follow();
    void FitTouchArea();
    void DriverSetUp();

    bool openingDone_ = false;
    int fittedWidth_ = -1, fittedHeight_ = -1;
};
