#include "level/LevelFailure.h"

#include <string>

#include "core/GlobalVariables.h"
#include "level/DrivingControls.h"
#include "level/LevelCameras.h"
#include "level/LevelPause.h"
#include "level/LevelScoring.h"
#include "level/LevelScreen.h"
#include "level/SoundController.h"
#include "localization/LanguageHandler.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "core/PreferenceKeys.h"
#include "services/PluginManager.h"
#include "services/SliderMenuAdHandler.h"
#include "widgets/ButtonAnims.h"

void LevelFailure::OnLevelFailed() {
    tl::Log::Line(" show fail ", GlobalVariables::mGameState);
    // Callers set the failed state first; anything else is a stray call.
    if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
    if (mb_isTimeUp) {
        if (tl::GameObject* timesUp = tl::GameObject::Find("TimesUpText")) {
            if (auto* text = timesUp->GetComponent<tl::Text>()) text->SetEnabled(true);
        }
    }
    if (!GlobalVariables::isMultiPlayerMode && !controls_.levelCrashed && !mb_isTimeUp) {
        // A first crash: the player may still watch a video and go on.
        OnLevelCrashed();
        return;
    }
    cameras_.SetCameraBasedOnTag(10);
    if (SoundController* sound = SoundController::Instance()) sound->PlayLevelFailed();
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    // A lost level still pays for the stars reached so far.
    LevelScoring::coinsColledted = scoring_.CoinsForStars(scoring_.unlockedStars);
    LevelScoring::AddToCoinBalance(LevelScoring::coinsColledted);
    host_.Invoke("EnableLevelFailedPopUp", 0.5f, [this] { EnableLevelFailedPopUp(); });
    controls_.mb_IsBreak = true;
}

void LevelFailure::OnLevelCrashed() {
    controls_.StopTrainImediatly();
    if (ButtonAnims* popUp = screen_._LevelCrashed.get()) {
        // The pop-up asks what next; the driving controls wait out of sight until it is answered.
        LevelScreen::SetToInVisibleLayer(screen_._GamePlayUI.get());
        LevelScreen::Show(screen_._LevelCrashed);
        popUp->CallAllAnims();
    } else {
        tl::Log::Warning("OnLevelCrashed: the level has no crash pop-up (LevelCrashed)");
    }
    controls_.levelCrashed = true;
    tl::Log::Info("--OnLevelCrashed");
    // The continue's video is asked for while the player reads the pop-up (nothing happens
    // when one is ready or on its way already).
    if (PluginManager* services = PluginManager::Instance()) services->RequestRewardedVideoAd();
}

void LevelFailure::EnableLevelFailedPopUp() {
    if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
    tl::Log::Info("EnableLevelFailedPopUp");
    RequestToCounter(screen_._LF_Coins.get(), 0.0f, static_cast<float>(InGameCoins), 1.0f, 0.0f, "OnUpdateInGame");
    RequestToCounter(screen_._LF_Distance.get(), 0.0f, InGameDistance, 1.0f, 0.5f, "OnUpdateDistance");
    RequestToCounter(screen_._LF_TotalCoins.get(), 0.0f, static_cast<float>(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins)),
                     1.0f, 1.0f, "OnUpdateTotalCoin");
    LevelScreen::InPlayArea = false;
    // A continue declined (or one that could not be watched): the crash pop-up gives way, or
    // it would cover the fail pop-up's buttons.
    if (screen_._LevelCrashed) LevelScreen::Hide(screen_._LevelCrashed);
    LevelScreen::Show(screen_._LevelFailed);
    LevelScreen::SetToInVisibleLayer(screen_._GamePlayUI.get());
    LevelScreen::SetToInVisibleLayer(screen_._CatchTrainUI.get());
    LevelScreen::SetToInVisibleLayer(screen_._HUDUI.get());
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    pause_._ExitState = eGAME_STATE::LevelFailed;
    LevelScreen::CallAllAnims(screen_._LevelFailed);
    if (SliderMenuAdHandler* panel = SliderMenuAdHandler::Instance()) panel->ShowMenuAdIcon();
}

void LevelFailure::RequestToCounter(tl::GameObject* /*textObject*/, float from, float to, float time, float delay,
                                    const std::string& OnUpdateProcess) {
    void (LevelFailure::*update)(float) = nullptr;
    if (OnUpdateProcess == "OnUpdateInGame") update = &LevelFailure::OnUpdateInGame;
    if (OnUpdateProcess == "OnUpdateDistance") update = &LevelFailure::OnUpdateDistance;
    if (OnUpdateProcess == "OnUpdateTotalCoin") update = &LevelFailure::OnUpdateTotalCoin;
    if (!update) {
        tl::Log::Warning("RequestToCounter: no operation named " + OnUpdateProcess);
        return;
    }
    tl::Tween::Value(host_.gameObject(), from, to, time)
        .setDelay(delay)
        .setEase(tl::Ease::Linear)
        .setOnUpdate([this, update](float value) { (this->*update)(value); });
}

// The counters show their final values from the first step.
void LevelFailure::OnUpdateInGame(float /*value*/) {
    LevelScreen::SetText(screen_._LF_Coins, std::to_string(LevelScoring::coinsColledted));
}

void LevelFailure::OnUpdateDistance(float /*value*/) {
    LevelScreen::SetText(screen_._LF_Distance, LanguageHandler::Format("{0} XP", {std::to_string(scoring_.mi_XPPoint)}));
}

// The player's whole balance, with what this run paid already in it.
void LevelFailure::OnUpdateTotalCoin(float /*value*/) {
    LevelScreen::SetText(screen_._LF_TotalCoins, std::to_string(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins)));
}

void LevelFailure::VWatchedContinue() {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    controls_.StopTrainImediatly();
    controls_.TakeReverseDirection();
}

void LevelFailure::OnSignalBrokeMP() {
    screen_.SetWarningText(LanguageHandler::GetCurrentLanguageText("Signal broke."), tl::Color::red(), 0);
    host_.StartCoroutine(ieRequestToFailLevel());
}

tl::Routine LevelFailure::ieRequestToFailLevel() { co_await tl::WaitForSeconds{1.0f}; }
