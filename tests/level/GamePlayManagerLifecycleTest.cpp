/*
 * Drives the controller's screen, station, pause, exit and tutorial parts by direct calls, without
 * loading a level, and checks the global state, flags, canvases and sounds they leave behind. Each
 * test wires just the UI objects its calls need into the controller, puts the globals in a known
 * state, makes the call and reads the result. Much of what is checked is static or global and
 * outlives a single test, so starting values are written explicitly and some are put back
 * afterwards. Where a routine works with delays, simulated seconds are run between the checks.
 */
#include <string>

#include "level/CatchTrainHandler.h"
#include "level/ControllerFixture.h"
#include "train/TrainMovementScript.h"

namespace {

// Adds a train and a speed read-out to the controller fixture. The base SetUp has to run first,
// because the controller, the sound object and the controls canvas used here come from it.
class GamePlayManagerLifecycleTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        savedFlags = {GamePlayManager::goingSlow, GamePlayManager::goingSpeed, GamePlayManager::crowdSnd};
        movement = tl::GameObject::Create("Train")->AddComponent<TrainMovementScript>();
        // The component stays disabled because the tests write m_fTrainSpeed themselves and need
        // that value to stand until UpdatedSpeed reads it.
        movement->SetEnabled(false);
        // The limit that the read-out's colour is tested against: 60 is still normal, 61 is a
        // warning.
        movement->m_iSpeedLimiterValue = 60;
        gpm->screen._gSpeed = tl::UiFactory::CreateText("SpeedText", controls, "0", {0, 0}, {200, 100})->GetComponent<tl::Text>();
        gpm->screen._cColorForNormalText = tl::Color::white();
        gpm->screen._cColorForWaringText = tl::Color::red();
    }
    void TearDown() override {
        // The indexes follow the order in which SetUp filled the array: slow, speed, crowd. The
        // flags are static, so without this the last row of a test would leak into the next one.
        GamePlayManager::goingSlow = savedFlags[0];
        GamePlayManager::goingSpeed = savedFlags[1];
        GamePlayManager::crowdSnd = savedFlags[2];
        ControllerTest::TearDown();
    }
    // The clip the train's running-sound player has now.
    std::string TrainSound() const {
        const tl::AudioSource* player = sound->_TrainSource.get();
        // A player that is missing, stopped or without a clip gives the empty string, which the
        // case table uses for "no sound was started".
        if (!player || !player->isPlaying() || !player->clip) return "";
        if (player->clip == sound->TrainSlow) return "slow";
        if (player->clip == sound->TrainSpeed) return "fast";
        if (player->clip == sound->Trainidle) return "idle";
        if (player->clip == sound->TrainCrowd) return "crowd";
        return "other";
    }

    std::array<bool, 3> savedFlags{};
    TrainMovementScript* movement = nullptr;
};

// One call of UpdatedSpeed: the flags and speed going in, the clip expected to start, and the
// flags expected afterwards.
struct SoundCase {
    const char* what;
    bool slow, fast, crowd;  // the flags left by earlier frames (or the previous level)
    float speed;
    const char* plays;       // "" when the sound is left alone
    bool slowAfter, fastAfter, crowdAfter;
};

