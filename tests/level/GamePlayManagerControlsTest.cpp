/*
 * Exercises the level controller's driving controls, cameras, tutorial steps, pause, exits and
 * reverse run, by calling its methods or its button dispatcher and reading the flags, texts and
 * global state they leave. Junctions are appended to the manager's list, and a running index in
 * the controls decides which one is thrown next. Much of the state is static, so the cases set the
 * parts they depend on before they act. Delayed effects appear only after Frames or Seconds has
 * moved the game on. The dispatcher on LevelEnabler gets the same button names, to show where its
 * answers differ from the controller's.
 */
#include <string>
#include <vector>

#include "level/ControllerFixture.h"
#include "level/InstructionHandler.h"
#include "train/TrainMovementScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailJunction.h"
#include "platform/physics/Rigidbody.h"
#include "world/AIWayPointMovement.h"
#include "world/TrackChangeHandler.h"
#include "world/TriggerPropertiesForTrain.h"

namespace {

using D = eDIRECTION_TO_CHANGE;
using M = e_CAMERA_MODE;

// Adds junctions to the controller's set-up. The order of the AddJunction calls is the order in
// which the junctions are thrown, so a test builds its list in travel order.
class GamePlayManagerControlsTest : public ControllerTest {
protected:
    // A junction of the level's list: its first child is the direction sign; its two routes
    // are set, as a level's are.
    tl::RailJunction* AddJunction(const std::string& name) {
        // The sign has to be created before the two routes, because SignShown finds it as child 0.
        // Another child made first would be taken for the sign.
        tl::GameObject* g = tl::GameObject::Create(name);
        auto* rail = g->AddComponent<tl::RailJunction>();
        tl::GameObject::Create("Sign", g);
        TrackInfo info;
        auto* handler = g->AddComponent<TrackChangeHandler>();
        handler->_CurrentTrack = tl::Ref<tl::GameObject>(tl::GameObject::Create("Normal", g));
        handler->_NewTrack = tl::Ref<tl::GameObject>(tl::GameObject::Create("Route", g));
        info.trackChanger = handler;
        // The handler is filled in before the entry is pushed, so the list holds a complete entry
        // whose position is the junction's turn.
        manager->_scrTrackChange.push_back(info);
        return rail;
    }
    // A thrown junction hides its sign, so this is the visible opposite of thrown(). The junction
    // needs at least one child.
    static bool SignShown(const tl::RailJunction* junction) {
        return junction->transform()->GetChild(0)->gameObject()->activeSelf();
    }
};

// ---------------------------------------------------------------------------------------
// Track-switch slider

struct SliderCase {
    // One slider position against one offered direction. Positive values ask for the right and
    // negative ones for the left; switches says whether the junction should be thrown.
    float value;
    D offer;
    bool switches;
};

TEST_F(GamePlayManagerControlsTest, TheSwitchSliderThrowsOnlyPastItsDeadBandAndOnlyTheWayOffered) {
    // The dead band includes its edge: 0.1 towards an offered right does nothing, while 0.11
    // throws. A full push such as 0.9 still does nothing when the left, or no direction, is on
    // offer.
    const SliderCase cases[] = {
        {0.1f, D::Right, false},  {0.11f, D::Right, true}, {-0.1f, D::Left, false}, {-0.11f, D::Left, true},
        {0.9f, D::Left, false},   {-0.9f, D::Right, false}, {0.9f, D::None, false},  {-0.9f, D::None, false},
        {1.0f, D::Right, true},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "slider " << c.value << " offer " << tl::EnumToString(c.offer));
        // Emptying the list and setting the index back to 0 makes the new junction the next one.
        // Otherwise a throw in one case would leave the index at 1, past the single entry of the
        // following case.
        manager->_scrTrackChange.clear();
        tl::RailJunction* junction = AddJunction("Junction");
        gpm->controls.mi_DirectionChangeArrayVal = 0;
        gpm->controls.mDirectionToChange = c.offer;
        // Set without notifying listeners, so the explicit handler call below is the only thing
        // that can throw the junction.
        switcher->SetValueWithoutNotify(c.value);
        gpm->controls.OnDirectionChangeSlider();
        EXPECT_EQ(junction->thrown(), c.switches);
        EXPECT_EQ(SignShown(junction), !c.switches);
        EXPECT_EQ(gpm->controls.mi_DirectionChangeArrayVal, c.switches ? 1 : 0);
        // A throw uses up the offer and moves the index on. A refused push leaves both as they
        // were, so the driver can try again at the same junction.
        EXPECT_EQ(gpm->controls.mDirectionToChange, c.switches ? D::None : c.offer);
        tl::Destroy(junction->gameObject());
    }
}

