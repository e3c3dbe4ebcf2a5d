#include "level/GamePlayManager.h"

#include <string>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "level/CatchTrainHandler.h"
#include "level/GameTimerHandler.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "level/SoundController.h"
#include "widgets/ButtonAnims.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/ExternalInterfaceHandler.h"
#include "services/PluginManager.h"
#include "services/SliderMenuAdHandler.h"
#include "train/PointerHandler.h"
#include "train/TrainMovementScript.h"

namespace {

// Lookups of the level's named objects. A missing one is logged once here and left empty;
// every use tests for it.
tl::GameObject* Named(const char* name, bool optional = false) {
    tl::GameObject* g = tl::GameObject::Find(name);
    if (!g && !optional) tl::Log::Warning(std::string("GamePlayManager: no object named ") + name);
    return g;
}

template <class T>
T* NamedComponent(const char* name, bool optional = false) {
    tl::GameObject* g = Named(name, optional);
    if (!g) return nullptr;
    T* c = g->GetComponent<T>();
    if (!c && !optional) tl::Log::Warning(std::string("GamePlayManager: ") + name + " is not the kind of object expected");
    return c;
}

void SetText(const tl::Ref<tl::GameObject>& g, const std::string& text) {
    if (!g) return;
    if (auto* t = g->GetComponent<tl::Text>()) t->text = text;
}

void CallAllAnims(const tl::Ref<ButtonAnims>& popUp) {
    if (ButtonAnims* p = popUp.get()) p->CallAllAnims();
}

void ReverseAll(const tl::Ref<ButtonAnims>& popUp) {
    if (ButtonAnims* p = popUp.get()) p->ReverseAll();
}

tl::GameObject* NodeOf(const tl::Ref<ButtonAnims>& popUp) { return popUp ? popUp->gameObject() : nullptr; }

void ReAimCamera() {
    if (CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance())
        camera->SetTargetForCameraToFollow();
}

void ExternalCall(eBUTTON_CALL_STATE command, eADS_STATE adsState = eADS_STATE::None) {
    if (ExternalInterfaceHandler* handler = ExternalInterfaceHandler::Instance())
        handler->OnExternalCallFromGame(command, "", nullptr, eACHIEVEMENTS_STATE::None, adsState);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// First tick and every frame

void GamePlayManager::Start() {
    SnowEffect = Named("Snow", true);
    RainEffect = Named("Rain_Drop", true);
    if (SnowEffect) SnowEffect->SetActive(false);
    if (RainEffect) RainEffect->SetActive(false);
    if (PluginManager* plugin = PluginManager::Instance()) plugin->RequestInterstitial();
    ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
    SetDataOnStart();
    f_DiffInSpeed = 0.0f;
    InGameCoins = 0;
    InGameDistance = 0.0f;
    mb_IsGameStarted = false;
    disableWaringingText();
    if (SoundController* sound = SoundController::Instance()) sound->playTrainCrowd();
    GAinedXp = 0;
    ShowAdsOnGameStart();
    GlobalVariables::isMultiPlayerMode = false;
    if (SliderMenuAdHandler* panel = SliderMenuAdHandler::Instance()) panel->ShowMoreGamesSideOff();

    // The follow camera runs the opening and then hands over to the door buttons. A level
    // built without one would wait for ever, so it hands over at once.
    if (tl::FindObjectsOfType<CameraSmoothFollowWithRotation>().empty()) {
        tl::Log::Info("GamePlayManager: no follow camera; the doors are offered at once");
        GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
        DoorAfterInitialCameraPos();
    }
}

void GamePlayManager::SetDataOnStart() {
    _gAccelSlider = NamedComponent<tl::Slider>("Accelerometer");
    _gDirectionChangeSlider = NamedComponent<tl::Slider>("DirectionChangeSlider");
    if (tl::Slider* switcher = _gDirectionChangeSlider.get()) {
        // A push of the switch slider acts at once, not only at the next frame's check.
        switcher->onValueChanged.AddListener([self = tl::Ref<GamePlayManager>(this)](float) {
            if (GamePlayManager* gpm = self.get()) gpm->OnDirectionChnageSliderClick();
        });
    }
    _WarningText = NamedComponent<tl::Text>("WarningText");
    _gSpeed = NamedComponent<tl::Text>("SpeedText");
    _SpeedLimitText = NamedComponent<tl::Text>("MaxSpeedText");
    _SoundBtn = NamedComponent<tl::Image>("Sound");
    _LevelComplete = NamedComponent<ButtonAnims>("LevelComplete");
    _LevelFailed = NamedComponent<ButtonAnims>("LevelFailed");
    if (tl::GameObject::Find("LevelCrashed")) _LevelCrashed = NamedComponent<ButtonAnims>("LevelCrashed");
    if (tl::GameObject::Find("CrashResetAlert")) crashResetAlertText = NamedComponent<tl::Text>("CrashResetAlert");
    if (tl::Text* hint = crashResetAlertText.get()) hint->SetEnabled(false);

    _Pause = NamedComponent<ButtonAnims>("PausePopUp");
    if (isTutorialMode && NewTutorialUI) _TutorialComplete = NewTutorialUI->GetComponent<ButtonAnims>();

    _GamePlayUI = Named("GamePlayUICanvas");
    TutorialUI = Named("TutorialUICanvas");
    _HUDUI = Named("HUD-Display");
    _CatchTrainUI = Named("Catch-LeaveTrain");
    _ExitPopUp = NamedComponent<ButtonAnims>("ExitCanvas");
    _XPText = NamedComponent<tl::Text>("XPGained");
    _star1 = Named("Star1");
    _star2 = Named("Star2");
    _star3 = Named("Star3");

    _LC_S1 = Named("LC_Star1");
    _LC_S2 = Named("LC_Star2");
    _LC_S3 = Named("LC_Star3");
    for (const auto* star : {&_LC_S1, &_LC_S2, &_LC_S3}) {
        if (*star) {
            if (auto* image = (*star)->GetComponent<tl::Image>()) image->SetEnabled(false);
        }
    }
    _LC_XP1 = Named("LC_XP1");
    _LC_XP2 = Named("LC_XP2");
    _LC_XP3 = Named("LC_XP3");
    _LC_XP = Named("LC_XPEarned");
    _LC_Rewards = Named("LC_RewardEarned");
    for (const auto* text : {&_LC_XP1, &_LC_XP2, &_LC_XP3, &_LC_XP, &_LC_Rewards}) SetText(*text, "");
    _LC_LevelNo = Named("LC_LevleNo");

    _LF_Coins = Named("LF_Coins");
    _LF_Distance = Named("LF_Distance");
    _LF_TotalCoins = Named("LF_TotalCoins");

    _scrLevelData = NamedComponent<LevelData>("LevelData");

    // The door buttons, kept in case the level has no catch-train handler to list them. The
    // close button starts switched off, so it is looked for under its canvas.
    doorButtonsFound_.clear();
    for (const char* door : {"DoorOpen", "DoorClose"}) {
        tl::GameObject* g = nullptr;
        if (_CatchTrainUI) {
            if (tl::Transform* t = _CatchTrainUI->transform().FindDeep(door)) g = t->gameObject();
        }
        doorButtonsFound_.emplace_back(g ? g : tl::GameObject::Find(door));
    }

    SetToInVisibleLayer(_HUDUI.get());
    SetToInVisibleLayer(_CatchTrainUI.get());
    SetToInVisibleLayer(NodeOf(_LevelComplete));
    SetToInVisibleLayer(NodeOf(_LevelFailed));
    SetToInVisibleLayer(NodeOf(_Pause));
    SetToInVisibleLayer(NodeOf(_ExitPopUp));
    if (_LevelCrashed) SetToInVisibleLayer(NodeOf(_LevelCrashed));

    LevelData* data = _scrLevelData.get();
    const LevelInfo* info = data ? data->FirstLevelInfo() : nullptr;
    if (info) {
        GlobalVariables::iCurrentLevel = info->_LevelNo;
    } else {
        tl::Log::Warning("GamePlayManager: the level has no level record; level number and time stay as they were");
    }
    if (!GlobalVariables::isEndlessMode && info) {
        if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->UpdateTime(static_cast<float>(info->_LevelSec));
    }
    if (data) {
        requiredXP1 = data->mi_XPRequired1;
        requiredXP2 = data->mi_XPRequired2;
        requiredXP3 = data->mi_XPRequired3;
    }
    isLightsOn = false;
    CheckSoundImage();
}

void GamePlayManager::Update() {
    UpdatedSpeed();
    TouchHandler();
    OnUpdatedXPValues();
    OnDirectionChangeSlider();
}

void GamePlayManager::TouchHandler() { OnAccelerometerSlider(); }

void GamePlayManager::UpdatedSpeed() {
    TrainMovementScript* train = TrainMovementScript::Instance();
    if (!train) return;
    if (!GlobalVariables::isEndlessMode) {
        if (PointerHandler* pointer = PointerHandler::Instance()) pointer->UpdateToProcess();
    }

    // The running sound changes only when the speed crosses into another band, so a train
    // holding its speed does not restart its sound every frame.
    const int v = static_cast<int>(train->m_fTrainSpeed);
    SoundController* sound = SoundController::Instance();
    if (v >= 50 && !goingSpeed) {
        if (sound) sound->TrainFastSound();
        goingSpeed = true;
        goingSlow = false;
    } else if (v >= 1 && v <= 49 && !goingSlow) {
        if (sound) sound->TrainSlowSound();
        goingSlow = true;
        goingSpeed = false;
        crowdSnd = true;
    } else if (v <= 0 && crowdSnd) {
        crowdSnd = false;
        if (sound) sound->playTrainidle();
        goingSlow = false;
        goingSpeed = false;
    }

    if (tl::Text* speed = _gSpeed.get()) {
        if (LevelEnabler::TrainDirection == 1) {
            speed->text = std::to_string(v);
        } else {
            speed->text = "R" + std::to_string(v);
            if (v == 0) LevelEnabler::ReverseDone = true;
        }
        speed->color = v > train->m_iSpeedLimiterValue ? _cColorForWaringText : _cColorForNormalText;
    } else if (LevelEnabler::TrainDirection != 1 && v == 0) {
        LevelEnabler::ReverseDone = true;
    }
}

void GamePlayManager::CheckSoundImage() {
    tl::Image* button = _SoundBtn.get();
    if (!button) return;
    const std::size_t picture = tl::PlayerPrefs::GetInt(GlobalVariables::sSoundsString) == 1 ? 1 : 0;
    if (picture < _SoundImgs.size()) button->sprite = _SoundImgs[picture];
}

// ---------------------------------------------------------------------------------------
// Canvases

void GamePlayManager::SetToVisibleLayer(tl::GameObject* node) {
    if (!node) return;
    if (auto* canvas = node->GetComponent<tl::Canvas>()) canvas->SetEnabled(true);
}

void GamePlayManager::SetToInVisibleLayer(tl::GameObject* node) {
    if (!node) return;
    if (auto* canvas = node->GetComponent<tl::Canvas>()) canvas->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------
// The opening sequence and the door routine

void GamePlayManager::DoorAfterInitialCameraPos() {
    GlobalVariables::mGameState = eGAME_STATE::StartStation;
    SetToVisibleLayer(_CatchTrainUI.get());
}

void GamePlayManager::doorclose() {
    if (TrainMovementScript* train = TrainMovementScript::Instance()) train->CloseDoor();
    StartCoroutine(ieRequestToDoorButton(1.0f, true, eGAME_STATE::StartStation));
}

tl::GameObject* GamePlayManager::DoorButton(int index) const {
    if (CatchTrainHandler* handler = CatchTrainHandler::Instance()) {
        if (index < static_cast<int>(handler->btnDoor.size())) return handler->btnDoor[static_cast<std::size_t>(index)].get();
        return nullptr;
    }
    if (index < static_cast<int>(doorButtonsFound_.size())) return doorButtonsFound_[static_cast<std::size_t>(index)].get();
    return nullptr;
}

void GamePlayManager::PlayDoorButtonSound(int index) const {
    if (tl::GameObject* button = DoorButton(index)) {
        if (auto* sound = button->GetComponent<tl::AudioSource>()) sound->Play();
    }
}

tl::Routine GamePlayManager::ieRequestToDoorButton(float time, bool isSetToGamePlay, eGAME_STATE currentState) {
    if (tl::GameObject* open = DoorButton(0)) open->SetActive(false);
    co_await tl::WaitForSeconds{time};
    if (tl::GameObject* close = DoorButton(1)) close->SetActive(!isSetToGamePlay);
    if (!isSetToGamePlay) co_return;
    switch (currentState) {
    case eGAME_STATE::StartStation:
        StartGamePlayAfterInitialCameraPos();
        SetToInVisibleLayer(_CatchTrainUI.get());
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
        ReAimCamera();
        break;
    case eGAME_STATE::MiddleStation:
    case eGAME_STATE::LastStation:
        CheckForLevelComplete();
        break;
    default:
        break;
    }
}

void GamePlayManager::StartGamePlayAfterInitialCameraPos() {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    SetToVisibleLayer(_HUDUI.get());
    SetToVisibleLayer(_GamePlayUI.get());
    GameTimerHandler* timer = GameTimerHandler::Instance();
    if (tl::PlayerPrefs::GetInt(PreferenceKeys::TutorialDone) != 1 && GlobalVariables::isSinglePlayerMode) {
        // The guided start: the timer waits until the tutorial is over.
        ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
        IsInstructionAvlaiable = true;
        isTutorialMode = true;
        if (NewTutorialUI) _TutorialComplete = NewTutorialUI->GetComponent<ButtonAnims>();
    } else {
        ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
        IsInstructionAvlaiable = false;
        isTutorialMode = false;
        if (timer) timer->isTimmerUpdate = true;
    }
}

// ---------------------------------------------------------------------------------------
// Pause

void GamePlayManager::OnPauseClick() { EnablePausePopUp(); }

void GamePlayManager::EnablePausePopUp() {
    CallAllAnims(_Pause);
    SetToVisibleLayer(NodeOf(_Pause));
    SetToInVisibleLayer(_GamePlayUI.get());
    // For the first moments the train is held like at a station and the driving buttons no
    // longer answer; the pop-up has time to come in before time stops.
    GlobalVariables::mGameState = eGAME_STATE::Station;
    _ExitState = eGAME_STATE::Pause;
    Invoke("SetDelayOnPause", 0.8f, [this] { SetDelayOnPause(); });
}

void GamePlayManager::SetDelayOnPause() {
    tl::Time::SetTimeScale(0.0f);
    GlobalVariables::mGameState = _ExitState;
}

void GamePlayManager::makedelaypause() { tl::Time::SetTimeScale(0.0f); }

void GamePlayManager::ClosePausePopUp() {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    tl::Time::SetTimeScale(1.0f);
    SetToVisibleLayer(_GamePlayUI.get());
    SetToInVisibleLayer(NodeOf(_Pause));
    ReverseAll(_Pause);
}

// ---------------------------------------------------------------------------------------
// Leaving the level. Each first lets time run again: the delayed loads run in game time.

void GamePlayManager::OnRetryClick() {
    tl::Time::SetTimeScale(1.0f);
    ShowAdsOnLevelFailed();
    Invoke("RetryClicked", 0.8f, [this] { RetryClicked(); });
}

void GamePlayManager::OnHomeClick() {
    tl::Time::SetTimeScale(1.0f);
    ShowAdsOnLevelFailed();
    Invoke("HomeClicked", 1.0f, [this] { HomeClicked(); });
}

void GamePlayManager::OnNextLevelClick() {
    ShowAdsOnLevelComplete();
    Invoke("NextClicked", 1.0f, [this] { NextClicked(); });
}

void GamePlayManager::RetryClicked() { tl::SceneManager::LoadScene(tl::SceneManager::GetActiveScene().name); }

void GamePlayManager::HomeClicked() {
    GlobalVariables::sSceneToBeLoaded = "MenuScene";
    tl::SceneManager::LoadScene("GameUI");
}

void GamePlayManager::NextClicked() {
    GlobalVariables::iCurrentLevel = tl::PlayerPrefs::GetInt(PreferenceKeys::CurrentLevel);
    if (GlobalVariables::iCurrentLevel > GlobalVariables::iTotalLevels) GlobalVariables::iCurrentLevel = 1;
    GlobalVariables::sSceneToBeLoaded = "TrainSelectionPage";
    tl::SceneManager::LoadScene("LoadingPage");
}

// ---------------------------------------------------------------------------------------
// The exit pop-up

void GamePlayManager::CloseExit() {
    ReverseAll(_ExitPopUp);
    InPlayArea = false;
    tl::Time::SetTimeScale(1.0f);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
}

void GamePlayManager::ShowFailRef() {
    tl::Time::SetTimeScale(1.0f);
    ReverseAll(_ExitPopUp);
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    OnLevelFailed();
}

void GamePlayManager::OnExitClick() { ExternalCall(eBUTTON_CALL_STATE::Exit); }

void GamePlayManager::OnPlayOnClick() {
    ReverseAll(_ExitPopUp);
    if (_ExitState == eGAME_STATE::LevelFailed) {
        CallAllAnims(_LevelFailed);
        SetToVisibleLayer(NodeOf(_LevelFailed));
        GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    } else if (_ExitState == eGAME_STATE::LevelComplete) {
        CallAllAnims(_LevelComplete);
        SetToVisibleLayer(NodeOf(_LevelComplete));
        GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
    }
}

// ---------------------------------------------------------------------------------------
// Share and rate pop-ups

void GamePlayManager::OnSharePopUp() {
    CallAllAnims(_SharePopUp);
    SetToVisibleLayer(NodeOf(_SharePopUp));
    ReverseAll(_LevelComplete);
    GlobalVariables::mGameState = eGAME_STATE::Share;
}

void GamePlayManager::OnShareButtonInPopUpClick() {
    ExternalCall(eBUTTON_CALL_STATE::ShareIt);
    OnShareCancelClick();
}

void GamePlayManager::OnShareCancelClick() {
    CallAllAnims(_LevelComplete);
    ReverseAll(_SharePopUp);
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
}

void GamePlayManager::OnShowRatePopUp() {
    if (tl::PlayerPrefs::GetInt(GlobalVariables::_sRatingString) == 1 ||
        tl::PlayerPrefs::GetInt(GlobalVariables::_sRatingCancel) == 1)
        return;
    CallAllAnims(_RatePopUp);
    SetToVisibleLayer(NodeOf(_RatePopUp));
    ReverseAll(_LevelComplete);
    GlobalVariables::mGameState = eGAME_STATE::Rate;
}

void GamePlayManager::CloseRatePopUp() {
    CallAllAnims(_LevelComplete);
    ReverseAll(_RatePopUp);
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
}

void GamePlayManager::OnRateClick() {
    tl::PlayerPrefs::SetInt(GlobalVariables::_sRatingString, 1);
    if (PluginManager* plugin = PluginManager::Instance()) plugin->RateUS();
    CloseRatePopUp();
}

void GamePlayManager::OnCancelRateClick() {
    tl::PlayerPrefs::SetInt(GlobalVariables::_sRatingCancel, 1);
    CloseRatePopUp();
}

void GamePlayManager::OnLaterClick() { CloseRatePopUp(); }

// ---------------------------------------------------------------------------------------
// Advertisements

void GamePlayManager::ShowAdsOnGameStart() { ExternalCall(eBUTTON_CALL_STATE::ShowFullScreenAds, eADS_STATE::GamePlay); }

void GamePlayManager::ShowAdsOnLevelComplete() {
    if (PluginManager* plugin = PluginManager::Instance()) plugin->ShowLevelCompletedInterstitialAd();
}

void GamePlayManager::ShowAdsOnLevelFailed() {
    if (PluginManager* plugin = PluginManager::Instance()) plugin->ShowLevelFailedInterstitialAd();
    GlobalVariables::mGameState = _ExitState;
}
