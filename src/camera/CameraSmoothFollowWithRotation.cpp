/*
 * Moves the level's camera after the other updates of a frame. LateUpdate first plays the opening
 * viewpoints, then on each frame reads the touch, turns it into a yaw offset or a height, and
 * places the camera by the current mode. SetTargetForCameraToFollow and SetCameraToStatic prepare
 * a mode by choosing the target, distances and damping that LateUpdate and Follow use later. The
 * mode itself lives in GlobalVariables, so code that changes it must also call one of these two,
 * or the old target and offsets stay in use.
 */
#include "camera/CameraSmoothFollowWithRotation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "camera/CameraCue.h"
#include "camera/FollowStep.h"
#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/ui/Screen.h"
#include "train/TrainMovementScript.h"

namespace {

using follow::kPi;
using follow::PlaceAt;
using follow::YawOf;

tl::GameObject* Named(const char* name) { return tl::GameObject::Find(name); }

// The modes that LateUpdate moves through Follow. FrontView takes the same drag as DriverView but
// sits on its anchor, so it is not among them.
bool IsFollowMode(e_CAMERA_MODE m) {
    return m == e_CAMERA_MODE::FreeDoorView || m == e_CAMERA_MODE::FreeHandView || m == e_CAMERA_MODE::DriverView ||
           m == e_CAMERA_MODE::CrashView;
}

}  // namespace

void CameraSmoothFollowWithRotation::Start() {
    // LateUpdate plays the opening while this state holds.
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    mf_TimerForCameraChange = 0.0f;
    _icurrentInitialCamera = 0;
    _arrInitialViewList.clear();
    // A missing viewpoint is skipped: with Pos1 and Pos3 alone the tour has two stops.
    for (int i = 1; i <= totalInitalViews; ++i) {
        if (tl::GameObject* view = tl::GameObject::Find("Pos" + std::to_string(i))) _arrInitialViewList.emplace_back(view);
    }
    // Small scenery (rails, trees, figures, signs) only near the camera; the land and the sky
    // as far as the camera sees.
    if (tl::Camera* camera = GetComponent<tl::Camera>()) {
        for (int layer = 0; layer < tl::Camera::kLayerCount; ++layer)
            camera->layerCullDistances[static_cast<std::size_t>(layer)] =
                layer >= 8 && layer <= 11 ? 200.0f : camera->farClipPlane;
    }
    FitTouchArea();
    GlobalVariables::mCameraMode = e_CAMERA_MODE::InitialView;
    // If the opening is still running when this fires, the mode is InitialView, for which the
    // set-up changes nothing, and just the anchors are found. If another mode was set by then, its
    // set-up is applied with the anchors in place.
    Invoke("FindAnchors", 0.1f, [this] {
        FindAnchors();
        SetTargetForCameraToFollow();
    });
    // A single viewpoint is the last one from the start.
    if (_arrInitialViewList.size() == 1) mf_TargetTimerForCameraChange *= 1.5f;
}

// The anchors of the crash view and the front view are not looked up here but each time those
// modes are set up.
void CameraSmoothFollowWithRotation::FindAnchors() {
    _tDriverView = Named("DriverView");
    _tFreeHandView = Named("FreeHandDriverView");
    _tFreeDoorView = Named("FreeDoorView");
    _tBridgeView1 = Named("BridgeView_1");
    _tTrainFullView = Named("TrainFullView");
}

void CameraSmoothFollowWithRotation::FitTouchArea() {
    // The fitted size starts at -1 by -1, so the first call works out the rectangle.
    const int w = tl::Screen::width(), h = tl::Screen::height();
    // The window may be resized while the level runs; the rectangle keeps its proportions.
    if (w == fittedWidth_ && h == fittedHeight_) return;
    fittedWidth_ = w;
    fittedHeight_ = h;
    const follow::TouchArea a = follow::TouchAreaOf(static_cast<float>(w), static_cast<float>(h));
    XTouch = a.left;
    YTouch = a.bottom;
    WTouchArea = a.right;
    HTouchArea = a.top;
}

