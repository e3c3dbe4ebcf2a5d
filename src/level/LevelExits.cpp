/*
 * Takes the player out of a level and moves between the pop-ups at its end. A click that leaves
 * shows its advertisement, then schedules the matching ...Clicked method on the host, which loads
 * the scene. The pop-up handlers swap one pop-up for another and set GlobalVariables::mGameState
 * to match, so animations and state have to change together. pause_._ExitState carries what was on
 * screen before, and both the exit pop-up and the failed-level advertisement read it back.
 */
#include "level/LevelExits.h"

#include "core/GlobalVariables.h"
#include "level/LevelFailure.h"
#include "level/LevelPause.h"
#include "level/LevelScreen.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "core/PreferenceKeys.h"
#include "services/ExternalInterfaceHandler.h"
#include "services/PluginManager.h"
#include "widgets/ButtonAnims.h"

namespace {

// Passes a command to the external interface; without a handler the command is dropped silently.
// Callers that show no advertisement leave adsState at None.
void ExternalCall(eBUTTON_CALL_STATE command, eADS_STATE adsState = eADS_STATE::None) {
    if (ExternalInterfaceHandler* handler = ExternalInterfaceHandler::Instance())
        handler->OnExternalCallFromGame(command, "", nullptr, eACHIEVEMENTS_STATE::None, adsState);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Leaving the level. Each first lets time run again: the delayed loads run in game time.

void LevelExits::OnRetryClick() {
    tl::Time::SetTimeScale(1.0f);
    ShowAdsOnLevelFailed();
    // The lambda holds this, so the object must still exist 0.8 seconds of game time later.
    host_.Invoke("RetryClicked", 0.8f, [this] { RetryClicked(); });
}

void LevelExits::OnHomeClick() {
    tl::Time::SetTimeScale(1.0f);
    ShowAdsOnLevelFailed();
    host_.Invoke("HomeClicked", 1.0f, [this] { HomeClicked(); });
}

void LevelExits::OnNextLevelClick() {
    ShowAdsOnLevelComplete();
    host_.Invoke("NextClicked", 1.0f, [this] { NextClicked(); });
}

// Reloads the running scene under its own name, leaving iCurrentLevel and sSceneToBeLoaded as they
// are.
void LevelExits::RetryClicked() { tl::SceneManager::LoadScene(tl::SceneManager::GetActiveScene().name); }

void LevelExits::HomeClicked() {
    // The destination goes into sSceneToBeLoaded before the load, because the scene loaded here is
    // GameUI and not the menu itself.
    GlobalVariables::sSceneToBeLoaded = "MenuScene";
    tl::SceneManager::LoadScene("GameUI");
}

void LevelExits::NextClicked() {
    GlobalVariables::iCurrentLevel = tl::PlayerPrefs::GetInt(PreferenceKeys::CurrentLevel);
    // Past the last level the count starts over: with iTotalLevels at 30, a stored 31 becomes 1
    // while 30 stays. Only the global wraps; the stored preference keeps its number.
    if (GlobalVariables::iCurrentLevel > GlobalVariables::iTotalLevels) GlobalVariables::iCurrentLevel = 1;
    GlobalVariables::sSceneToBeLoaded = "TrainSelectionPage";
    tl::SceneManager::LoadScene("LoadingPage");
}

// ---------------------------------------------------------------------------------------
// The exit pop-up

void LevelExits::CloseExit() {
    // Resumes driving whatever _ExitState holds; OnPlayOnClick is the way back to a result pop-up.
    LevelScreen::ReverseAll(screen_._ExitPopUp);
    LevelScreen::InPlayArea = false;
    tl::Time::SetTimeScale(1.0f);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
}

void LevelExits::ShowFailRef() {
    // The fail pop-up arrives through a delayed Invoke in game time, so a stopped clock would hold
    // it back.
    tl::Time::SetTimeScale(1.0f);
    LevelScreen::ReverseAll(screen_._ExitPopUp);
    // Must come before OnLevelFailed, which returns at once in any other state. That call may
    // still end in the crash pop-up if this is a first crash.
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    failure_.OnLevelFailed();
}

void LevelExits::OnExitClick() { ExternalCall(eBUTTON_CALL_STATE::Exit); }

void LevelExits::OnPlayOnClick() {
    LevelScreen::ReverseAll(screen_._ExitPopUp);
    // Brings back the result pop-up named by _ExitState. With another value, such as Pause, the
    // exit pop-up just closes and mGameState keeps its value.
    if (pause_._ExitState == eGAME_STATE::LevelFailed) {
        LevelScreen::CallAllAnims(screen_._LevelFailed);
        LevelScreen::Show(screen_._LevelFailed);
        GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    } else if (pause_._ExitState == eGAME_STATE::LevelComplete) {
        LevelScreen::CallAllAnims(screen_._LevelComplete);
        LevelScreen::Show(screen_._LevelComplete);
        GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
    }
}

// ---------------------------------------------------------------------------------------
// Share and rate pop-ups

void LevelExits::OnSharePopUp() {
    LevelScreen::CallAllAnims(screen_._SharePopUp);
    LevelScreen::Show(screen_._SharePopUp);
    LevelScreen::ReverseAll(screen_._LevelComplete);
    GlobalVariables::mGameState = eGAME_STATE::Share;
}

void LevelExits::OnShareButtonInPopUpClick() {
    ExternalCall(eBUTTON_CALL_STATE::ShareIt);
    // Closes straight after the request, without waiting to learn whether anything was shared.
    OnShareCancelClick();
}

void LevelExits::OnShareCancelClick() {
    LevelScreen::CallAllAnims(screen_._LevelComplete);
    LevelScreen::ReverseAll(screen_._SharePopUp);
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
}

void LevelExits::OnShowRatePopUp() {
    // Either answer, rated or declined, ends the invitations for good. OnLaterClick stores
    // neither, so the question can come again.
    if (tl::PlayerPrefs::GetInt(GlobalVariables::_sRatingString) == 1 ||
        tl::PlayerPrefs::GetInt(GlobalVariables::_sRatingCancel) == 1)
        return;
    LevelScreen::CallAllAnims(screen_._RatePopUp);
    LevelScreen::Show(screen_._RatePopUp);
    LevelScreen::ReverseAll(screen_._LevelComplete);
    GlobalVariables::mGameState = eGAME_STATE::Rate;
}

void LevelExits::CloseRatePopUp() {
    LevelScreen::CallAllAnims(screen_._LevelComplete);
    LevelScreen::ReverseAll(screen_._RatePopUp);
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
}

void LevelExits::OnRateClick() {
    // Stored before the plugin is looked up, so the answer counts even when there is no plugin to
    // call.
    tl::PlayerPrefs::SetInt(GlobalVariables::_sRatingString, 1);
    if (PluginManager* plugin = PluginManager::Instance()) plugin->RateUS();
    CloseRatePopUp();
}

void LevelExits::OnCancelRateClick() {
    tl::PlayerPrefs::SetInt(GlobalVariables::_sRatingCancel, 1);
    CloseRatePopUp();
}

void LevelExits::OnLaterClick() { CloseRatePopUp(); }

// ---------------------------------------------------------------------------------------
// Advertisements

void LevelExits::ShowAdsOnGameStart() { ExternalCall(eBUTTON_CALL_STATE::ShowFullScreenAds, eADS_STATE::GamePlay); }

void LevelExits::ShowAdsOnLevelComplete() {
    if (PluginManager* plugin = PluginManager::Instance()) plugin->ShowLevelCompletedInterstitialAd();
}

void LevelExits::ShowAdsOnLevelFailed() {
    if (PluginManager* plugin = PluginManager::Instance()) plugin->ShowLevelFailedInterstitialAd();
    // Runs with or without a plugin. After a failed level this keeps LevelFailed, after a pause it
    // keeps Pause, until the scheduled load replaces the scene.
    GlobalVariables::mGameState = pause_._ExitState;
}