TEST_F(GamePlayManagerControlsTest, JunctionsAreThrownInListOrderAndAnExhaustedListOnlyCountsOn) {
    tl::RailJunction* first = AddJunction("First");
    tl::RailJunction* second = AddJunction("Second");
    gpm->controls.mDirectionToChange = D::Left;
    gpm->controls.CalculateDirectionChange(D::Right, false);  // the wrong way
    EXPECT_FALSE(first->thrown());
    gpm->controls.CalculateDirectionChange(D::Left, false);
    EXPECT_TRUE(first->thrown());
    EXPECT_FALSE(second->thrown());
    EXPECT_EQ(gpm->controls.mDirectionToChange, D::None);

    // The first throw cleared the offer, so a new one has to be made before the second junction
    // can be thrown. The computer's way of switching uses the same index as the player's.
    gpm->controls.ResetDirectionChangeValue(D::Right);
    gpm->controls.ChangeAIDirection(D::Right);
    EXPECT_TRUE(second->thrown());
    EXPECT_EQ(gpm->controls.mi_DirectionChangeArrayVal, 2);

    // Past the level's last junction.
    gpm->controls.ResetDirectionChangeValue(D::Right);
    // The index is 2 with two junctions in the list, so there is none left to throw. The request
    // still counts on to 3 and clears the offer, which keeps later offers from finding an old one.
    gpm->controls.RequestToSwipe();
    EXPECT_EQ(gpm->controls.mi_DirectionChangeArrayVal, 3);
    EXPECT_EQ(gpm->controls.mDirectionToChange, D::None);
}

// ---------------------------------------------------------------------------------------
// Throttle

TEST_F(GamePlayManagerControlsTest, TheThrottleFollowsTheSliderExceptInAReverseRunOrAnotherTutorialStep) {
    throttle->SetValue(0.7f);
    gpm->controls.OnAccelerometerSlider();
    EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed, 0.7f);

    gpm->controls.isReverse = true;
    // The slider still stands at 0.7 while the demand is set to 1 by hand, so a handler that
    // copied the slider would be caught by the next check.
    gpm->controls.f_DiffInSpeed = 1.0f;
    gpm->controls.OnAccelerometerSlider();
    EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed, 1.0f) << "a reverse run keeps full demand";
    gpm->controls.isReverse = false;

    gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
    gpm->controls.OnAccelerometerSlider();
    EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed, 1.0f) << "the throttle waits for its own tutorial step";

    // At the throttle step, exactly half way does not move the tutorial on; past it does.
    gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::Accelration);
    throttle->SetValue(0.5f);
    gpm->controls.OnAccelerometerSlider();
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Accelration);
    throttle->SetValue(0.51f);
    gpm->controls.OnAccelerometerSlider();
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Break);
}

// ---------------------------------------------------------------------------------------
// Horn zones

struct HornCase {
    // One pass through a horn zone: the XP before and after, whether the horn sounded, and the
    // warning text expected at the end.
    const char* what;
    int xpBefore;
    bool sounded;
    int xpAfter;
    const char* message;
};

