#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/CharacterInfo.h"
#include "core/GameEnumerations.h"
#include "core/StationCharacter.h"
#include "platform/input/Touch.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Color.h"

class ButtonAnims;
class LevelData;
namespace tl {
class Image;
class Rigidbody;
class Slider;
class Text;
}  // namespace tl

// The level controller: one per level scene. It finds the level's interface when the level
// starts, owns the in-level state (GlobalVariables::mGameState), shows and hides the head-up
// display and the pop-ups, runs the opening sequence that hands the train from the station
// to the driver, turns the driver's controls into throttle and track switches, scores the
// run, and leaves the level by retry, next or home. Everyone else reaches it through
// Instance().
//
// The implementation is spread by concern: GamePlayManager.cpp (lifecycle, state, pop-ups),
// GamePlayManagerControls.cpp (driving controls and the button dispatcher), and the station,
// scoring, failure and tutorial files.
class GamePlayManager : public tl::Component, public tl::LazySingleton<GamePlayManager> {
public:
    // ---- Statics: they keep their values from one level to the next.
    // Which running sound of the train was last asked for.
    static inline bool goingSlow = false;
    static inline bool goingSpeed = false;
    static inline bool crowdSnd = false;
    // Coin reward of the level just finished.
    static inline int coinsColledted = 0;
    // Experience points reached in this level (0 at level start).
    static inline int GAinedXp = 0;
    // Cleared when the fail pop-up or the exit pop-up closes.
    static inline bool InPlayArea = false;
    // The name the share pop-up receives when the device's back key closes it.
    static inline const std::string kBackKeyName = "Back";

