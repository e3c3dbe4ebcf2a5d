/*
 * Eases the camera towards an anchor, and turns it towards the train, by a fraction of the
 * remaining way in each Update. A swipe doesn't move the camera itself: MoveAnchor shifts the
 * anchor and the camera follows. That needs an anchor chosen by ChangeTrainCamera, since
 * MoveAnchor leaves the resting place _StaticPos alone.
 */
#include "menus/TrainSelectionCamera.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Screen.h"

using tl::Input;

void TrainSelectionCamera::Start() {
    if (trainSelectionUI) trainSelectionUI->SetActive(true);
    const auto w = static_cast<float>(tl::Screen::width()), h = static_cast<float>(tl::Screen::height());
    // Swipes count between 12.5% and 87.5% of the width and between 10% and 90% of the height: on
    // a 1920 x 1080 screen, x from 240 to 1680 and y from 108 to 972.
    xTouchLowerPos = w * 0.125f;
    xTouchHigherPos = w - w * 0.125f;
    yTouchLowerPos = h / 10.0f;
    yTouchHigherPos = h - h / 10.0f;
}

void TrainSelectionCamera::Update() {
    if (!_Target) _Target = _StaticPos;
    const float dt = tl::Time::deltaTime();
    tl::Transform* t = transform();
    if (target) {
        const glm::vec3 to = target->transform().position() - t->position();
        // Closer than 0.001 units there is no usable direction to look along, so the turn is
        // skipped.
        if (glm::dot(to, to) > 1e-6f) {
            const glm::quat was = t->rotation();
            // LookAt serves only to find the goal rotation; the slerp from the old rotation sets
            // the one that is kept. At 0.02 seconds and a damping of 3 it covers 6% of the turn,
            // and the min stops a long frame at the goal.
            t->LookAt(target->transform().position());
            const glm::quat look = t->rotation();
            t->SetRotation(glm::slerp(was, look, std::min(1.0f, dt * rotationDamping)));
        }
    }
    if (_Target) t->SetPosition(glm::mix(t->position(), _Target->transform().position(), std::min(1.0f, dt * fHeightDamping)));

    // An unset swipeEnabled counts as no.
    if (!swipeEnabled || !swipeEnabled() || Input::touchCount() == 0) return;
    const tl::Touch touch = Input::GetTouch(0);
    if (touch.phase == tl::TouchPhase::Began && !_bIsTouch) {
        _bIsTouch = true;
        _startTouchPoint = touch.position;
        _currentTouchPoint = touch.position;
    } else if (_bIsTouch && (touch.phase == tl::TouchPhase::Moved || touch.phase == tl::TouchPhase::Stationary)) {
        _currentTouchPoint = touch.position;
        MoveAnchor();
    } else if (_bIsTouch && (touch.phase == tl::TouchPhase::Ended || touch.phase == tl::TouchPhase::Canceled)) {
        _bIsTouch = false;
        _currentTouchPoint = touch.position;
        MoveAnchor();
    }
}

void TrainSelectionCamera::MoveAnchor() {
    // Swipes that start at the screen's edges belong to the buttons there.
    if (_startTouchPoint.x < xTouchLowerPos || _startTouchPoint.x > xTouchHigherPos || _startTouchPoint.y < yTouchLowerPos ||
        _startTouchPoint.y > yTouchHigherPos || !_Target || _Target == _StaticPos)
        return;
    // Fifty pixels of swipe move the anchor by one unit, before the limits apply.
    _targetStartPos.x += (_currentTouchPoint.x - _startTouchPoint.x) / 50.0f;
    _targetStartPos.y -= (_currentTouchPoint.y - _startTouchPoint.y) / 50.0f;
    _targetStartPos.x = std::clamp(_targetStartPos.x, xLowerLimit, xHigherLimit);
    _targetStartPos.y = std::clamp(_targetStartPos.y, yLowerLimit, yHigherLimit);
    _Target->transform().SetLocalPosition(_targetStartPos);
    // The next call must add only the movement since this one; otherwise the whole swipe would be
    // added again at each Update.
    _startTouchPoint = _currentTouchPoint;
}

void TrainSelectionCamera::ChangeTrainCamera(tl::GameObject* anchor, tl::GameObject* trainEngineTarget) {
    // Without an anchor the camera returns to its resting place; `target` is kept, so it goes on
    // looking at the same engine.
    if (!anchor) {
        fHeightDamping = 2.0f;
        fRotationDamping = 1.0f;
        _Target = _StaticPos;
        return;
    }
    _Target = anchor;
    target = trainEngineTarget;
    // The limits are taken from where the anchor stands now: at x = 5 and y = 2, swipes can move
    // it from 3 to 7 across and from 0 to 5 in height.
    const glm::vec3 p = anchor->transform().localPosition();
    _targetStartPos = p;
    xLowerLimit = p.x - 2.0f;
    xHigherLimit = p.x + 2.0f;
    yLowerLimit = 0.0f;
    yHigherLimit = p.y + 3.0f;
}
