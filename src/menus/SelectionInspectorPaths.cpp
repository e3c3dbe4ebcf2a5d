/*
 * Publishes fields of the level-selection and train-selection screens, and of their cameras, under
 * text paths of the form "Owner.field". The helpers hand the Inspector a lookup instead of an
 * address, so an access finds the live screen first and gets null when there is none. Camera
 * fields go one hop further, through the screen's cameraScr reference. Two paths work differently:
 * the playable levels are computed on request, and selectedVideoType is bound directly, without an
 * instance lookup.
 */
#include "menus/SelectionInspectorPaths.h"

#include <string>

#include "menus/LevelSelectionCamera.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/TrainSelectionCamera.h"
#include "menus/TrainSelectionHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"

namespace {

using tl::Inspector;

// The lambda captures the member pointer and no object, so a path registered before the screen
// exists, or kept after the screen is replaced, resolves to whichever instance is live at that
// moment. Owner "LevelSelectionHandler" with field "state" gives the path
// "LevelSelectionHandler.state".
template <class Owner, class T>
void Field(const std::string& owner, const std::string& field, T Owner::*member) {
    Inspector::BindVia<T>(owner + "." + field, [member]() -> T* {
        Owner* live = Owner::Instance();
        return live ? &(live->*member) : nullptr;
    });
}

// A field of a part the live owner holds (its camera).
template <class Owner, class Part, class T>
void PartField(const std::string& path, tl::Ref<Part> Owner::*part, T Part::*member) {
    // Both the owner and the part it refers to can be missing; each is tested before it is
    // dereferenced, and either one missing gives null.
    Inspector::BindVia<T>(path, [part, member]() -> T* {
        Owner* live = Owner::Instance();
        Part* held = live ? (live->*part).get() : nullptr;
        return held ? &(held->*member) : nullptr;
    });
}

// The handler and camera types are deduced from cameraScr, so callers name just the camera's
// field. The path starts with the camera's class, not with the handler that leads to it: "offset"
// becomes "LevelSelectionCamera.offset".
template <class T>
void CameraField(const std::string& field, T LevelSelectionCamera::*member) {
    PartField("LevelSelectionCamera." + field, &LevelSelectionHandler::cameraScr, member);
}

template <class T>
void ShowroomCameraField(const std::string& field, T TrainSelectionCamera::*member) {
    PartField("TrainSelectionCamera." + field, &TrainSelectionHandler::cameraScr, member);
}

}  // namespace

void RegisterSelectionInspectorPaths() {
    using L = LevelSelectionHandler;
    Field<L>("LevelSelectionHandler", "mPopUpState", &L::mPopUpState);
    Field<L>("LevelSelectionHandler", "state", &L::state);
    Field<L>("LevelSelectionHandler", "isShowUnlockUsingStarsPopUp", &L::isShowUnlockUsingStarsPopUp);
    Field<L>("LevelSelectionHandler", "openCoinPageOnUnlock", &L::openCoinPageOnUnlock);
    Field<L>("LevelSelectionHandler", "currentLevelName", &L::currentLevelName);
    Field<L>("LevelSelectionHandler", "chosenLevel", &L::chosenLevel);
    Field<L>("LevelSelectionHandler", "shownGate", &L::shownGate);
    Field<L>("LevelSelectionHandler", "ThemeTextures", &L::ThemeTextures);
    Field<L>("LevelSelectionHandler", "TrainTextures", &L::TrainTextures);
    // No field stands behind this path: PlayableLevels runs at each call of the lambda, so the
    // answer follows the progress at that time.
    Inspector::Register("LevelSelectionHandler.playableLevels", [] { return nlohmann::json(L::PlayableLevels()); });
    CameraField("RightLimit", &LevelSelectionCamera::RightLimit);
    CameraField("LeftLimit", &LevelSelectionCamera::LeftLimit);
    CameraField("positionDamping", &LevelSelectionCamera::positionDamping);
    CameraField("newFieldOfView", &LevelSelectionCamera::newFieldOfView);
    CameraField("fieldOfViewDamping", &LevelSelectionCamera::fieldOfViewDamping);
    CameraField("newpos", &LevelSelectionCamera::newpos);
    CameraField("transformPos", &LevelSelectionCamera::transformPos);
    CameraField("initx", &LevelSelectionCamera::initx);
    CameraField("ydiff", &LevelSelectionCamera::ydiff);
    CameraField("offset", &LevelSelectionCamera::offset);
    CameraField("onpress", &LevelSelectionCamera::onpress);

    using T = TrainSelectionHandler;
    Inspector::Bind("TrainSelectionHandler.selectedVideoType", &T::selectedVideoType);
    Field<T>("TrainSelectionHandler", "TrainCost", &T::TrainCost);
    Field<T>("TrainSelectionHandler", "trainToUnlock", &T::trainToUnlock);
    Field<T>("TrainSelectionHandler", "trainToUnlock2", &T::trainToUnlock2);
    Field<T>("TrainSelectionHandler", "trainToUnlock3", &T::trainToUnlock3);
    Field<T>("TrainSelectionHandler", "isPlayBtnEnable", &T::isPlayBtnEnable);
    Field<T>("TrainSelectionHandler", "mb_IsCameraRotationEnable", &T::mb_IsCameraRotationEnable);
    ShowroomCameraField("fHeightDamping", &TrainSelectionCamera::fHeightDamping);
    ShowroomCameraField("fRotationDamping", &TrainSelectionCamera::fRotationDamping);
    ShowroomCameraField("rotationDamping", &TrainSelectionCamera::rotationDamping);
    ShowroomCameraField("_targetStartPos", &TrainSelectionCamera::_targetStartPos);
    ShowroomCameraField("xLowerLimit", &TrainSelectionCamera::xLowerLimit);
    ShowroomCameraField("xHigherLimit", &TrainSelectionCamera::xHigherLimit);
    ShowroomCameraField("yLowerLimit", &TrainSelectionCamera::yLowerLimit);
    ShowroomCameraField("yHigherLimit", &TrainSelectionCamera::yHigherLimit);
    ShowroomCameraField("_bIsTouch", &TrainSelectionCamera::_bIsTouch);
    ShowroomCameraField("_startTouchPoint", &TrainSelectionCamera::_startTouchPoint);
    ShowroomCameraField("_currentTouchPoint", &TrainSelectionCamera::_currentTouchPoint);
}