    // ---- Fields, in declaration order.
    // The tutorial runs in this level.
    bool isTutorialMode = false;
    float f_StartYPos = 0.0f;
    float f_CurrentYPos = 0.0f;
    // Throttle demand of the player's train: the slider's value, 1 while reversing, 0 or -1
    // while braking.
    float f_DiffInSpeed = 0.0f;
    // Throttle of the computer-driven race opponent.
    float f_DiffInSpeed_AI = 0.0f;
    // Speedometer, floating message and speed-limit labels (found by name).
    tl::Ref<tl::Text> _gSpeed;
    tl::Ref<tl::Text> _WarningText;
    tl::Ref<tl::Text> _SpeedLimitText;
    // Hint shown while the train backs away from a crash (optional).
    tl::Ref<tl::Text> crashResetAlertText;
    // Set when the level scene is built.
    // The sound button's pictures: 0 while sound plays, 1 while it is muted.
    std::vector<std::string> _SoundImgs;
    // Speedometer colours within and above the speed limit.
    tl::Color _cColorForNormalText = tl::Color::white();
    tl::Color _cColorForWaringText = tl::Color::red();
    // Throttle and track-switch sliders.
    tl::Ref<tl::Slider> _gAccelSlider;
    tl::Ref<tl::Slider> _gDirectionChangeSlider;
    tl::Ref<LevelData> _scrLevelData;
    glm::vec3 _AccelInputPos{0.0f};
    bool mb_IsGameStarted = false;
    bool mb_IsTouchHasTexture = false;
    // The platform of the next station is on the train's left.
    bool mb_IsStationLeftSide = true;
    // Set by the race's collision handler.
    bool IsGameResult = false;
    // The station's camera point, or a fixed camera's viewpoint.
    tl::Ref<tl::GameObject> _currentTraget;
    bool isLightsOn = false;
    tl::Ref<tl::Image> _SoundBtn;
    // Coins collected in this level (endless stations); shown by the fail pop-up.
    int InGameCoins = 0;
    float InGameDistance = 0.0f;
    // Weather effects, switched by zones along the line.
    tl::Ref<tl::GameObject> SnowEffect;
    tl::Ref<tl::GameObject> RainEffect;
    // The double-reward button, registered by its own component.
    tl::Ref<tl::GameObject> Btn_Doublereward;
    // Coins the double-reward video pays.
    int rewardAmount = 0;
    // The level-complete pop-up's coin text, which the double-reward button reads.
    tl::Ref<tl::Text> txt_rewardEarned;
    // The rate invitation, switched on after a completed level when the settings ask for it.
    tl::Ref<tl::GameObject> _rate_Obj;
    int xpToDisplay = 0;
    int rewardsToDisplay = 0;
    float speedOfUpdateScore = 0.0f;
    float _fValIncrementSpeed = 15.0f;
    float yLowerLimitOfAccel = 0.1f;
    float yHigherLimitOfAccel = 0.35f;
    bool isHold = false;
    // Brake engaged (player / race opponent).
    bool mb_IsBreak = false;
    bool mb_IsAIBreak = false;
    glm::vec3 StartTouchPos{0.0f};
    glm::vec3 CurrectTouchPos{0.0f};
    float xLowerLimitOfDirectionChange = 0.05f;
    float xHigherLimitOfDirectionChange = 0.23f;
    // A reverse run is under way.
    bool isReverse = false;
    // The tutorial-complete pop-up shows; every level button is ignored meanwhile.
    bool isTutorialCompletePopUpShow = false;
    // Camera cycle counter.
    int iCameraCurrentView = 0;
    // Height of the floating message when the current message started.
    float OnWarningTextYPosition = 0.0f;
    // Inside a horn zone: the horn earns XP.
    bool mb_HornEnabled = false;
    tl::Ref<tl::Image> _gHornImg;
    // The track switch on offer, and the index of the level's next switch.
    eDIRECTION_TO_CHANGE mDirectionToChange = eDIRECTION_TO_CHANGE::None;
    int mi_DirectionChangeArrayVal = 0;
    // A fixed camera is active: the camera button does nothing.
    bool isStaticCamera = false;
    bool isTrainOnTunnel = false;
    // Index of the next station in the level manager's station list.
    int _iCurrentStationIndex = 0;
    // The crash pop-up was shown; cleared when the reverse run ends.
    bool levelCrashed = false;
    // Camera counter saved when a station stop or fixed camera starts.
    int cameraOldTag = 0;
    // XP accrual clock and its period in seconds.
    float mf_TimerToCalculateXP = 0.0f;
    float mf_TimerTargetToCalculateXP = 1.0f;
    // Experience points of this level.
    int mi_XPPoint = 0;
    tl::Ref<tl::Text> _XPText;
    tl::Ref<tl::Text> _KMText;
    tl::Ref<tl::Text> _rateText;
    // XP needed for one, two and three stars (from the level record).
    int requiredXP1 = 0;
    int requiredXP2 = 0;
    int requiredXP3 = 0;
    int unlockedStars = 0;
    int previousStarsCount = 0;
    // Head-up star icons.
    tl::Ref<tl::GameObject> _star1;
    tl::Ref<tl::GameObject> _star2;
    tl::Ref<tl::GameObject> _star3;
    // The tutorial-complete pop-up's object.
    tl::Ref<tl::GameObject> NewTutorialUI;
    // Canvas nodes: tutorial, driving controls, door buttons, head-up display.
    tl::Ref<tl::GameObject> TutorialUI;
    tl::Ref<tl::GameObject> _GamePlayUI;
    tl::Ref<tl::GameObject> _CatchTrainUI;
    tl::Ref<tl::GameObject> _HUDUI;
    // Pop-ups.
    tl::Ref<ButtonAnims> _TutorialComplete;
    tl::Ref<ButtonAnims> _LevelComplete;
    tl::Ref<ButtonAnims> _LevelFailed;
    tl::Ref<ButtonAnims> _LevelCrashed;
    tl::Ref<ButtonAnims> _Pause;
    tl::Ref<ButtonAnims> _ExitPopUp;
    tl::Ref<ButtonAnims> _RatePopUp;
    tl::Ref<ButtonAnims> _SharePopUp;
    // Level-complete pop-up parts.
    tl::Ref<tl::GameObject> _LC_S1;
    tl::Ref<tl::GameObject> _LC_S2;
    tl::Ref<tl::GameObject> _LC_S3;
    tl::Ref<tl::GameObject> _LC_Rewards;
    tl::Ref<tl::GameObject> _LC_XP;
    tl::Ref<tl::GameObject> _LC_XP1;
    tl::Ref<tl::GameObject> _LC_XP2;
    tl::Ref<tl::GameObject> _LC_XP3;
    tl::Ref<tl::GameObject> _LC_LevelNo;
    // Level-failed pop-up parts.
    tl::Ref<tl::GameObject> _LF_Coins;
    tl::Ref<tl::GameObject> _LF_Distance;
    tl::Ref<tl::GameObject> _LF_TotalCoins;
    // The level timer ran out.
    bool mb_isTimeUp = false;
    // Bodies frozen by an immediate stop (they accumulate; the list is never cleared).
    std::vector<tl::Ref<tl::Rigidbody>> allrigidBodies;
    std::vector<tl::Ref<tl::Rigidbody>> selectedBodies;
    // State to enter once a delayed pause takes effect, or to restore when the exit pop-up
    // closes.
    eGAME_STATE _ExitState = eGAME_STATE::Pause;
    // A tutorial step is active.
    bool IsInstructionAvlaiable = false;