bool CameraSmoothFollowWithRotation::InTouchArea(glm::vec2 p) const {
    return follow::TouchArea{XTouch, YTouch, WTouchArea, HTouchArea}.Contains(p);
}

void CameraSmoothFollowWithRotation::LateUpdate() {
    // This comes before the touch handling so that drags are tested against the current screen
    // size.
    FitTouchArea();
    // Until the train exists the opening timer stands still. The flag keeps the tour from starting
    // again if the game state is still InitialDelay after it ends, and the return keeps touches
    // from turning the camera meanwhile.
    if (!openingDone_ && GlobalVariables::mGameState == eGAME_STATE::InitialDelay) {
        if (TrainMovementScript::Instance()) PlayOpening();
        return;
    }
    // LookInput below works from the phase and position stored here, so this must run first.
    TrackTouch();
    tl::Transform& cam = *transform();
    const e_CAMERA_MODE mode = GlobalVariables::mCameraMode;
    switch (mode) {
        case e_CAMERA_MODE::FreeDoorView:
        case e_CAMERA_MODE::FreeHandView:
            OrbitInput();
            break;
        case e_CAMERA_MODE::DriverView:
        case e_CAMERA_MODE::FrontView:
            LookInput();
            break;
        case e_CAMERA_MODE::CrashView:
            // The crash view circles the wreck slowly.
            rotationOffSet.y += kCrashTurnPerFrame;
            break;
        default:
            break;
    }
    tl::GameObject* t = target.get();
    if (!t) return;
    switch (mode) {
        case e_CAMERA_MODE::StationView:
        case e_CAMERA_MODE::TrainFullView:
            PlaceAt(cam, t);
            break;
        case e_CAMERA_MODE::FrontView:
            // The cab view: at the driver's eyes, turned as far as the player's drag asks.
            PlaceAt(cam, t);
            // Multiplying on the right turns the view about the anchor's own up axis, so it tilts
            // with the cab.
            cam.SetRotation(t->transform().rotation() *
                            glm::angleAxis(rotationOffSet.y * kPi / 180.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
            break;
        case e_CAMERA_MODE::BridgeView_1:
            // The position jumps to the anchor while the rotation eases towards it. With a damping
            // of 5, a frame of 0.016 s covers 0.08 of the remaining turn; the clamp keeps a long
            // frame, such as 0.5 s, from turning past the anchor.
            cam.SetPosition(t->transform().position());
            cam.SetRotation(glm::slerp(cam.rotation(), t->transform().rotation(),
                                       std::clamp(rotationDamping * tl::Time::deltaTime(), 0.0f, 1.0f)));
            break;
        case e_CAMERA_MODE::OnPlaceView: {
            // The camera stays where the zone put it and turns to watch the engine go by.
            glm::vec3 look = t->transform().position();
            TrainMovementScript* train = TrainMovementScript::Instance();
            if (train && train->_EngineRigidBody) look = train->_EngineRigidBody->gameObject()->transform().position();
            else if (train) look = train->gameObject()->transform().position();
            // At almost no distance there is no direction to look in, so the old rotation stays.
            if (glm::length(look - cam.position()) > 1e-3f) cam.LookAt(look);
            break;
        }
        default:
            if (IsFollowMode(mode)) Follow();
            break;
    }
}

void CameraSmoothFollowWithRotation::PlayOpening() {
    // With no viewpoints the opening ends on the first frame that has a train.
    if (_arrInitialViewList.empty()) {
        EndOpening();
        return;
    }
    // The index stays within the list because EndOpening stops further calls as soon as it reaches
    // the count.
    PlaceAt(*transform(), _arrInitialViewList[static_cast<std::size_t>(_icurrentInitialCamera)].get());
    mf_TimerForCameraChange += tl::Time::deltaTime();
    if (mf_TimerForCameraChange < mf_TargetTimerForCameraChange) return;
    mf_TimerForCameraChange = 0.0f;
    ++_icurrentInitialCamera;
    const int count = static_cast<int>(_arrInitialViewList.size());
    // With three viewpoints and the default time of 1 s, the index becomes 2 after two seconds and
    // the time grows to 1.5 s, so the tour lasts 3.5 s.
    if (_icurrentInitialCamera == count - 1) mf_TargetTimerForCameraChange *= 1.5f;
    if (_icurrentInitialCamera >= count) EndOpening();
}

void CameraSmoothFollowWithRotation::EndOpening() {
    openingDone_ = true;
    LevelEvents::OpeningFinished.Raise();
    // The mode has to be set before the next call, which reads it to choose the target.
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeDoorView;
    SetTargetForCameraToFollow();
    // A cut to the doors, not a swing there: swinging from the last viewpoint round the train
    // would pass through it or the platform's canopy.
    SettleFollow();
}

// Uses the same yaw and height goals as Follow, but without damping and without the tunnel limit.
void CameraSmoothFollowWithRotation::SettleFollow() {
    tl::GameObject* t = target.get();
    if (!t) return;
    tl::Transform& cam = *transform();
    const glm::vec3 at = t->transform().position();
    const float yaw = YawOf(t->transform().forward()) - rotationOffSet.y;
    const glm::quat turn = glm::angleAxis(yaw * kPi / 180.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    // For a target facing yaw 0, an offset of 310 gives yaw -310, the same as 50, and a distance
    // of 10 puts the camera at about (-7.7, -6.4) in x and z from it. An offset of -310 mirrors
    // this to +7.7.
    glm::vec3 position = at + turn * glm::vec3(0.0f, 0.0f, -distance);
    // The height counts from the target, whatever the distance.
    position.y = at.y + height;
    cam.SetPosition(position);
    if (glm::length(at - position) > 1e-4f) cam.LookAt(at);
}

void CameraSmoothFollowWithRotation::TrackTouch() {
    if (tl::Input::touchCount() == 0) {
        // The finger is gone even if its lifting was never seen.
        if (_bIsTouch) {
            _bIsTouch = false;
            _touchPhaseInScreen = tl::TouchPhase::Ended;
        }
        return;
    }
    const tl::Touch t = tl::Input::GetTouch(0);
    switch (t.phase) {
        case tl::TouchPhase::Began:
            _bIsTouch = true;
            _touchPhaseInScreen = tl::TouchPhase::Began;
            _touchPosInScreen = t.position;
            break;
        case tl::TouchPhase::Moved:
        case tl::TouchPhase::Stationary:
            // A move counts only after its start was seen, so a finger put down during the opening
            // does not begin a cab-view drag.
            if (_bIsTouch) {
                // A resting finger is stored as moved too, because any other phase but Began makes
                // LookInput turn the view back to straight ahead.
                _touchPhaseInScreen = tl::TouchPhase::Moved;
                _touchPosInScreen = t.position;
            }
            break;
        case tl::TouchPhase::Ended:
        case tl::TouchPhase::Canceled:
            _bIsTouch = false;
            _touchPhaseInScreen = tl::TouchPhase::Ended;
            _touchPosInScreen = t.position;
            break;
    }
}

// Turns a one-finger drag into changes of the yaw offset and the height, which Follow reads later
// in the same frame.
void CameraSmoothFollowWithRotation::OrbitInput() {
    // In a tunnel the view holds still, and picks up where it was afterwards.
    if (const CameraCue* cue = CameraCue::Current(); cue && cue->isTrainOnTunnel) {
        // A finger still down keeps its place, so the view does not leap when the tunnel ends.
        if (isSingleTouch) mv_InitialPos = tl::Input::mousePosition();
        return;
    }
    if (tl::Input::touchCount() == 1) {
        const tl::Touch t = tl::Input::GetTouch(0);
        const glm::vec2 p = tl::Input::mousePosition();
        // Only the start of the drag must lie in the touch area; the finger may then leave it and
        // keep turning the view.
        if (t.phase == tl::TouchPhase::Began && InTouchArea(p)) {
            isSingleTouch = true;
            mv_InitialPos = p;
        }
        if (isSingleTouch) {
            if (t.phase == tl::TouchPhase::Ended || t.phase == tl::TouchPhase::Canceled) {
                isSingleTouch = false;
            } else {
                xDiff = p.x - mv_InitialPos.x;
                yDiff = p.y - mv_InitialPos.y;
                mv_InitialPos = p;
                // A still finger leaves the impulse alone, so it fades below instead of stopping
                // dead.
                if (std::abs(xDiff) > 0.001f) xOffset = xDiff * mf_FreeHandResponse;
                if (std::abs(yDiff) > 0.001f) yOffset = yDiff * mf_FreeHandResponse;
            }
        }
    } else {
        // A second finger ends the drag too, and a new touch has to begin before the view turns
        // again.
        isSingleTouch = false;
    }
    // The view keeps turning briefly after the finger lifts, losing a tenth of its speed a frame.
    xOffset *= 0.9f;
    // A single move of 10 pixels gives an impulse of 1, which turns the view by 0.9, then 0.81,
    // then 0.729 degrees and so on, about 9 degrees in all.
    yOffset *= 0.9f;
    rotationOffSet.y -= xOffset;
    // Moving towards larger y lowers the camera.
    height = std::clamp(height - yOffset, kMinHeight, kMaxHeight);
}

void CameraSmoothFollowWithRotation::LookInput() {
    switch (_touchPhaseInScreen) {
        case tl::TouchPhase::Began:
            // The angle is measured from where the finger came down, so each drag starts from
            // straight ahead.
            rotationOffSet.y = 0.0f;
            _startTouchPoint = _touchPosInScreen;
            break;
        case tl::TouchPhase::Moved:
            // Unlike the orbit, this tests every move: outside the area the view holds its last
            // angle.
            if (InTouchArea(_touchPosInScreen)) {
                _currentTouchPoint = _touchPosInScreen;
                const glm::vec2 d = _currentTouchPoint - _startTouchPoint;
                // Ten pixels make one degree: 150 pixels turn the view by 15 degrees, while 300
                // would be 30 and stop at the limit of 20.
                rotationOffSet.y = std::clamp(d.x / 10.0f, -limitOnDirection, limitOnDirection);
            }
            break;
        default:
            // No finger: the view looks straight ahead again.
            rotationOffSet.y = 0.0f;
            _startTouchPoint = _currentTouchPoint = glm::vec2(0.0f);
            break;
    }
}

// Works out the wanted yaw and height and leaves the eased movement towards them to follow::Step.
void CameraSmoothFollowWithRotation::Follow() {
    tl::GameObject* t = target.get();
    if (!t) return;
    tl::Transform& cam = *transform();
    const glm::vec3 at = t->transform().position();
    const float dt = tl::Time::deltaTime();
    const float wantedYaw = YawOf(t->transform().forward()) - rotationOffSet.y;
    float wantedHeight = at.y + height;
    // In a tunnel the chase camera keeps under the bore's crown, however high it rides outside.
    const CameraCue* cue = CameraCue::Current();
    const TrainMovementScript* train = TrainMovementScript::Instance();
    // With the train at height 0, an anchor at 2 and an orbit height of 10, the wanted height
    // drops from 12 to 5.5. The orbit height itself is untouched, so the camera rises again after
    // the tunnel.
    if (cue && cue->isTrainOnTunnel && train && GlobalVariables::mCameraMode == e_CAMERA_MODE::FreeHandView)
        wantedHeight = std::min(wantedHeight, train->gameObject()->transform().position().y + kTunnelCeiling);
    follow::Step(cam, at, wantedYaw, wantedHeight, distance, rotationDamping, heightDamping, dt);
}

// The high damping rates keep the camera close to the driver's anchor, where the chase views'
// rates of 3 and 2 would let it lag behind. Clearing the yaw offset drops what the orbit left in
// it.
void CameraSmoothFollowWithRotation::DriverSetUp() {
    target = _tDriverView;
    distance = 1.0f;
    height = 0.0f;
    rotationOffSet.y = 0.0f;
    rotationDamping = 100.0f;
    heightDamping = 100.0f;
    // Placing the camera here makes the change a cut instead of a swing through the train.
    PlaceAt(*transform(), target.get());
}

// Apart from DriverView, a set-up here does not move the camera; LateUpdate does, so a change
// between the chase views is a smooth swing.
void CameraSmoothFollowWithRotation::SetTargetForCameraToFollow() {
    // A set-up asked for before the anchors were looked for finds them now.
    if (!_tFreeHandView || !_tDriverView || !_tFreeDoorView) FindAnchors();
    const e_CAMERA_MODE mode = GlobalVariables::mCameraMode;
    switch (mode) {
        case e_CAMERA_MODE::FreeDoorView: {
            target = _tFreeDoorView;
            distance = 10.0f;
            height = 3.5f;
            // From behind the doors on the side the passengers board from.
            const CameraCue* cue = CameraCue::Current();
            // Without a cue the left side is assumed, as in CameraCue's own default.
            rotationOffSet.y = !cue || cue->BoardingOnLeft() ? 310.0f : -310.0f;
            rotationDamping = 3.0f;
            heightDamping = 2.0f;
            break;
        }
        case e_CAMERA_MODE::FreeHandView:
            target = _tFreeHandView;
            distance = 10.0f;
            height = 3.5f;
            rotationOffSet.y = 10.0f;
            rotationDamping = 3.0f;
            heightDamping = 2.0f;
            break;
        case e_CAMERA_MODE::DriverView:
            DriverSetUp();
            break;
        case e_CAMERA_MODE::StationView:
            // Without a cue the previous target stays in use.
            if (const CameraCue* cue = CameraCue::Current()) target = cue->_currentTraget;
            distance = 10.0f;
            height = 5.0f;
            break;
        case e_CAMERA_MODE::CrashView:
            // Looked up at the time of the crash; if it is not found, the view circles the chase
            // camera's anchor instead.
            _tLevelFailedView = Named("LevelFailedCameraView");
            target = _tLevelFailedView ? _tLevelFailedView : _tFreeHandView;
            distance = 15.0f;
            height = 15.0f;
            rotationOffSet.y = 0.0f;
            rotationDamping = 1.0f;
            heightDamping = 2.0f;
            break;
        case e_CAMERA_MODE::TrainFullView:
            target = _tTrainFullView;
            rotationOffSet.y = 0.0f;
            break;
        case e_CAMERA_MODE::FrontView:
            target = Named("TrainFrontView");
            distance = 10.0f;
            height = 5.0f;
            rotationOffSet.y = 0.0f;
            break;
        default:
            return;  // the opening, the end of the level and the static views set nothing here
    }
    // The mode stays set even so; LateUpdate returns early on an empty target, leaving the camera
    // where it is.
    if (!target) tl::Log::Warning("CameraSmoothFollowWithRotation: nothing to follow in " + tl::EnumToString(mode));
}

// Sets the mode itself, unlike SetTargetForCameraToFollow. Modes without a case here change the
// mode alone and keep the previous target, distances and offsets.
void CameraSmoothFollowWithRotation::SetCameraToStatic(e_CAMERA_MODE cameraMode) {
    GlobalVariables::mCameraMode = cameraMode;
    switch (cameraMode) {
        case e_CAMERA_MODE::DriverView:
            if (!_tDriverView) FindAnchors();
            DriverSetUp();
            break;
        case e_CAMERA_MODE::OnPlaceView:
            rotationOffSet.y = 0.0f;
            if (const CameraCue* cue = CameraCue::Current()) target = cue->_currentTraget;
            // The camera is put in place once, here, after the target is updated; from then on
            // LateUpdate only turns it.
            PlaceAt(*transform(), target.get());
            rotationDamping = 5.0f;
            heightDamping = 3.0f;
            break;
        case e_CAMERA_MODE::BridgeView_1:
            if (!_tBridgeView1) FindAnchors();
            rotationOffSet.y = 0.0f;
            // Nothing is placed here: LateUpdate moves the camera to the anchor and eases its
            // rotation.
            target = _tBridgeView1;
            rotationDamping = 5.0f;
            heightDamping = 3.0f;
            break;
        default:
            break;
    }
}
