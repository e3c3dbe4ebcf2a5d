// The level controller on the first career level, driven headless through the automation
// driver the way the autopilot and tools drive the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "app/AutomationUi.h"
#include "scenes/menus/MenuScenes.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/trains/TrainTemplates.h"
#include "core/CoreInspectorPaths.h"
#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "level/LevelControllerInspectorPaths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/LevelDriverTest.h"
#include "train/TrainInspectorPaths.h"

namespace {

class GamePlayManagerLevelTest : public LevelDriverTest {
protected:
    Json Load(const std::string& scene) { return Ok({{"cmd", "load"}, {"scene", scene}}); }
    double Now() { return Ok({{"cmd", "step"}, {"frames", 0}})["time"].get<double>(); }

    // Several pop-ups carry buttons of the same name; the driver taps the one that is shown.
    void TapOnPausePopUp(const std::string& name) { Ok({{"cmd", "click"}, {"name", name}}); }

    void PauseFully() {
        Ok({{"cmd", "click"}, {"name", "PauseButton"}});
        WaitState("Pause", 2);
    }

};

TEST_F(GamePlayManagerLevelTest, Level1FromTheOpeningToPauseRetryAndHome) {
    // Whatever the previous level left behind, the level opens in its opening sweep.
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
    Load("Level1");
    Ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(State(), "InitialDelay");
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "DoorOpen"}})["visible"], false);

    // Three viewpoints: 1 s, 1 s and 1.5 s, then the door buttons.
    const double opening = Now();
    WaitState("StartStation", 10);
    EXPECT_NEAR(Now() - opening, 3.5, 0.1);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "DoorOpen"}})["visible"], true);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "DoorClose"}})["active"], false);

    // The doors open; the close button is offered 3 s later and sets the train off 1 s after.
    Ok({{"cmd", "click"}, {"name", "DoorOpen"}});
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "DoorOpen"}})["active"], false);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "HUD-Display"}})["visible"], true);
    Ok({{"cmd", "wait"}, {"for", {{"active", "DoorClose"}}}, {"timeout", 5}});
    EXPECT_EQ(State(), "StartStation");
    Ok({{"cmd", "click"}, {"name", "DoorClose"}});
    WaitState("GamePlay", 3);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "Catch-LeaveTrain"}})["visible"], false);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "Accelerometer"}})["visible"], true);
    EXPECT_EQ(Get("GlobalVariables.mCameraMode"), "FreeHandView");

    // Full throttle: the demand follows the slider and the read-out climbs.
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "SpeedText"}})["text"], "0");
    Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    Ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_FLOAT_EQ(Get("GamePlayManager.f_DiffInSpeed").get<float>(), 1.0f);
    // The drive picks up slowly, as a heavy train does.
    Ok({{"cmd", "advance"}, {"seconds", 8}});
    const int early = std::stoi(Ok({{"cmd", "find"}, {"name", "SpeedText"}})["text"].get<std::string>());
    Ok({{"cmd", "advance"}, {"seconds", 4}});
    const int later = std::stoi(Ok({{"cmd", "find"}, {"name", "SpeedText"}})["text"].get<std::string>());
    EXPECT_GT(early, 0);
    EXPECT_GT(later, early);
    EXPECT_EQ(later, static_cast<int>(Get("TrainMovementScript.m_fTrainSpeed").get<float>()));

    // The brake button brakes while held and takes the throttle back to nothing.
    Ok({{"cmd", "press"}, {"name", "Halt"}});
    EXPECT_EQ(Get("GamePlayManager.mb_IsBreak"), true);
    EXPECT_FLOAT_EQ(Ok({{"cmd", "find"}, {"name", "Accelerometer"}})["value"].get<float>(), 0.0f);
    Ok({{"cmd", "release"}, {"name", "Halt"}});
    EXPECT_EQ(Get("GamePlayManager.mb_IsBreak"), false);

    // Pause: held like a station stop for 0.8 s, then time stops.
    Ok({{"cmd", "click"}, {"name", "PauseButton"}});
    EXPECT_EQ(State(), "Station");
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "PausePopUp"}})["visible"], true);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "GamePlayUICanvas"}})["visible"], false);
    Ok({{"cmd", "advance"}, {"seconds", 0.6}});
    EXPECT_EQ(State(), "Station");
    WaitState("Pause", 0.4);
    const double stopped = Now();
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_DOUBLE_EQ(Now(), stopped) << "game time stands still in the pause";

    // Resume.
    Ok({{"cmd", "click"}, {"name", "Resume"}});
    EXPECT_EQ(State(), "GamePlay");
    Ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_GT(Now(), stopped);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "GamePlayUICanvas"}})["visible"], true);

    // Retry reloads the level: a fresh controller and a fresh opening.
    PauseFully();
    TapOnPausePopUp("Retry");
    Ok({{"cmd", "wait"}, {"for", {{"state", "InitialDelay"}}}, {"timeout", 2}});
    EXPECT_EQ(Ask({{"cmd", "scene"}})["scene"], "Level1");
    EXPECT_EQ(Get("GamePlayManager.mi_XPPoint"), 0);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "SpeedText"}})["text"], "0");

    // Home loads the menu.
    DriveOff();
    PauseFully();
    TapOnPausePopUp("Home");
    Ok({{"cmd", "wait"}, {"for", {{"scene", "GameUI"}}}, {"timeout", 3}});
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "MenuScene");
}

