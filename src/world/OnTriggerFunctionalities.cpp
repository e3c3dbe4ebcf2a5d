/*
 * Lowers and raises the arms of a crossing by tween, with blinking lamps and a bell. OnTriggered
 * closes an armed gate and disarms it, OnTrainCleared opens it, and the two reset methods arm it
 * again. SetArms keeps angle_ in step with the arms, so a new move starts from where they are.
 * Start must record the built rotations before an arm is turned.
 */
#include "world/OnTriggerFunctionalities.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace {

// 310 - 360 = -50, the same direction as 310 but only 50 degrees from level, so a tween to 0 takes
// the short way.
constexpr float kRaisedSigned = OnTriggerFunctionalities::kRaisedAngle - 360.0f;

}  // namespace

void OnTriggerFunctionalities::Start() {
    // The arms are built raised; each keeps the way it points across the road, and only its
    // tilt changes from here on.
    for (std::size_t k = 0; k < _ArrayOfGameObjects.size(); ++k) {
        if (const tl::GameObject* g = _ArrayOfGameObjects[k].get()) built_[k] = g->transform().localRotation();
    }
    // Whatever the scene left lit stays dark until the gate closes.
    SetWarning(false);
}

// Half way down, angle_ is -25 and the share is 1 - (-25 / -50) = 0.5.
float OnTriggerFunctionalities::closedShare() const { return std::clamp(1.0f - angle_ / kRaisedSigned, 0.0f, 1.0f); }

void OnTriggerFunctionalities::SetArms(float angle) {
    angle_ = angle;
    // The turn is counted from the built, raised pose: 0 degrees at -50, and 50 degrees about the
    // arm's own x axis at level.
    const float turn = glm::radians(angle - kRaisedSigned);
    for (std::size_t k = 0; k < _ArrayOfGameObjects.size(); ++k) {
        if (tl::GameObject* g = _ArrayOfGameObjects[k].get())
            g->transform().SetLocalRotation(built_[k] * glm::angleAxis(turn, glm::vec3(1.0f, 0.0f, 0.0f)));
    }
}

void OnTriggerFunctionalities::StopMoving() {
    if (move_) move_.cancel();
    move_ = {};
}

void OnTriggerFunctionalities::SetWarning(bool on) {
    warning_ = on;
    blinkClock_ = 0.0f;
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        if (tl::GameObject* lamp = lamps[i].get()) lamp->SetActive(on && i % 2 == 0);
    }
    if (tl::AudioSource* b = bell.get()) {
        if (on && !b->isPlaying()) {
            b->loop = true;
            b->Play();
        } else if (!on) {
            b->Stop();
        }
    }
}

void OnTriggerFunctionalities::Update() {
    if (!warning_) return;
    blinkClock_ += tl::Time::deltaTime();
    // At 0.7 seconds, 0.7 / 0.5 floors to 1, which is odd, so the odd lamps are lit.
    const bool firstLit = static_cast<long>(std::floor(blinkClock_ / kBlinkSeconds)) % 2 == 0;
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        if (tl::GameObject* lamp = lamps[i].get()) {
            const bool lit = (i % 2 == 0) == firstLit;
            if (lamp->activeSelf() != lit) lamp->SetActive(lit);
        }
    }
    if (tl::AudioSource* b = bell.get()) {
        // The bell fades with the camera's distance from the crossing.
        float share = 1.0f;
        if (const tl::Camera* camera = tl::Camera::main())
            share = 1.0f - glm::length(camera->transform()->position() - transform()->position()) / kBellReach;
        b->volume = std::clamp(share, 0.0f, 1.0f);
    }
}

void OnTriggerFunctionalities::OnTriggered() {
    if (mTriggerState != eTRIGGER_STATE::HornGateClose) return;
    // Disarmed at once, so another call does nothing until a reset method arms the gate.
    mTriggerState = eTRIGGER_STATE::None;
    StopMoving();
    SetWarning(true);
    move_ = tl::Tween::Value(gameObject(), angle_, kLoweredAngle, kCloseSeconds)
                .setEase(tl::Ease::Linear)
                .setOnUpdate([this](float a) { SetArms(a); });
}

void OnTriggerFunctionalities::OnTrainCleared() {
    // Only a gate that is down (or going down) opens again.
    if (!warning_) return;
    StopMoving();
    // The warning ends in the tween's start callback rather than here, so warning() stays true
    // until that runs and waiting vehicles hold on.
    move_ = tl::Tween::Value(gameObject(), angle_, kRaisedSigned, kOpenSeconds)
                .setDelay(kOpenDelay)
                .setEase(tl::Ease::Linear)
                .setOnStart([this] { SetWarning(false); })
                .setOnUpdate([this](float a) { SetArms(a); });
}

void OnTriggerFunctionalities::OnHornReset() {
    mTriggerState = eTRIGGER_STATE::HornGateClose;
    // A move still running would overwrite the raised angle on its next update.
    StopMoving();
    SetArms(kRaisedSigned);
    SetWarning(false);
}

void OnTriggerFunctionalities::OnHornResetTrigger() { mTriggerState = eTRIGGER_STATE::HornGateClose; }