TEST_F(GamePlayManagerLifecycleTest, TheRunningSoundChangesOnlyWhenTheSpeedCrossesIntoAnotherBand) {
    // The bands are standing at 0, slow below 50 and fast from 50 up: 49 after fast starts the
    // slow clip, 50 after slow starts the fast one. A flag that already matches the band
    // suppresses the clip, so speed 30 with the slow flag set plays nothing and leaves the crowd
    // flag false. At 0 the idle clip plays only in the row that comes in with flags set, and all
    // three are cleared.
    const SoundCase cases[] = {
        {"pulling away", false, false, false, 1, "slow", true, false, true},
        {"reaching 50", true, false, true, 50, "fast", false, true, true},
        {"still fast", false, true, true, 80, "", false, true, true},
        {"slow again after fast", false, true, true, 49, "slow", true, false, true},
        {"slow flag kept from the last level", true, false, false, 30, "", true, false, false},
        {"stopping", true, false, true, 0, "idle", false, false, false},
        {"standing", false, false, false, 0, "", false, false, false},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Silences the clip of the row before; otherwise a row that expects no sound would still
        // find the old one playing.
        sound->_TrainSource->Stop();
        GamePlayManager::goingSlow = c.slow;
        GamePlayManager::goingSpeed = c.fast;
        GamePlayManager::crowdSnd = c.crowd;
        movement->m_fTrainSpeed = c.speed;
        gpm->screen.UpdatedSpeed();
        EXPECT_EQ(TrainSound(), c.plays);
        EXPECT_EQ(GamePlayManager::goingSlow, c.slowAfter);
        EXPECT_EQ(GamePlayManager::goingSpeed, c.fastAfter);
        EXPECT_EQ(GamePlayManager::crowdSnd, c.crowdAfter);
    }
}

TEST_F(GamePlayManagerLifecycleTest, TheSpeedometerShowsReverseAndTheLimit) {
    movement->m_fTrainSpeed = 42;
    gpm->screen.UpdatedSpeed();
    EXPECT_EQ(gpm->screen._gSpeed->text, "42");
    EXPECT_EQ(gpm->screen._gSpeed->color, tl::Color::white());
    movement->m_fTrainSpeed = 61;
    gpm->screen.UpdatedSpeed();
    EXPECT_EQ(gpm->screen._gSpeed->color, tl::Color::red()) << "above the limit";
    // Returning to exactly 60 after the red reading shows both that the comparison is strict and
    // that the warning colour is taken back.
    movement->m_fTrainSpeed = 60;
    gpm->screen.UpdatedSpeed();
    EXPECT_EQ(gpm->screen._gSpeed->color, tl::Color::white()) << "at the limit";

    // With direction -1 the number gets an "R" prefix, so 12 reads "R12". ReverseDone stays false
    // while the train still moves and turns true once the speed is 0.
    LevelEnabler::TrainDirection = -1;
    movement->m_fTrainSpeed = 12;
    gpm->screen.UpdatedSpeed();
    EXPECT_EQ(gpm->screen._gSpeed->text, "R12");
    EXPECT_FALSE(LevelEnabler::ReverseDone);
    movement->m_fTrainSpeed = 0;
    gpm->screen.UpdatedSpeed();
    EXPECT_EQ(gpm->screen._gSpeed->text, "R0");
    EXPECT_TRUE(LevelEnabler::ReverseDone);
}

TEST_F(GamePlayManagerLifecycleTest, TheDoorRoutineOffersTheCloseButtonThenSetsTheDriverOff) {
    tl::GameObject* doors = tl::UiFactory::CreateCanvas("Catch-LeaveTrain");
    gpm->screen._CatchTrainUI = doors;
    gpm->screen._HUDUI = tl::UiFactory::CreateCanvas("HUD-Display");
    // Both canvases start hidden, so the later Shown checks can pass only if the routine itself
    // brought them up.
    doors->GetComponent<tl::Canvas>()->SetEnabled(false);
    controls->GetComponent<tl::Canvas>()->SetEnabled(false);
    tl::GameObject* open = tl::UiFactory::CreateButton("DoorOpen", doors, "OPEN", {0, 0}, {100, 100});
    tl::GameObject* close = tl::UiFactory::CreateButton("DoorClose", doors, "CLOSE", {200, 0}, {100, 100});
    close->SetActive(false);
    auto* handler = doors->AddComponent<CatchTrainHandler>();
    handler->SetEnabled(false);  // the door-button start
    handler->btnDoor = {open, close};

    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    gpm->stations.DoorAfterInitialCameraPos();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::StartStation);
    EXPECT_TRUE(Shown(doors));

    gpm->OnButtonClick("DoorOpen");
    EXPECT_FALSE(open->activeSelf());
    EXPECT_TRUE(Shown(gpm->screen._HUDUI.get()));
    // The two waits bracket the delay: at 2.9 s the close button is still inactive, at 3.1 s it is
    // active.
    Seconds(2.9);
    EXPECT_FALSE(close->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(close->activeSelf());
    // Offering the close button does not start the drive; the state moves on only after DoorClose
    // is pressed and its own delay has run.
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::StartStation);

    gpm->OnButtonClick("DoorClose");
    Seconds(1.05);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_FALSE(close->activeSelf());
    EXPECT_FALSE(Shown(doors));
    EXPECT_TRUE(Shown(controls));
    EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FreeHandView);
    EXPECT_TRUE(timer->isTimmerUpdate) << "no tutorial: the clock runs";
}

