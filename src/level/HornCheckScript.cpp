/*
 * Turns a press and release into a held flag: the press starts the horn sound, the release stops
 * it, and Update calls the level controller's controls on each frame in between.
 */
#include "level/HornCheckScript.h"

#include "level/GamePlayManager.h"
#include "level/SoundController.h"

void HornCheckScript::OnPointerDown(const tl::PointerEventData&) {
    isHornClick = true;
    if (SoundController* sound = SoundController::Instance()) sound->StartHorn();
}

void HornCheckScript::OnPointerUp(const tl::PointerEventData&) {
    // Always stops the horn, paused or not.
    isHornClick = false;
    if (SoundController* sound = SoundController::Instance()) sound->StopHorn();
}

void HornCheckScript::Update() {
    if (!isHornClick) return;
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->controls.OnHornClick();
}
