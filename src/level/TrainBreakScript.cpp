/*
 * Turns presses of the two buttons and two level signals into brake flags, a throttle position and
 * a travel direction, kept in GamePlayManager's controls and in LevelEnabler. A press runs
 * UseBreak and a release runs PostBreak; isReverse decides whether the press brakes or switches
 * direction. The signals call the same brake methods, but only on the object Instance() returns.
 * The static waitForbreak is shared by all instances: while it is set, a release leaves the brake
 * flags alone until pickup clears it.
 */
#include "level/TrainBreakScript.h"

#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
#include "level/SoundController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

TrainBreakScript* TrainBreakScript::Instance() {
    if (!_instance) {
        TrainBreakScript* first = nullptr;
        // The first brake button ends the search; a direction button is remembered only as a
        // fallback. With neither, the slot stays null and the next call searches again.
        for (TrainBreakScript* b : tl::FindObjectsOfType<TrainBreakScript>()) {
            if (!b->isReverse) {
                first = b;
                break;
            }
            if (!first) first = b;
        }
        _instance = first;
    }
    return _instance.get();
}

void TrainBreakScript::Awake() {
    if (!isReverse) _instance = this;
    // The controls' immediate stop goes through the brake button.
    DrivingControls::BrakeForImmediateStop.Connect(this, [this] {
        // Both buttons connect in Awake, so without this test one signal would be handled once by
        // each of them.
        if (Instance() != this) return;
        // Press and release follow each other at once: the throttle stays at 0 and f_DiffInSpeed
        // keeps its new value, while the brake flag is cleared again unless a hold is running.
        UseBreak();
        PostBreak();
    });
    // The race opponent's brake, from the zones its train meets.
    LevelEvents::OpponentBrake.Connect(this, [this](bool on) {
        if (Instance() != this) return;
        if (on) UseAIBreak();
        else PostAIBreak();
    });
}

void TrainBreakScript::Start() {
    // These two values are static and outlast a level, so a hold or a backward direction left from
    // the previous one has to be reset here.
    waitForbreak = false;
    LevelEnabler::TrainDirection = 1;
    if (isReverse) ShowFace(1);
}

void TrainBreakScript::OnPointerDown(const tl::PointerEventData&) { UseBreak(); }

void TrainBreakScript::OnPointerUp(const tl::PointerEventData&) { PostBreak(); }

// The index is not checked: face must be 0 or 1. An empty sprite name keeps the picture already
// shown.
void TrainBreakScript::ShowFace(int face) {
    const std::string& sprite = ReverseButtons[static_cast<std::size_t>(face)];
    if (sprite.empty()) return;
    if (auto* image = GetComponent<tl::Image>()) image->sprite = sprite;
}

void TrainBreakScript::ApplyPlayerBrake() {
    if (GamePlayManager* gpm = GamePlayManager::Instance()) {
        if (tl::Slider* throttle = gpm->controls._gAccelSlider.get()) throttle->SetValue(0.0f);
        gpm->controls.mb_IsBreak = true;
    }
    if (SoundController* sound = SoundController::Instance()) sound->PlayBreakSound();
}

void TrainBreakScript::UseBreak() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || GlobalVariables::mGameState != eGAME_STATE::GamePlay || gpm->controls.levelCrashed) return;

    // The brake button sets f_DiffInSpeed to 0 at the tutorial's brake step and to -1 in free
    // driving; otherwise both cases brake alike.
    if (!isReverse) {
        if (gpm->tutorial.IsInstructionAvlaiable) {
            // The tutorial moves on only at its brake step; at any other step the button is dead.
            if (GlobalVariables::mInsState != e_INSTRUCTION_STATE::Break) return;
            gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
            gpm->controls.f_DiffInSpeed = 0.0f;
            ApplyPlayerBrake();
        } else {
            gpm->controls.f_DiffInSpeed = -1.0f;
            ApplyPlayerBrake();
        }
        return;
    }

    const GameTimerHandler* timer = GameTimerHandler::Instance();
    // The direction switches only while the level timer is running; before that a press changes
    // nothing.
    if (!timer || !timer->isTimmerUpdate) {
        tl::Log::Info("reverse dont work");
        return;
    }
    LevelEnabler::ReverseDone = false;
    // Flipping the sign works because Start sets 1: the first press gives -1, the second gives 1
    // again.
    LevelEnabler::TrainDirection = -LevelEnabler::TrainDirection;
    if (LevelEnabler::TrainDirection == -1) {
        // No hold is set on this side, so lifting the finger releases the brake, unless the hold
        // of an earlier switch is still running.
        ApplyPlayerBrake();
        ShowFace(0);
        if (reverseIndication) reverseIndication->SetActive(true);
    } else {
        // Back to forward: the train brakes for a moment whatever the finger does.
        if (reverseIndication) reverseIndication->SetActive(false);
        // Set before the finger can lift, or PostBreak would drop the brake at once. A tap
        // released after 0.1 s still brakes until pickup runs at 0.5 s; a longer press also loses
        // the brake at 0.5 s.
        waitForbreak = true;
        gpm->controls.mb_IsBreak = true;
        if (tl::Slider* throttle = gpm->controls._gAccelSlider.get()) throttle->SetValue(0.0f);
        ShowFace(1);
        Invoke("pickup", kForwardHoldSeconds, [this] { pickup(); });
    }
    tl::Log::Line("train direction : ", LevelEnabler::TrainDirection);
}

void TrainBreakScript::PostBreak() {
    // No state test: letting go always silences the brake.
    if (!waitForbreak) {
        if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->controls.mb_IsBreak = false;
    }
    if (SoundController* sound = SoundController::Instance()) sound->StopBreakSound();
}

void TrainBreakScript::pickup() {
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->controls.mb_IsBreak = false;
    waitForbreak = false;
}

void TrainBreakScript::UseAIBreak() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    // isReverse matters when Instance() fell back to a direction button: the opponent's brake is
    // then ignored.
    if (!gpm || GlobalVariables::mGameState != eGAME_STATE::GamePlay || isReverse) return;
    // On level 3 the instruction is switched off first, so the opponent brakes at whatever step
    // the tutorial stands, and later player presses take the free driving case too.
    if (GlobalVariables::iCurrentLevel == 3) gpm->tutorial.IsInstructionAvlaiable = false;
    auto applyOpponentBrake = [gpm] {
        gpm->controls.f_DiffInSpeed_AI = 0.0f;
        gpm->controls.mb_IsAIBreak = true;
        if (SoundController* sound = SoundController::Instance()) sound->PlayBreakSound();
    };
    // While an instruction is up, the opponent brakes only at the Break step, and doing so moves
    // the tutorial on to Horn just as the player's brake does.
    if (gpm->tutorial.IsInstructionAvlaiable) {
        if (GlobalVariables::mInsState == e_INSTRUCTION_STATE::Break) {
            gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
            applyOpponentBrake();
        }
    } else {
        applyOpponentBrake();
    }
    tl::Log::Line("--UseAIBreak::", gpm->controls.mb_IsAIBreak);
}

void TrainBreakScript::PostAIBreak() {
    if (!waitForbreak) {
        if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->controls.mb_IsAIBreak = false;
    }
    if (SoundController* sound = SoundController::Instance()) sound->StopBreakSound();
    tl::Log::Info("--PostAIBreak..");
}
