#pragma once

#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/tween/TweenHandle.h"

namespace tl {
class AudioSource;
}

// A road crossing's gates, on the zone before the crossing that closes them. The train
// entering the zone lowers both arms from raised (x angle 310) to level (0) in one second at
// an even speed; the gate then disarms, so it closes only once. While the arms are down or on
// their way, the lamps on the posts blink in turn and the bell rings. Once the whole train is
// over the road (CrossingClearZone), the arms rise again and the lamps and bell stop.
class OnTriggerFunctionalities : public tl::Component {
public:
    // The gate is armed while this is HornGateClose.
    eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::HornGateClose;
    // The two gate arms.
    std::array<tl::Ref<tl::GameObject>, 2> _ArrayOfGameObjects;
    // The warning lamps; each pair blinks in turn with the other.
    std::vector<tl::Ref<tl::GameObject>> lamps;
    // The bell, looping while the lamps blink.
    tl::Ref<tl::AudioSource> bell;

    static constexpr float kRaisedAngle = 310.0f;
    static constexpr float kLoweredAngle = 0.0f;
    static constexpr float kCloseSeconds = 1.0f;
    // The arms take a little longer to rise, after the road has been clear for a moment.
    static constexpr float kOpenSeconds = 2.0f;
    static constexpr float kOpenDelay = 1.5f;
    // Each lamp is lit for this long, then its partner.
    static constexpr float kBlinkSeconds = 0.5f;
    // The bell is heard within this distance of the camera.
    static constexpr float kBellReach = 250.0f;

    void Start() override;
    void Update() override;

    // The train entered the zone: close the gate, once.
    void OnTriggered();
    // The piece of line is used again: armed, arms raised at once, lamps and bell off.
    void OnHornReset();
    // Armed again, arms left where they are.
    void OnHornResetTrigger();
    // The last of the train has left the road: raise the arms after a moment.
    void OnTrainCleared();

    // How far down the arms are, 0 (raised) to 1 (level); read from arm 0.
    float closedShare() const;
    // The lamps blink and the bell rings.
    bool warning() const { return warning_; }
    // The arms' x angle now, -50 (raised, 310) to 0 (level).
    float armAngle() const { return angle_; }

private:
    void SetArms(float angle);
    void SetWarning(bool on);
    void StopMoving();

    // The arms' x angle as a signed number of degrees: raised is -50, level 0.
    float angle_ = kRaisedAngle - 360.0f;
    bool warning_ = false;
    float blinkClock_ = 0.0f;
    // Each arm's rotation as built, raised.
    std::array<glm::quat, 2> built_{glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    tl::TweenHandle move_;
};