TEST_F(GamePlayManagerControlsTest, AHornZonePaysOnceAndASilentOneCostsDownToZero) {
    // The trigger callbacks are called directly on a handler marked as the engine's, so no physics
    // step or moving train is needed.
    auto* engine = tl::GameObject::Create("EngineTrigger")->AddComponent<TrainCollisionHandler>();
    engine->IsEngine = true;
    // Sounding the horn adds 250 and silence takes 100, but never below zero: 250 becomes 150,
    // while 60 becomes 0 and not -40. The message names the full 100 even when less was taken.
    const HornCase cases[] = {
        {"horn held through the zone", 0, true, 250, "250XP"},
        {"silent", 250, false, 150, "- 100XP"},
        {"silent with little XP", 60, false, 0, "- 100XP"},
        {"silent with none", 0, false, 0, "- 100XP"},
    };
    for (const HornCase& c : cases) {
        SCOPED_TRACE(c.what);
        tl::GameObject* zone = tl::GameObject::Create("Horn");
        auto* box = zone->AddComponent<tl::BoxCollider>();
        box->SetIsTrigger(true);
        // The trigger state makes this collider a horn zone. Each round needs a new zone because
        // leaving one deactivates it.
        zone->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = eTRIGGER_STATE::Horn;
        gpm->scoring.mi_XPPoint = c.xpBefore;
        // Cleared so that the text checked below must come from this round and not from the one
        // before.
        gpm->screen._WarningText->text.clear();

        engine->OnTriggerEnter(box);
        EXPECT_TRUE(gpm->controls.mb_HornEnabled);
        // Thirty reports in one zone must pay 250 once and not 7500 in all, so the payment cannot
        // depend on how long the horn is held.
        if (c.sounded) {
            // The button reports every frame it is held.
            for (int frame = 0; frame < 30; ++frame) gpm->controls.OnHornClick();
        }
        engine->OnTriggerExit(box);
        EXPECT_EQ(gpm->scoring.mi_XPPoint, c.xpAfter);
        EXPECT_EQ(gpm->screen._WarningText->text, c.message);
        // White marks the reward and red the penalty, so the colour has to be set with each
        // message, or it would carry over from the last zone.
        EXPECT_EQ(gpm->screen._WarningText->color, c.sounded ? tl::Color::white() : tl::Color::red());
        EXPECT_FALSE(gpm->controls.mb_HornEnabled);
        EXPECT_FALSE(zone->activeSelf()) << "a horn zone is gone once left";
    }
    // The horn outside any zone earns nothing.
    gpm->controls.OnHornClick();
    EXPECT_EQ(gpm->scoring.mi_XPPoint, 0);
}

// ---------------------------------------------------------------------------------------
// Cameras

struct CameraCase {
    // The view counter before a press, the camera mode expected after it, and the counter the
    // press leaves behind.
    int counter;
    M mode;
    int counterAfter;
};

TEST_F(GamePlayManagerControlsTest, TheCameraButtonCyclesFrontWholeTrainAndChaseViews) {
    // A press adds one and then picks the view: 0 gives 1 and the front view, 1 gives 2 and the
    // whole train. From 2 upwards the counter wraps to 0, the chase view. A counter of -3 becomes
    // -2, which has no view, so the mode stays as it was.
    const CameraCase cases[] = {
        {0, M::FrontView, 1}, {1, M::TrainFullView, 2}, {-1, M::FreeHandView, 0},
        {2, M::FreeHandView, 0}, {7, M::FreeHandView, 0}, {-3, M::DriverView, -2},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.counter);
        // No view in the cycle is the driver's, so finding this mode afterwards means the press
        // left the camera alone.
        GlobalVariables::mCameraMode = M::DriverView;
        gpm->cameras.iCameraCurrentView = c.counter;
        gpm->cameras.OnChangeCameraButtonClick();
        EXPECT_EQ(GlobalVariables::mCameraMode, c.mode);
        EXPECT_EQ(gpm->cameras.iCameraCurrentView, c.counterAfter);
    }
}

TEST_F(GamePlayManagerControlsTest, AFixedCameraLocksTheButtonAndTheCycleRestartsFromTheChaseView) {
    gpm->cameras.iCameraCurrentView = 0;
    gpm->cameras.OnChangeCameraButtonClick();
    ASSERT_EQ(GlobalVariables::mCameraMode, M::FrontView);

    tl::GameObject* viewpoint = tl::GameObject::Create("CrossingView");
    // Entry stores the counter, here 1, in cameraOldTag and takes the viewpoint as target. While
    // the fixed camera is on, presses change neither the mode nor the counter.
    gpm->cameras.OnStaticCameraEntry(M::OnPlaceView, viewpoint);
    EXPECT_TRUE(Logged("cameraOldTag :1"));
    EXPECT_EQ(gpm->cameras.cameraOldTag, 1);
    EXPECT_EQ(gpm->cameras._currentTraget.get(), viewpoint);
    EXPECT_EQ(GlobalVariables::mCameraMode, M::OnPlaceView);
    for (int press = 0; press < 3; ++press) gpm->cameras.OnChangeCameraButtonClick();
    EXPECT_EQ(GlobalVariables::mCameraMode, M::OnPlaceView);
    EXPECT_EQ(gpm->cameras.iCameraCurrentView, 1);

    // Leaving goes to the chase view and not back to the front view in use before. The next press
    // gives the front view, which shows the counter restarted from 0; from 1 it would have given
    // the whole train.
    gpm->cameras.OnStaticCameraExit();
    EXPECT_FALSE(gpm->cameras.isStaticCamera);
    EXPECT_EQ(GlobalVariables::mCameraMode, M::FreeHandView);
    gpm->cameras.OnChangeCameraButtonClick();
    EXPECT_EQ(GlobalVariables::mCameraMode, M::FrontView);

    // Another kind of fixed camera leaves the station target alone.
    gpm->cameras.OnStaticCameraEntry(M::DriverView, nullptr);
    EXPECT_EQ(gpm->cameras._currentTraget.get(), viewpoint);
}

