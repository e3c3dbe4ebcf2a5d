#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class Animator;
}

// The animation flags of a figure (station passengers, pedestrians). The flags say which
// clip the figure plays; setting _changeState applies them to the figure's animation
// controller on its next frame. A saved copy of every flag lets a figure return to the pose
// the scene gave it.
class CharacterAnimSelector : public tl::Component {
public:
    // Scene settings: the figure keeps the pose the scene gave it when it is activated.
    bool isCharacterMoveOnStation = false;
    bool isCharaterAnimationEnable = false;

    bool run = false;
    bool walk = false;
    bool dead = false;
    bool idle = false;
    bool dancing = false;
    bool sitting = false;
    bool crouch = false;
    bool climbingRope = false;
    bool shoot = false;
    bool walkWithGun = false;
    bool psycoRun = false;
    bool slowRun = false;
    bool sitOnRoad = false;
    bool yelling = false;
    bool talkingOnPhone = false;
    bool girlTalking = false;
    bool tellingSecret = false;
    bool hanging = false;
    bool NormalWalk = false;

    // The saved copy, flag for flag.
    bool trun = false;
    bool twalk = false;
    bool tdead = false;
    bool tidle = false;
    bool tdancing = false;
    bool tsitting = false;
    bool tcrouch = false;
    bool tclimbingRope = false;
    bool tshoot = false;
    bool twalkWithGun = false;
    bool tpsycoRun = false;
    bool tslowRun = false;
    bool tsitOnRoad = false;
    bool tyelling = false;
    bool ttalkingOnPhone = false;
    bool tgirlTalking = false;
    bool ttellingSecret = false;
    bool thanging = false;
    bool tNormalWalk = false;

    // Apply the flags on the next frame.
    bool _changeState = false;

    // The figure's animation controller, looked up at the first tick.
    tl::Ref<tl::Animator> _animator;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Sets the controller's parameters from the flags.
    void ChangeState();
    // Every flag false.
    void SetAllStateFalse();
    // Flags from the saved copy.
    void SetAllStateInitialCondition();
    // The saved copy from the flags.
    void SetAllStateFinalCondition();

    // Walking, applied on the next frame.
    void SetWalking();
    // The flags and their saved copy from another figure.
    void CopyFlagsFrom(const CharacterAnimSelector& other);

    static constexpr int kFlagCount = 19;
};