TEST_F(GamePlayManagerLifecycleTest, TheGuidedStartKeepsTheClockStopped) {
    // The mode is global, so it is saved here and restored on the last line. EXPECT failures do
    // not end the test, so the restore is still reached.
    const bool single = GlobalVariables::isSinglePlayerMode;
    GlobalVariables::isSinglePlayerMode = true;
    gpm->stations.StartGamePlayAfterInitialCameraPos();
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::CameraButton);
    EXPECT_TRUE(gpm->tutorial.isTutorialMode);
    EXPECT_TRUE(gpm->tutorial.IsInstructionAvlaiable);
    EXPECT_FALSE(timer->isTimmerUpdate);

    // Once the tutorial has been done, never again.
    tl::PlayerPrefs::SetInt("Qovra_TutorialDone", 1);
    // The same call is repeated on the same controller, so it must also clear the tutorial mode
    // that the first call set and start the clock.
    gpm->stations.StartGamePlayAfterInitialCameraPos();
    EXPECT_FALSE(gpm->tutorial.isTutorialMode);
    EXPECT_TRUE(timer->isTimmerUpdate);
    GlobalVariables::isSinglePlayerMode = single;
}

TEST_F(GamePlayManagerLifecycleTest, TheExitAndSharePopUpsRestoreWhereThePlayerWas) {
    gpm->screen._ExitPopUp = PopUp("ExitCanvas")->GetComponent<ButtonAnims>();
    gpm->screen._LevelComplete = PopUp("LevelComplete")->GetComponent<ButtonAnims>();
    gpm->screen._SharePopUp = PopUp("SharePopUp")->GetComponent<ButtonAnims>();

    // Both values are set opposite to what CloseExit must leave, so the checks prove that it
    // leaves the play area and restarts time.
    GamePlayManager::InPlayArea = true;
    tl::Time::SetTimeScale(0.0f);
    gpm->exits.CloseExit();
    EXPECT_FALSE(GamePlayManager::InPlayArea);
    EXPECT_EQ(tl::Time::timeScale(), 1.0f);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);

    // _ExitState names the state to go back to. With LevelComplete, OnPlayOnClick restores that
    // state and shows its pop-up again.
    gpm->pause._ExitState = eGAME_STATE::LevelComplete;
    gpm->exits.OnPlayOnClick();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    EXPECT_TRUE(Shown(gpm->screen._LevelComplete->gameObject()));

    // The button by itself only logs here and keeps the state; the change to Share comes from the
    // separate OnSharePopUp call. The back key then leads from Share to LevelComplete again.
    gpm->OnButtonClick("Share");  // the level-complete pop-up's share button
    EXPECT_TRUE(Logged("share clicked "));
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    gpm->exits.OnSharePopUp();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Share);
    EXPECT_TRUE(Shown(gpm->screen._SharePopUp->gameObject()));
    gpm->OnButtonClick(GamePlayManager::kBackKeyName);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);

    gpm->pause._ExitState = eGAME_STATE::Pause;
    // Set explicitly, so that an unchanged ExitPopUp shows that OnPlayOnClick did not write the
    // remembered Pause state.
    GlobalVariables::mGameState = eGAME_STATE::ExitPopUp;
    gpm->exits.OnPlayOnClick();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::ExitPopUp) << "other states only close the pop-up";
}

}  // namespace