TEST_F(GamePlayManagerControlsTest, CameraNumbersPickTheirViews) {
    const std::pair<int, M> cases[] = {{0, M::FreeHandView}, {1, M::FrontView},   {2, M::FrontView},
                                       {3, M::TrainFullView}, {4, M::StationView}, {10, M::CrashView},
                                       {7, M::BridgeView_1}};
    for (const auto& [tag, mode] : cases) {
        // Number 7 has no view of its own here, so the mode set beforehand must survive. The
        // counter takes the number even then. Numbers 1 and 2 share the front view.
        GlobalVariables::mCameraMode = M::BridgeView_1;
        gpm->cameras.SetCameraBasedOnTag(tag);
        EXPECT_EQ(GlobalVariables::mCameraMode, mode) << tag;
        EXPECT_EQ(gpm->cameras.iCameraCurrentView, tag);
    }
}

// ---------------------------------------------------------------------------------------
// The dispatchers

TEST_F(GamePlayManagerControlsTest, WhileTheTutorialCompletePopUpShowsOnlyItsContinueButtonAnswers) {
    tl::GameObject* done = PopUp("NewTutorialUI");
    gpm->tutorial.NewTutorialUI = done;
    auto* enabler = tl::GameObject::Create("LevelEnabler")->AddComponent<LevelEnabler>();
    gpm->tutorial.isTutorialCompletePopUpShow = true;
    const std::vector<std::string> names{"PauseButton", "CameraButton", "Light",  "ReverseBtn", "Horn",
                                         "InsOkButton",  "Resume",       "Retry",  "Home",       "NextLevel"};
    const eGAME_STATE states[] = {eGAME_STATE::GamePlay, eGAME_STATE::Pause, eGAME_STATE::LevelComplete,
                                  eGAME_STATE::Instruction};
    // Forty pairs of state and name go to both dispatchers. The state is set anew before each
    // pair, so a change made by one name cannot hide in the next.
    for (eGAME_STATE state : states) {
        for (const std::string& name : names) {
            GlobalVariables::mGameState = state;
            gpm->OnButtonClick(name);
            enabler->OnButtonClick(name);
            EXPECT_EQ(GlobalVariables::mGameState, state) << name;
        }
    }
    // Longer than the delay of a pause, so a reaction that was only scheduled would have shown by
    // now. Instruction is simply the state the last round set.
    Seconds(1.5);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction) << "nothing was scheduled";
    EXPECT_EQ(GlobalVariables::mCameraMode, M::FreeHandView);
    EXPECT_FALSE(gpm->controls.isLightsOn);
    EXPECT_FALSE(gpm->controls.isReverse);
    EXPECT_FALSE(Shown(pause));

    // The controller's own dispatcher ignores even the continue button; the level scene's
    // dispatcher takes it.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    gpm->OnButtonClick("tutorialContinue");
    EXPECT_TRUE(gpm->tutorial.isTutorialCompletePopUpShow);
    enabler->OnButtonClick("tutorialContinue");
    EXPECT_FALSE(gpm->tutorial.isTutorialCompletePopUpShow);
    EXPECT_FALSE(done->activeSelf());
    EXPECT_TRUE(timer->isTimmerUpdate);
    EXPECT_EQ(tl::PlayerPrefs::GetInt("Qovra_TutorialDone"), 1);
    EXPECT_FALSE(gpm->tutorial.isTutorialMode);
}

