#pragma once

#include <string>

#include "core/TravelDirection.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

class ButtonAnims;

// The level scene's button dispatcher and the travel-direction flags. The flags outlive the
// scene; each level's creation resets them, which is what starts every level going forward.
class LevelEnabler : public tl::Component {
public:
    // The level's instance.
    static inline tl::Ref<LevelEnabler> mee;
    // 1: the player's train runs forward; -1: backwards. The train and the zones along the
    // line read the same values, which sit below them in the game's layers.
    static inline int& TrainDirection = TravelDirection::TrainDirection;
    // Set once the speed read-out shows 0 while running backwards.
    static inline bool& ReverseDone = TravelDirection::ReverseDone;
    static inline bool SharedDone = false;

    // The driving-controls canvas and the pop-ups, found by name at the first tick.
    tl::Ref<tl::GameObject> _GamePlayUI;
    tl::Ref<ButtonAnims> _LevelComplete;
    tl::Ref<ButtonAnims> _LevelFailed;
    tl::Ref<ButtonAnims> _Pause;
    tl::Ref<ButtonAnims> _ExitPopUp;
    // Set when the scene is built.
    tl::Ref<ButtonAnims> _RatePopUp;
    tl::Ref<ButtonAnims> _SharePopUp;
    // Scene objects kept for the level's authoring; nothing reads them.
    tl::Ref<tl::GameObject> Ui_manager;
    tl::Ref<tl::GameObject> Click_manager;
    tl::Ref<tl::GameObject> Sound_manager;
    tl::Ref<tl::GameObject> Camera_manager;
    std::string LevelName;

    void Awake() override;
    void Start() override;

    // The level scene's buttons. It answers the tutorial-complete pop-up's "tutorialContinue"
    // and otherwise routes like the level controller's dispatcher, without its station,
    // lights, reverse, crash and reward rows.
    void OnButtonClick(const std::string& name);
    // Shares the level the way the share pop-up's button does.
    void AutoShare();
};