    // ---- Engine hooks.
    void Start() override;
    void Update() override;

    // ---- Lifecycle and state (GamePlayManager.cpp).
    void SetDataOnStart();
    // Shows / hides a canvas by enabling its canvas component; its objects stay active.
    void SetToVisibleLayer(tl::GameObject* node);
    void SetToInVisibleLayer(tl::GameObject* node);
    void UpdatedSpeed();
    // Reads the throttle (touches themselves are not used).
    void TouchHandler();
    void CheckSoundImage();
    // The opening sweep has ended: the door buttons come up.
    void DoorAfterInitialCameraPos();
    // Automatic start: doors close and driving begins 1 s later.
    void doorclose();
    // The door routine: door button 0 hides, `time` seconds later door button 1 shows unless
    // the routine leads to gameplay, and then the state moves on.
    tl::Routine ieRequestToDoorButton(float time, bool isSetToGamePlay, eGAME_STATE currentState);
    void StartGamePlayAfterInitialCameraPos();
    void OnPauseClick();
    void EnablePausePopUp();
    void SetDelayOnPause();
    void makedelaypause();
    void ClosePausePopUp();
    void OnRetryClick();
    void OnHomeClick();
    void OnNextLevelClick();
    void RetryClicked();
    void HomeClicked();
    void NextClicked();
    void CloseExit();
    void ShowFailRef();
    void OnExitClick();
    void OnPlayOnClick();
    void OnSharePopUp();
    void OnShareCancelClick();
    void OnShareButtonInPopUpClick();
    void OnShowRatePopUp();
    void CloseRatePopUp();
    void OnRateClick();
    void OnCancelRateClick();
    void OnLaterClick();
    void ShowAdsOnGameStart();
    void ShowAdsOnLevelComplete();
    void ShowAdsOnLevelFailed();

    // ---- Driving controls and the dispatcher (GamePlayManagerControls.cpp).
    void OnAccelerometerSlider();
    void OnDirectionChangeSlider();
    void OnDirectionChnageSliderClick();
    void CalculateDirectionChange(eDIRECTION_TO_CHANGE swipedDirection, bool fromAI);
    void ChangeAIDirection(eDIRECTION_TO_CHANGE dir);
    void ResetDirectionChangeValue(eDIRECTION_TO_CHANGE direction);
    void RequestToSwipe();
    void StopTrainImediatly();
    void TakeReverseDirection();
    void ChangeToNormalDirection();
    void freezeRigidBodies();
    void UnFreezeRigidBodies();
    // The horn button is held this frame.
    void OnHornClick();
    void OnResetHornBool(bool isEnable);
    void OnLightClick();
    void OnChangeCameraButtonClick();
    void SetCameraBasedOnTag(int tag);
    void OnStaticCameraEntry(e_CAMERA_MODE cameraMode, tl::GameObject* target);
    void OnStaticCameraExit();
    void OnTunnelEnterTrain(bool isOnTunnel);
    void OnButtonClick(const std::string& name);
    void CheckForInputs(glm::vec2 position, tl::TouchPhase phase);
    void OnAccelSliderClick();