TEST_F(GamePlayManagerControlsTest, TutorialStepsGateTheDrivingButtons) {
    gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
    // Each of these buttons works in normal driving, but at the horn step none of them may change
    // the state, the lights, the direction or the camera.
    for (const char* name : {"PauseButton", "Light", "ReverseBtn", "CameraButton"}) gpm->OnButtonClick(name);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_FALSE(gpm->controls.isLightsOn);
    EXPECT_FALSE(gpm->controls.isReverse);
    EXPECT_EQ(GlobalVariables::mCameraMode, M::FreeHandView);

    // The camera step: the first press changes the hint, the second moves on to the timer hint
    // and brings the chase view back.
    gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
    gpm->OnButtonClick("CameraButton");
    EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::CameraDriverMode);
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::CameraButton);
    EXPECT_EQ(GlobalVariables::mCameraMode, M::FrontView);
    // The counter stands at 1, so an ordinary press would show the whole train. At this tutorial
    // step the second press resets it to 0 instead.
    gpm->OnButtonClick("CameraButton");
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::TimeForLevels);
    EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::CameraFreeHandMode);
    EXPECT_EQ(GlobalVariables::mCameraMode, M::FreeHandView);
    EXPECT_EQ(gpm->cameras.iCameraCurrentView, 0);

    // The OK button walks the hints; at the horn hint it ends the guided part.
    const e_INSTRUCTION_STATE walk[] = {e_INSTRUCTION_STATE::SpeedLimit, e_INSTRUCTION_STATE::Speed,
                                        e_INSTRUCTION_STATE::XpPoints, e_INSTRUCTION_STATE::Accelration};
    // The camera step left the tutorial at TimeForLevels, so the first OK leads to SpeedLimit, and
    // the array lists the state after each press.
    for (e_INSTRUCTION_STATE next : walk) {
        gpm->OnButtonClick("InsOkButton");
        EXPECT_EQ(GlobalVariables::mInsState, next);
    }
    gpm->OnButtonClick("InsOkButton");
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Accelration) << "the throttle step needs the throttle";
    gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
    gpm->OnButtonClick("InsOkButton");
    EXPECT_TRUE(gpm->tutorial.isTutorialCompletePopUpShow);
    EXPECT_FALSE(timer->isTimmerUpdate) << "the clock waits until the pop-up is answered";
    EXPECT_FALSE(gpm->tutorial.IsInstructionAvlaiable);
    EXPECT_EQ(tl::PlayerPrefs::GetInt("TutorialComplete"), 1);
    EXPECT_TRUE(Logged("TutorialComplete"));
}

TEST_F(GamePlayManagerControlsTest, ATutorialHintStopsTheGameAndItsOkButtonResumes) {
    // A left-hand hint is split in two: the main state says that a direction is to change, and the
    // sub-state says which way. The game stops a moment later, so the state is still GamePlay
    // straight after the call.
    gpm->tutorial.SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE::ChangeDirection_Left);
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::ChangeDirection);
    EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::ChangeDirection_Left);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    Seconds(0.25);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
    EXPECT_EQ(tl::Time::timeScale(), 0.0f);
    gpm->OnButtonClick("Halt");
    EXPECT_TRUE(Logged("Halt"));
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_EQ(tl::Time::timeScale(), 1.0f);
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);
}

TEST_F(GamePlayManagerControlsTest, PauseHoldsTheTrainFirstAndLeavingLetsTimeRunUntilTheLoad) {
    // Pausing has two stages. The state becomes Station at once, with the pop-up shown and the
    // controls hidden, and turns to Pause only later, when time stops as well. Between the two, a
    // second pause or a resume is ignored.
    gpm->OnButtonClick("PauseButton");
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
    EXPECT_TRUE(Shown(pause));
    EXPECT_FALSE(Shown(controls));
    gpm->OnButtonClick("PauseButton");
    gpm->OnButtonClick("Resume");
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station) << "the pop-up's buttons wait for the pause itself";
    // The two waits bracket the delay: still Station after 0.7 s, Pause by 0.85 s.
    Seconds(0.7);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
    Seconds(0.15);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
    EXPECT_EQ(tl::Time::timeScale(), 0.0f);

    // Retry: time runs again while the interstitial is asked for; the state stays Pause.
    gpm->OnButtonClick("Retry");
    EXPECT_EQ(tl::Time::timeScale(), 1.0f);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
    // The retry itself is only scheduled at this point, so the press alone does not leave the
    // level.
    EXPECT_TRUE(gpm->IsInvoking("RetryClicked"));
}

