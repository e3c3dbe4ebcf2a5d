/*
 * Assembles a level from its parts and drives them each frame. Providers registered at program
 * start let trains, camera and rewarded videos reach the current controller's parts. Awake
 * connects the world's signals to those parts, Start finds the scene's named objects and resets
 * the run, and Update polls the controls and refreshes the screen. The parts work on references
 * that SetDataOnStart fills, so it has to run before they have anything to show.
 */
#include "level/GamePlayManager.h"

#include <string>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "level/CatchTrainHandler.h"
#include "level/GameTimerHandler.h"
#include "world/ValueHandler.h"
#include "level/LevelData.h"
#include "level/SoundController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/PluginManager.h"
#include "services/SliderMenuAdHandler.h"
#include "widgets/ButtonAnims.h"

namespace {

// The trains and the follow camera read what they need of the level's controls and cameras
// through their own small types; this says where the current level keeps them.
[[maybe_unused]] const bool kLevelProvidesItsControls = [] {
    // Registered once during static initialisation and not per level, so each lambda asks
    // Instance() at the time of the call. That way it follows a change of level and gives null
    // while there is no controller.
    TrainControls::Provide([]() -> TrainControls* {
        GamePlayManager* gpm = GamePlayManager::Instance();
        return gpm ? &gpm->controls : nullptr;
    });
    CameraCue::Provide([]() -> CameraCue* {
        GamePlayManager* gpm = GamePlayManager::Instance();
        return gpm ? &gpm->cameras : nullptr;
    });
    RewardedLevel::Provide([]() -> RewardedLevel* {
        GamePlayManager* gpm = GamePlayManager::Instance();
        return gpm ? &gpm->scoring : nullptr;
    });
    return true;
}();

// Lookups of the level's named objects. A missing one is logged once here and left empty;
// every use tests for it.
tl::GameObject* Named(const char* name, bool optional = false) {
    // The optional flag only silences the warning; the caller gets null for a missing object
    // either way.
    tl::GameObject* g = tl::GameObject::Find(name);
    if (!g && !optional) tl::Log::Warning(std::string("GamePlayManager: no object named ") + name);
    return g;
}

// Null stands for two cases: no object of that name, which Named has already logged, or an object
// without a T, which is logged here.
template <class T>
T* NamedComponent(const char* name, bool optional = false) {
    tl::GameObject* g = Named(name, optional);
    if (!g) return nullptr;
    T* c = g->GetComponent<T>();
    if (!c && !optional) tl::Log::Warning(std::string("GamePlayManager: ") + name + " is not the kind of object expected");
    return c;
}

// Answers `signal` for as long as `self` lives, and only while it is the level's controller,
// as a call through GamePlayManager::Instance() would reach it.
template <class... Args, class Answer>
void Listen(GamePlayManager* self, tl::Signal<Args...>& signal, Answer answer) {
    // With two controllers alive at once both lambdas are called, but only the one that Instance()
    // returns goes on to answer, so one event is not counted twice.
    signal.Connect(self, [self, answer](Args... args) {
        if (GamePlayManager::Instance() == self) answer(args...);
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------
// What the level answers

void GamePlayManager::Awake() {
    using E = LevelEvents;
    // Connected here and not in Start because other components raise signals in their own Start,
    // as CatchTrainHandler does with AutomaticStart; a listener added in Start could come too late
    // for them.
    Listen(this, E::SpeedLimitChanged, [this](int limit) { screen.SetSpeedLimit(limit); });
    Listen(this, E::StationStop, [this] { stations.OnStationStopLevelBase(); });
    Listen(this, E::EndlessStationStop, [this] { endless.OnStationStopEndless(); });
    Listen(this, ValueHandler::Entered, [this] { endless.RequestToResetDirectionChangeValue(); });
    Listen(this, E::HintZone, [this](e_INSTRUCTION_STATE step) { tutorial.SetInstructionVisibleOnTrigger(step); });
    Listen(this, E::HornZone, [this](bool inside) { controls.OnResetHornBool(inside); });
    // Only records the offer. The slider appears when ShowSwitchOffer next runs in Update and sees
    // that the value has changed.
    Listen(this, E::SwitchOffer, [this](eDIRECTION_TO_CHANGE direction) { controls.mDirectionToChange = direction; });
    Listen(this, E::SignalPassed, [this] { scoring.OnSignalBroke(); });
    // No camera point leaves the current target alone, while a point that is present but empty
    // replaces it with an empty one. The station side is updated in both cases.
    Listen(this, E::StationSide, [this](bool left, std::optional<tl::Ref<tl::GameObject>> cameraPoint) {
        if (cameraPoint) cameras._currentTraget = *cameraPoint;
        stations.mb_IsStationLeftSide = left;
    });
    Listen(this, E::FixedCameraEntered,
           [this](e_CAMERA_MODE mode, tl::GameObject* point) { cameras.OnStaticCameraEntry(mode, point); });
    Listen(this, E::FixedCameraLeft, [this] { cameras.OnStaticCameraExit(); });
    Listen(this, E::TunnelZone, [this](bool inside) { cameras.OnTunnelEnterTrain(inside); });
    Listen(this, E::SnowZone, [this](bool on) {
        if (screen.SnowEffect) screen.SnowEffect->SetActive(on);
    });
    Listen(this, E::RainZone, [this](bool on) {
        if (screen.RainEffect) screen.RainEffect->SetActive(on);
    });
    Listen(this, E::LevelFailed, [this] { failure.OnLevelFailed(); });
    Listen(this, E::RaceWon, [this] { scoring.LevelCompleteMultiplayer(); });
    Listen(this, E::OpponentSwitch, [this](eDIRECTION_TO_CHANGE direction) { controls.ChangeAIDirection(direction); });
    // The opponent's throttle has its own field, so it does not disturb the demand read from the
    // player's slider.
    Listen(this, E::OpponentThrottle, [this](float throttle) { controls.f_DiffInSpeed_AI = throttle; });
    Listen(this, E::OpeningFinished, [this] { stations.DoorAfterInitialCameraPos(); });
    Listen(this, E::ContinueWatched, [this] {
        if (PluginManager* plugin = PluginManager::Instance()) plugin->SetReachedPage(AnalyticsHandler_Velmora::Page::Revive_Success);
        failure.VWatchedContinue();
    });
    // The level's own components.
    Listen(this, GameTimerHandler::TimeUp, [this] {
        // Raised before the call so that it is already set while OnLevelFailed runs; the
        // LevelFailed event reaches the same method without setting it.
        failure.mb_isTimeUp = true;
        failure.OnLevelFailed();
    });
    Listen(this, CatchTrainHandler::AutomaticStart, [this] {
        // CatchTrainHandler has asked the train to open its doors just before raising this, so
        // boarding comes first and closing second.
        stations.OnStationCatchTrain();
        stations.doorclose();
    });
}

// ---------------------------------------------------------------------------------------
// First tick and every frame

void GamePlayManager::Start() {
    // Not every level has weather, so a missing effect is not logged. Both start switched off and
    // wait for SnowZone and RainZone to turn them on.
    screen.SnowEffect = Named("Snow", true);
    screen.RainEffect = Named("Rain_Drop", true);
    if (screen.SnowEffect) screen.SnowEffect->SetActive(false);
    if (screen.RainEffect) screen.RainEffect->SetActive(false);
    if (PluginManager* plugin = PluginManager::Instance()) plugin->RequestInterstitial();
    tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
    // Has to come before the page report below, which sends the iCurrentLevel read here from the
    // level's record, and before the warning text is cleared, since that reference is filled here
    // too.
    SetDataOnStart();
    if (PluginManager* plugin = PluginManager::Instance()) plugin->SetReachedPage(AnalyticsHandler_Velmora::Page::Game_Page, GlobalVariables::iCurrentLevel);
    controls.f_DiffInSpeed = 0.0f;
    failure.InGameCoins = 0;
    failure.InGameDistance = 0.0f;
    controls.mb_IsGameStarted = false;
    screen.disableWaringingText();
    if (SoundController* sound = SoundController::Instance()) sound->playTrainCrowd();
    GAinedXp = 0;
    exits.ShowAdsOnGameStart();
    GlobalVariables::isMultiPlayerMode = false;
    if (SliderMenuAdHandler* panel = SliderMenuAdHandler::Instance()) panel->ShowMoreGamesSideOff();

    // The follow camera runs the opening and then hands over to the door buttons. A level
    // built without one would wait for ever, so it hands over at once.
    if (tl::FindObjectsOfType<CameraSmoothFollowWithRotation>().empty()) {
        tl::Log::Info("GamePlayManager: no follow camera; the doors are offered at once");
        // Stands in for the end of the opening: without a follow camera this sets the state and
        // then makes the same call that OpeningFinished would.
        GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
        stations.DoorAfterInitialCameraPos();
    }
}

// Works in three passes: find the named objects, hide or blank what must not show yet, then read
// the level's record. A failed lookup leaves its reference empty and the rest carries on.
void GamePlayManager::SetDataOnStart() {
    controls._gAccelSlider = NamedComponent<tl::Slider>("Accelerometer");
    controls._gDirectionChangeSlider = NamedComponent<tl::Slider>("DirectionChangeSlider");
    if (tl::Slider* switcher = controls._gDirectionChangeSlider.get()) {
        // A push of the switch slider acts at once, not only at the next frame's check.
        switcher->onValueChanged.AddListener([self = tl::Ref<GamePlayManager>(this)](float) {
            // The listener holds a Ref and not a bare pointer, so a slider that outlives the
            // controller finds nothing here and does nothing.
            if (GamePlayManager* gpm = self.get()) gpm->controls.OnDirectionChnageSliderClick();
        });
    }
    screen._WarningText = NamedComponent<tl::Text>("WarningText");
    screen._gSpeed = NamedComponent<tl::Text>("SpeedText");
    screen._SpeedLimitText = NamedComponent<tl::Text>("MaxSpeedText");
    screen._SoundBtn = NamedComponent<tl::Image>("Sound");
    screen._LevelComplete = NamedComponent<ButtonAnims>("LevelComplete");
    screen._LevelFailed = NamedComponent<ButtonAnims>("LevelFailed");
    // The plain Find comes first so that a level without this pop-up is not logged as incomplete;
    // the next line does the same for the alert text.
    if (tl::GameObject::Find("LevelCrashed")) screen._LevelCrashed = NamedComponent<ButtonAnims>("LevelCrashed");
    if (tl::GameObject::Find("CrashResetAlert")) screen.crashResetAlertText = NamedComponent<tl::Text>("CrashResetAlert");
    if (tl::Text* hint = screen.crashResetAlertText.get()) hint->SetEnabled(false);

    screen._Pause = NamedComponent<ButtonAnims>("PausePopUp");
    // Outside tutorial mode, or with no tutorial UI assigned, the completion pop-up reference is
    // left as it was.
    if (tutorial.isTutorialMode && tutorial.NewTutorialUI)
        tutorial._TutorialComplete = tutorial.NewTutorialUI->GetComponent<ButtonAnims>();

    screen._GamePlayUI = Named("GamePlayUICanvas");
    tutorial.TutorialUI = Named("TutorialUICanvas");
    screen._HUDUI = Named("HUD-Display");
    screen._CatchTrainUI = Named("Catch-LeaveTrain");
    screen._ExitPopUp = NamedComponent<ButtonAnims>("ExitCanvas");
    scoring._XPText = NamedComponent<tl::Text>("XPGained");
    scoring._star1 = Named("Star1");
    scoring._star2 = Named("Star2");
    scoring._star3 = Named("Star3");

    screen._LC_S1 = Named("LC_Star1");
    screen._LC_S2 = Named("LC_Star2");
    screen._LC_S3 = Named("LC_Star3");
    // Only the images are switched off. The star objects themselves are left as they are, so
    // enabling an image again is enough to bring its star back.
    for (const auto* star : {&screen._LC_S1, &screen._LC_S2, &screen._LC_S3}) {
        if (*star) {
            if (auto* image = (*star)->GetComponent<tl::Image>()) image->SetEnabled(false);
        }
    }
    screen._LC_XP1 = Named("LC_XP1");
    screen._LC_XP2 = Named("LC_XP2");
    screen._LC_XP3 = Named("LC_XP3");
    screen._LC_XP = Named("LC_XPEarned");
    screen._LC_Rewards = Named("LC_RewardEarned");
    // Blanks whatever the scene was built with, so that no stale figure can show before the
    // results are written.
    for (const auto* text : {&screen._LC_XP1, &screen._LC_XP2, &screen._LC_XP3, &screen._LC_XP, &screen._LC_Rewards})
        LevelScreen::SetText(*text, "");
    screen._LC_LevelNo = Named("LC_LevleNo");

    screen._LF_Coins = Named("LF_Coins");
    screen._LF_Distance = Named("LF_Distance");
    screen._LF_TotalCoins = Named("LF_TotalCoins");

    scoring._scrLevelData = NamedComponent<LevelData>("LevelData");
    stations.FindDoorButtons();

    // All the lookups by name come before this hiding, so they see the objects as the scene left
    // them.
    LevelScreen::SetToInVisibleLayer(screen._HUDUI.get());
    LevelScreen::SetToInVisibleLayer(screen._CatchTrainUI.get());
    LevelScreen::Hide(screen._LevelComplete);
    LevelScreen::Hide(screen._LevelFailed);
    LevelScreen::Hide(screen._Pause);
    LevelScreen::Hide(screen._ExitPopUp);
    if (screen._LevelCrashed) LevelScreen::Hide(screen._LevelCrashed);

    // Info is null both when there is no LevelData and when it holds no record. The cases part
    // again below: data without a record still supplies the XP limits, though not the level number
    // or the time.
    LevelData* data = scoring._scrLevelData.get();
    const LevelInfo* info = data ? data->FirstLevelInfo() : nullptr;
    if (info) {
        // The loaded scene decides the level number, whatever the variable held before.
        GlobalVariables::iCurrentLevel = info->_LevelNo;
    } else {
        tl::Log::Warning("GamePlayManager: the level has no level record; level number and time stay as they were");
    }
    // Only the clock is treated differently in endless mode; the level number above and the XP
    // limits below are taken from the data as usual.
    if (GlobalVariables::isEndlessMode) {
        // The endless line keeps the time its scene put on the clock.
        tl::Log::Info("Time");
    } else if (info) {
        if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->UpdateTime(static_cast<float>(info->_LevelSec));
    }
    if (data) {
        scoring.requiredXP1 = data->mi_XPRequired1;
        scoring.requiredXP2 = data->mi_XPRequired2;
        scoring.requiredXP3 = data->mi_XPRequired3;
    }
    controls.isLightsOn = false;
    screen.CheckSoundImage();
}

// The switch slider is read before ShowSwitchOffer so that a switch taken in this frame also hides
// the slider in this frame; the other way round it would stay up for one frame more.
void GamePlayManager::Update() {
    screen.UpdatedSpeed();
    controls.TouchHandler();
    scoring.OnUpdatedXPValues();
    controls.OnDirectionChangeSlider();
    controls.ShowSwitchOffer();
}