    // ---- Tutorial (GamePlayManagerTutorial.cpp).
    void ChangeInstructionState(e_INSTRUCTION_STATE mState);
    void SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE insState);
    void OnInstructionOkButtonClick(e_INSTRUCTION_STATE mNextState);
    void ContinueLevelAfterTutorial();

    // ---- Play modes (GamePlayManagerPlayModes.cpp).
    // The train has come to rest at an endless station.
    void OnStationStopEndless();
    void RequestToResetDirectionChangeValue();

    // ---- Stations and passengers.
    // The train has come to rest inside a station's stop zone (career levels).
    void OnStationStopLevelBase();
    void OnStationLeaveTrain();
    void OnStationReached();
    void OnStationCatchTrain();
    void RequestToHideStationObject(int stationTriggerVal);
    void GoAgain();
    tl::Routine ieRequestToDisableCharacter(std::vector<CharacterInfo> list);
    tl::Routine ieRequestToDisableStationCharacter(std::vector<StationCharacter> list);
    void OnTargetComplete();

    // ---- Speed limits, messages and signal breaches.
    // Shows a new speed limit on the driving screen.
    void SetSpeedLimit(int speedLimit);
    // Floats a message up the driving screen; `delay` whole seconds before it rises.
    void SetWarningText(const std::string& str, tl::Color color, int delay);
    void disableWaringingText();
    void OnSignalBroke();
    void OnSignalBrokeMP();
    tl::Routine ieRequestToFailLevel();

    // ---- Scoring and completion.
    void OnUpdatedXPValues();
    void calculateStarsCountInUpdate();
    void CheckForLevelComplete();
    void OnLevelCompleted();
    void LevelCompleteMultiplayer();
    void calculateStarsAndCoinsGained();
    void EnabledLevelCompletePopUp();
    void SetXPandStarsCount();
    void OnStar2_Case2();
    void OnStar2_Case3();
    void OnStar3_Case3();
    void CheckForRateOrSharePopUp();
    void Btn_DoubleReward();
    void showrateandshare();
    void delaysaves();

    // ---- Failure and continue.
    void OnLevelFailed();
    void OnLevelCrashed();
    void EnableLevelFailedPopUp();
    // A value tween on this object from `from` to `to`, calling the operation named
    // `OnUpdateProcess` with the value at every step.
    void RequestToCounter(tl::GameObject* textObject, float from, float to, float time, float delay,
                          const std::string& OnUpdateProcess);
    void OnUpdateInGame(float value);
    void OnUpdateDistance(float value);
    void OnUpdateTotalCoin(float value);
    void VWatchedContinue();

private:
    // Door button 0 ("DoorOpen") or 1 ("DoorClose"): the catch-train handler's, else the
    // ones found by name when the level started.
    tl::GameObject* DoorButton(int index) const;
    void PlayDoorButtonSound(int index) const;
    // The dispatcher's rows for each state.
    void OnStationButton(const std::string& name);
    void OnGamePlayButton(const std::string& name);
    void OnLevelCompleteButton(const std::string& name);
    void OnLevelFailedButton(const std::string& name);
    void OnPauseButton(const std::string& name);
    void OnInstructionButton(const std::string& name);
    void OnShareButton(const std::string& name);
    void OnRateButton(const std::string& name);

    std::vector<tl::Ref<tl::GameObject>> doorButtonsFound_;

public:
    // ---- Declarations added by the stations, scoring and failure work go below this line.
    // stations, scoring, failure and timer helpers
    // Adds to the stored coin balance (negative amounts take away); the balance saturates
    // instead of wrapping round.
    static void AddToCoinBalance(int coins);
};