TEST_F(GamePlayManagerControlsTest, NextLevelAfterTheLastLevelGoesBackToTheFirst) {
    // One more than the number of levels is the value past the last level, and it wraps to 1. A
    // stored 12 is taken as it is.
    tl::PlayerPrefs::SetInt("CurrentLevel_Playerpref", GlobalVariables::iTotalLevels + 1);
    gpm->exits.NextClicked();
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 1);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "TrainSelectionPage");
    tl::PlayerPrefs::SetInt("CurrentLevel_Playerpref", 12);
    gpm->exits.NextClicked();
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 12);
}

TEST_F(GamePlayManagerControlsTest, TheRatePopUpNeverShowsOnceEitherRatePreferenceIsSet) {
    gpm->screen._RatePopUp = PopUp("RatePopUp")->GetComponent<ButtonAnims>();
    // The store is emptied before each key is written, so each of the two is shown to be enough by
    // itself.
    for (const char* key : {"DoneWithRating", "CanclRatingForCurrentGame"}) {
        tl::PlayerPrefs::DeleteAll();
        tl::PlayerPrefs::SetInt(key, 1);
        GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
        gpm->exits.OnShowRatePopUp();
        EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete) << key;
        EXPECT_FALSE(Shown(gpm->screen._RatePopUp->gameObject())) << key;
    }
    // With neither key stored, the same call now shows the pop-up. The state is still
    // LevelComplete from the loop, and cancelling returns to it and writes one of the keys that
    // block the pop-up.
    tl::PlayerPrefs::DeleteAll();
    gpm->exits.OnShowRatePopUp();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Rate);
    gpm->OnButtonClick("Cancel");
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    EXPECT_EQ(tl::PlayerPrefs::GetInt("CanclRatingForCurrentGame"), 1);
}

// ---------------------------------------------------------------------------------------
// Reverse run

TEST_F(GamePlayManagerControlsTest, TheReverseRunBacksAwayFor12SecondsAndRestoresTheCrash) {
    tl::GameObject* trainRoot = tl::GameObject::Create("Train");
    // The movement script is present but switched off, so its own updates do not act on the body
    // while the seconds run.
    trainRoot->AddComponent<TrainMovementScript>()->SetEnabled(false);
    auto* body = tl::GameObject::Create("Engine", trainRoot)->AddComponent<tl::Rigidbody>();
    // The obstacle of the last crash belonged to a computer-driven train.
    tl::GameObject* aiTrain = tl::GameObject::Create("Freight");
    auto* mover = aiTrain->AddComponent<AIWayPointMovement>();
    mover->mb_IsStart = true;
    // The waypoint lies away from where the freight train was created, so the position check can
    // tell a train sent back to its start from one left alone.
    tl::GameObject* start = tl::GameObject::Create("Waypoint0");
    start->transform().SetPosition({5, 0, 9});
    mover->_WayPoints.emplace_back(start);
    auto* obstacle = tl::GameObject::Create("Wagon", aiTrain)->AddComponent<tl::BoxCollider>();
    obstacle->SetEnabled(false);
    // These statics are how a crash hands its obstacle to the reverse run, which later enables the
    // collider again and restarts its train. Here they are set by hand in place of a real
    // collision.
    TrainCollisionHandler::disabledCollider = obstacle;
    TrainCollisionHandler::AiMovingTrainCollider = obstacle;
    tl::Ref<tl::GameObject> explosion = tl::GameObject::Create("Boom");
    explosion->tag = "Explosions";
    gpm->controls.levelCrashed = true;
    crash->GetComponent<tl::Canvas>()->SetEnabled(true);

    gpm->controls.TakeReverseDirection();
    EXPECT_FALSE(Shown(crash));
    EXPECT_TRUE(gpm->controls.isReverse);
    EXPECT_EQ(LevelEnabler::TrainDirection, -1);
    EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed, 1.0f);
    EXPECT_FALSE(mover->mb_IsStart);
    EXPECT_EQ(aiTrain->transform().position(), glm::vec3(5, 0, 9));
    Frames(1);
    EXPECT_FALSE(explosion) << "crash effects are cleared away";

    throttle->SetValue(0.2f);
    gpm->controls.OnAccelerometerSlider();
    EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed, 1.0f);
    // With the single frame already run, the waits end just before and just after 12 s. The run
    // must still be on at the first check and over at the second.
    Seconds(11.9);
    EXPECT_TRUE(gpm->controls.isReverse);
    Seconds(0.2);
    EXPECT_FALSE(gpm->controls.isReverse);
    // With the crash flag cleared, a later crash counts as a first one again and does not lose the
    // level outright.
    EXPECT_FALSE(gpm->controls.levelCrashed);
    EXPECT_EQ(LevelEnabler::TrainDirection, 1);
    EXPECT_TRUE(obstacle->enabled());
    EXPECT_TRUE(mover->mb_IsStart);
    EXPECT_FALSE(TrainCollisionHandler::AiMovingTrainCollider);
    EXPECT_EQ(body->drag, 0.0f) << "the train ends at rest, free to drive";
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
}

