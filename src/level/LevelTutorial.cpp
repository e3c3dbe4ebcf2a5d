/*
 * Moves the tutorial from step to step and keeps the hint panel, the game clock and the game state
 * in line with it. Each step change goes through ChangeInstructionState, which the other methods
 * call with the step they want. A zone hint shows first and holds the game through a delayed call
 * to the pause part; CloseZoneHint undoes both. Stored preferences remember that the switch hint
 * was shown and the tutorial finished.
 */
#include "level/LevelTutorial.h"

#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "level/GameTimerHandler.h"
#include "level/InstructionHandler.h"
#include "level/LevelPause.h"
#include "platform/scene/Component.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "widgets/ButtonAnims.h"

void LevelTutorial::ChangeInstructionState(e_INSTRUCTION_STATE mState) {
    // Stored before the panel is called, because that call passes no step along.
    GlobalVariables::mInsState = mState;
    if (InstructionHandler* panel = InstructionHandler::Instance.get()) panel->ChangeInstructionState();
    IsInstructionAvlaiable = mState != e_INSTRUCTION_STATE::NoInstruction;
}

void LevelTutorial::SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE insState) {
    if (insState == e_INSTRUCTION_STATE::ChangeDirection_Left || insState == e_INSTRUCTION_STATE::ChangeDirection_Right) {
        // The side goes into the sub-state and both sides share one main step:
        // ChangeDirection_Left becomes ChangeDirection with sub-state ChangeDirection_Left.
        // Storing the preference here, whoever asked for the hint, keeps OnSwitchOffered from
        // offering it again.
        GlobalVariables::mInsSubState = insState;
        insState = e_INSTRUCTION_STATE::ChangeDirection;
        tl::PlayerPrefs::SetInt(PreferenceKeys::SwitchHintShown, 1);
    }
    // The hint shows at once; a moment later the game stops until the player answers it.
    pause_._ExitState = eGAME_STATE::Instruction;
    ChangeInstructionState(insState);
    // Scheduled by name so that CloseZoneHint can cancel it within the 0.2 seconds.
    host_.Invoke("SetDelayOnPause", 0.2f, [this] { pause_.SetDelayOnPause(); });
}

void LevelTutorial::OnInstructionOkButtonClick(e_INSTRUCTION_STATE mNextState) {
    ChangeInstructionState(mNextState);
    // Time is restored only when no step follows; between two steps the time scale stays as it
    // was.
    if (mNextState == e_INSTRUCTION_STATE::NoInstruction) tl::Time::SetTimeScale(1.0f);
}

void LevelTutorial::ContinueLevelAfterTutorial() {
    ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    isTutorialMode = false;
    IsInstructionAvlaiable = false;
    tl::PlayerPrefs::SetInt(PreferenceKeys::TutorialDone, 1);
    isTutorialCompletePopUpShow = false;
}

void LevelTutorial::StartGuidedStart() {
    ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
    IsInstructionAvlaiable = true;
    isTutorialMode = true;
    if (NewTutorialUI) _TutorialComplete = NewTutorialUI->GetComponent<ButtonAnims>();
}

void LevelTutorial::OnSwitchOffered(eDIRECTION_TO_CHANGE direction) {
    if (direction == eDIRECTION_TO_CHANGE::None || tl::PlayerPrefs::GetInt(PreferenceKeys::SwitchHintShown) == 1) return;
    // Taught in the career, as the guided start is: not in the race or on the endless line,
    // and not over another hint or the tutorial's last pop-up.
    if (!GlobalVariables::isSinglePlayerMode || GlobalVariables::isMultiPlayerMode || GlobalVariables::isEndlessMode) return;
    if (IsInstructionAvlaiable || isTutorialCompletePopUpShow) return;
    if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
    // None has already returned above, so whatever is not Left here is Right.
    SetInstructionVisibleOnTrigger(direction == eDIRECTION_TO_CHANGE::Left ? e_INSTRUCTION_STATE::ChangeDirection_Left
                                                                          : e_INSTRUCTION_STATE::ChangeDirection_Right);
}

void LevelTutorial::CloseZoneHint() {
    // A hint answered before its hold took effect must not stop the game afterwards.
    host_.CancelInvoke("SetDelayOnPause");
    tl::Time::SetTimeScale(1.0f);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
}