TEST_F(GamePlayManagerLevelTest, ResumeBeforeThePauseTakesHoldStillStopsTime) {
    Load("Level1");
    DriveOff();
    Ok({{"cmd", "click"}, {"name", "PauseButton"}});
    Ok({{"cmd", "advance"}, {"seconds", 0.3}});
    // The pause pop-up's buttons answer only in the pause itself; the level-scene dispatcher
    // and the controller both leave "Resume" to the Pause state.
    GamePlayManager::Instance()->pause.ClosePausePopUp();
    EXPECT_EQ(State(), "GamePlay");
    WaitState("Pause", 1);
    const double stopped = Now();
    Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    EXPECT_DOUBLE_EQ(Now(), stopped);
}

TEST_F(GamePlayManagerLevelTest, EveryPathOfTheControllerTheBrakeAndTheEngineHandlerAnswersInALevel) {
    Load("Level1");
    DriveOff();
    std::size_t count = 0;
    for (const char* owner : {"GamePlayManager.", "TrainBreakScript.", "TrainCollisionHandler."}) {
        for (const std::string& path : tl::Inspector::Paths(owner)) {
            Json a = Ask({{"cmd", "get"}, {"path", path}});
            EXPECT_EQ(a["ok"], true) << path << ": " << a.dump();
            ++count;
        }
    }
    EXPECT_GT(count, 110u);
    EXPECT_EQ(Get("TrainBreakScript.isReverse"), false) << "the slot holds the brake button";
    EXPECT_EQ(Get("TrainCollisionHandler.IsEngine"), true);
    EXPECT_EQ(Get("GamePlayManager._CatchTrainUI")["visible"], false);
    EXPECT_EQ(Get("GamePlayManager._GamePlayUI")["visible"], true);
    EXPECT_EQ(Get("GamePlayManager._ExitState"), "Pause");
    EXPECT_EQ(Get("GamePlayManager.requiredXP3"), 1200);
    // Plain values can be set for a test's set-up.
    Ok({{"cmd", "set"}, {"path", "GamePlayManager.mi_XPPoint"}, {"value", 300}});
    EXPECT_EQ(GamePlayManager::Instance()->scoring.mi_XPPoint, 300);
    EXPECT_EQ(Ask({{"cmd", "set"}, {"path", "GamePlayManager._Pause"}, {"value", 1}})["ok"], false);
}

}  // namespace