TEST_F(GamePlayManagerControlsTest, AnImmediateStopHoldsEveryBodyOfTheTrain) {
    tl::GameObject* trainRoot = tl::GameObject::Create("Train");
    trainRoot->AddComponent<TrainMovementScript>()->SetEnabled(false);
    std::vector<tl::Rigidbody*> bodies;
    for (const char* part : {"Engine", "Wheel1", "Compartment1"}) {
        bodies.push_back(tl::GameObject::Create(part, trainRoot)->AddComponent<tl::Rigidbody>());
        bodies.back()->SetVelocity({0, 0, 12});
    }
    gpm->controls.StopTrainImediatly();
    gpm->controls.StopTrainImediatly();
    // Three bodies stopped twice give six entries. The repeats do not add up in the physics: drag
    // is set to 1000 and not increased, and releasing each entry sets it to 0.
    EXPECT_EQ(gpm->controls.selectedBodies.size(), 6u) << "each stop adds the bodies again";
    for (tl::Rigidbody* b : bodies) {
        EXPECT_EQ(b->velocity(), glm::vec3(0.0f));
        EXPECT_EQ(b->drag, 1000.0f);
        EXPECT_EQ(b->angularDrag, 1000.0f);
    }
    gpm->controls.UnFreezeRigidBodies();
    for (tl::Rigidbody* b : bodies) EXPECT_EQ(b->drag, 0.0f);
}

}  // namespace

namespace {

// The level-scene dispatcher routes like the controller's, without the rows it lacks.
TEST_F(GamePlayManagerControlsTest, TheLevelSceneDispatcherLeavesOutTheDrivingAndCrashRows) {
    auto* enabler = tl::GameObject::Create("LevelEnabler")->AddComponent<LevelEnabler>();
    // The controller's dispatcher turns on the lights or the reverse run for such names; sent
    // here, they must leave both flags unset.
    for (const char* name : {"Light", "ReverseBtn", "DoorOpen", "Fshare"}) enabler->OnButtonClick(name);
    EXPECT_FALSE(gpm->controls.isLightsOn);
    EXPECT_FALSE(gpm->controls.isReverse);
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    // OnLevelFailed writes this text to the log when it is called in another state, so its absence
    // shows that closing the crash did not lead there.
    enabler->OnButtonClick("CloseCrash");
    EXPECT_FALSE(Logged(" show fail "));

    // Its OK button walks the hints but never finishes the tutorial.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
    // On the controller's dispatcher the same press at the horn step ends the tutorial. Here the
    // step stays and no pop-up comes, while an earlier step such as Speed still moves on to
    // XpPoints.
    enabler->OnButtonClick("InsOkButton");
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Horn);
    EXPECT_FALSE(gpm->tutorial.isTutorialCompletePopUpShow);
    gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::Speed);
    enabler->OnButtonClick("InsOkButton");
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::XpPoints);

    // A hint's OK button resumes the game.
    GlobalVariables::mGameState = eGAME_STATE::Instruction;
    // Time is stopped by hand to match a hint on screen, so the press has to restore the time
    // scale as well as the state.
    tl::Time::SetTimeScale(0.0f);
    enabler->OnButtonClick("InsOkButton");
    EXPECT_TRUE(Logged("Instruction"));
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_EQ(tl::Time::timeScale(), 1.0f);
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);

    // Pause goes through the controller's pause.
    enabler->OnButtonClick("PauseButton");
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
}

}  // namespace
