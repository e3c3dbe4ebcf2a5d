#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

// The follow camera of the menus: the in-level follow camera without its opening tour and
// without anything that needs a level. It starts in the driver view on the anchor the scene
// gives it, and works the views that follow or copy an anchor of the train: the driver view
// (turned a little by a drag), the two chase views (orbited by a drag), the whole-train,
// front and bridge views. It moves its own object; a camera rides it or sits on it.
class MenuCameraSmoothFollow : public tl::Component, public tl::LazySingleton<MenuCameraSmoothFollow> {
public:
    tl::Ref<tl::GameObject> target;
    std::vector<tl::Ref<tl::GameObject>> _arrInitialViewList;
    // The driver anchor comes from the scene; the others are the train's, when given.
    tl::Ref<tl::GameObject> _tDriverView, _tFreeHandView, _tFreeDoorView, _tBridgeView1, _tTrainFullView, _tFrontView;
    float distance = 10.0f;
    float height = 3.5f;
    glm::vec3 rotationOffSet{0.0f};
    float rotationDamping = 3.0f;
    float heightDamping = 2.0f;
    // The touch rectangle in screen pixels: left, bottom, right, top.
    float XTouch = 0.0f, YTouch = 0.0f, WTouchArea = 0.0f, HTouchArea = 0.0f;
    int totalInitalViews = 3;
    float mf_TimerForCameraChange = 0.0f;
    float mf_TargetTimerForCameraChange = 1.0f;
    int _icurrentInitialCamera = 0;
    bool isSingleTouch = false;
    glm::vec2 mv_InitialPos{0.0f};
    float xOffset = 0.0f, yOffset = 0.0f;
    float mf_FreeHandResponse = 0.1f;
    glm::vec2 _startTouchPoint{0.0f};
    float limitOnDirection = 20.0f;

    static constexpr float kMinHeight = 3.5f;
    static constexpr float kMaxHeight = 10.0f;

    // Applies the set-up of the current GlobalVariables::mCameraMode.
    void SetTargetForCameraToFollow();
    void SetCameraToStatic(int cameraMode);
    // The driver anchor becomes whatever the camera follows by then.
    void FindObjectsAtStartForPsotions();
    bool InTouchArea(glm::vec2 point) const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void FitTouchArea();
    void DriverSetUp();
    void OrbitInput();
    void LookInput();
    void Follow();
};
