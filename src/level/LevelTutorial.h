#pragma once

#include "core/GameEnumerations.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

class ButtonAnims;
class LevelPause;
namespace tl {
class Component;
}

// The tutorial as the level controller keeps it: the step in GlobalVariables::mInsState, which
// the hint panel draws, the zone hints that stop the game until answered, and the end of the
// guided start.
class LevelTutorial {
public:
    LevelTutorial(tl::Component& host, LevelPause& pause) : host_(host), pause_(pause) {}

    // The tutorial runs in this level.
    bool isTutorialMode = false;
    // A tutorial step is active.
    bool IsInstructionAvlaiable = false;
    // The tutorial-complete pop-up shows; every level button is ignored meanwhile.
    bool isTutorialCompletePopUpShow = false;
    // The tutorial-complete pop-up's object (set when the level scene is built) and its
    // animations.
    tl::Ref<tl::GameObject> NewTutorialUI;
    tl::Ref<ButtonAnims> _TutorialComplete;
    // The tutorial canvas.
    tl::Ref<tl::GameObject> TutorialUI;

    void ChangeInstructionState(e_INSTRUCTION_STATE mState);
    // A tutorial zone's hint: it shows at once and stops the game a moment later.
    void SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE insState);
    void OnInstructionOkButtonClick(e_INSTRUCTION_STATE mNextState);
    // The tutorial-complete pop-up was answered: the clock runs and the player drives on.
    void ContinueLevelAfterTutorial();
    // The guided start begins (the first level, never finished before).
    void StartGuidedStart();
    // A junction offers a switch. A player in the career who has never been shown the switch
    // slider gets its hint now, pointing the way the junction offers, unless another hint is up.
    void OnSwitchOffered(eDIRECTION_TO_CHANGE direction);
    // A zone hint is answered: the game runs again and the panel goes.
    void CloseZoneHint();

private:
    tl::Component& host_;
    LevelPause& pause_;
};
