// Losing the level: the crash pop-up and its continue, and the level-failed pop-up with
// its counters.
#include <string>

#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "level/GamePlayManager.h"
#include "level/LevelData.h"
#include "level/SoundController.h"
#include "widgets/ButtonAnims.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "services/SliderMenuAdHandler.h"

namespace {

// Writes through only when the reference still yields an object and that object carries a Text;
// otherwise the call does nothing, so a level without one of these labels needs no check at the
// call site.
void SetText(const tl::Ref<tl::GameObject>& g, const std::string& text) {
    if (tl::GameObject* o = g.get()) {
        if (auto* t = o->GetComponent<tl::Text>()) t->text = text;
    }
}

}  // namespace

// Runs in up to two rounds. A first single-player crash is handed to OnLevelCrashed and returns
// with nothing paid; a later call finds levelCrashed set and goes on to pay the coins and schedule
// the level-failed pop-up.
void GamePlayManager::OnLevelFailed() {
    tl::Log::Line(" show fail ", GlobalVariables::mGameState);
    // Callers set the failed state first; anything else is a stray call.
    if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
    if (mb_isTimeUp) {
        if (tl::GameObject* timesUp = tl::GameObject::Find("TimesUpText")) {
            if (auto* text = timesUp->GetComponent<tl::Text>()) text->SetEnabled(true);
        }
    }
    // All three conditions must hold for the continue offer. With levelCrashed false but
    // mb_isTimeUp true, for example, the level is lost at once, since going on with no time left
    // would be pointless.
    if (!GlobalVariables::isMultiPlayerMode && !levelCrashed && !mb_isTimeUp) {
        // A first crash: the player may still watch a video and go on.
        OnLevelCrashed();
        return;
    }
    SetCameraBasedOnTag(10);
    if (SoundController* sound = SoundController::Instance()) sound->PlayLevelFailed();
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    // A lost level still pays for the stars reached so far.
    const LevelData* data = _scrLevelData.get();
    // Reset first because the ifs below cover only 1, 2 and 3 stars: with 0 stars, or without
    // level data, the payout is 0 rather than a figure left from an earlier attempt.
    coinsColledted = 0;
    if (data) {
        if (unlockedStars == 3) coinsColledted = data->mi_CoinReward3;
        if (unlockedStars == 2) coinsColledted = data->mi_CoinReward2;
        if (unlockedStars == 1) coinsColledted = data->mi_CoinReward1;
    }
    AddToCoinBalance(coinsColledted);
    // The pop-up comes half a second later, and EnableLevelFailedPopUp checks the state again
    // then, so it stays away if the state has changed in between.
    Invoke("EnableLevelFailedPopUp", 0.5f, [this] { EnableLevelFailedPopUp(); });
    mb_IsBreak = true;
}

void GamePlayManager::OnLevelCrashed() {
    StopTrainImediatly();
    if (ButtonAnims* popUp = _LevelCrashed.get()) {
        SetToVisibleLayer(popUp->gameObject());
        popUp->CallAllAnims();
    } else {
        tl::Log::Warning("OnLevelCrashed: the level has no crash pop-up (LevelCrashed)");
    }
    // Set even when there is no pop-up to show, because this flag is what sends the next
    // OnLevelFailed past the continue offer. The game state stays LevelFailed until
    // VWatchedContinue changes it.
    levelCrashed = true;
    tl::Log::Info("--OnLevelCrashed");
}

void GamePlayManager::EnableLevelFailedPopUp() {
    if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
    tl::Log::Info("EnableLevelFailedPopUp");
    // The three counters overlap: each runs for 1 s, with delays of 0, 0.5 and 1 s, so they end at
    // 1, 1.5 and 2 s.
    RequestToCounter(_LF_Coins.get(), 0.0f, static_cast<float>(InGameCoins), 1.0f, 0.0f, "OnUpdateInGame");
    RequestToCounter(_LF_Distance.get(), 0.0f, InGameDistance, 1.0f, 0.5f, "OnUpdateDistance");
    RequestToCounter(_LF_TotalCoins.get(), 0.0f, static_cast<float>(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins)), 1.0f,
                     1.0f, "OnUpdateTotalCoin");
    InPlayArea = false;
    if (ButtonAnims* popUp = _LevelFailed.get()) SetToVisibleLayer(popUp->gameObject());
    SetToInVisibleLayer(_GamePlayUI.get());
    SetToInVisibleLayer(_CatchTrainUI.get());
    SetToInVisibleLayer(_HUDUI.get());
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    _ExitState = eGAME_STATE::LevelFailed;
    if (ButtonAnims* popUp = _LevelFailed.get()) popUp->CallAllAnims();
    if (SliderMenuAdHandler* panel = SliderMenuAdHandler::Instance()) panel->ShowMenuAdIcon();
}

// Turns the operation name into a member function pointer. The match is exact and case-sensitive,
// and an unknown name logs a warning and starts no tween. The object argument is ignored: each
// update method picks its own label.
void GamePlayManager::RequestToCounter(tl::GameObject* /*textObject*/, float from, float to, float time, float delay,
                                       const std::string& OnUpdateProcess) {
    void (GamePlayManager::*update)(float) = nullptr;
    if (OnUpdateProcess == "OnUpdateInGame") update = &GamePlayManager::OnUpdateInGame;
    if (OnUpdateProcess == "OnUpdateDistance") update = &GamePlayManager::OnUpdateDistance;
    if (OnUpdateProcess == "OnUpdateTotalCoin") update = &GamePlayManager::OnUpdateTotalCoin;
    if (!update) {
        tl::Log::Warning("RequestToCounter: no operation named " + OnUpdateProcess);
        return;
    }
    // The lambda copies the pointer because the local variable is gone by the time the tween first
    // calls it.
    tl::Tween::Value(gameObject(), from, to, time)
        .setDelay(delay)
        .setEase(tl::Ease::Linear)
        .setOnUpdate([this, update](float value) { (this->*update)(value); });
}

// The counters show their final values from the first step.
void GamePlayManager::OnUpdateInGame(float /*value*/) { SetText(_LF_Coins, std::to_string(coinsColledted)); }

void GamePlayManager::OnUpdateDistance(float /*value*/) { SetText(_LF_Distance, std::to_string(mi_XPPoint) + "Km"); }

void GamePlayManager::OnUpdateTotalCoin(float /*value*/) {}

// Puts the state back to GamePlay, which OnLevelFailed and EnableLevelFailedPopUp both refuse.
// Nothing in this body clears levelCrashed.
void GamePlayManager::VWatchedContinue() {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    StopTrainImediatly();
    TakeReverseDirection();
}
