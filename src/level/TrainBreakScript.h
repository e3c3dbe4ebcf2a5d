#pragma once

#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// Behind two buttons of the driving screen: the brake button and the direction (forward /
// reverse) button. It sets the player's brake and throttle that the motion model reads,
// flips the travel direction, and moves the tutorial on when the player brakes at its
// request. The same component carries the race opponent's brake.
//
// Both buttons share one instance slot, and the level controller and the opponent logic
// expect it to hold the brake button: a brake button registers itself when it wakes, and
// the lookup prefers a brake button over a direction button.
class TrainBreakScript : public tl::Component {
public:
    // False: the brake button. True: the direction button.
    bool isReverse = false;
    // Direction button faces: element 0 while running backwards, element 1 while forward.
    std::array<std::string, 2> ReverseButtons;
    // Shown while the train runs backwards.
    tl::Ref<tl::GameObject> reverseIndication;
    // While set, releasing a button leaves the brake on.
    static inline bool waitForbreak = false;

    // The brake button of the level (or, without one, the first of these buttons).
    static TrainBreakScript* Instance();
    static void SetInstance(TrainBreakScript* instance) { _instance = instance; }

    void Awake() override;
    void Start() override;
    void OnPointerDown(const tl::PointerEventData& event) override;
    void OnPointerUp(const tl::PointerEventData& event) override;

    // The player's brake, or the direction switch.
    void UseBreak();
    void PostBreak();
    // Releases the brake held for a moment after switching back to forward.
    void pickup();
    // The race opponent's brake.
    void UseAIBreak();
    void PostAIBreak();

    // How long the brake holds after switching back to forward.
    static constexpr float kForwardHoldSeconds = 0.5f;

private:
    static inline tl::Ref<TrainBreakScript> _instance;
    // Throttle slider to 0, brake flag on, brake sound.
    static void ApplyPlayerBrake();
    void ShowFace(int face);
};
