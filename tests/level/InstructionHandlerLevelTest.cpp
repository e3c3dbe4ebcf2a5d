// The guided start of the first career level played through the automation driver the way a
// new player follows the hints, and the hints the tutorial zones show along the line.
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
#include "level/LevelInspectorPaths.h"
#include "level/StationInspectorPaths.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/LevelDriverTest.h"
#include "train/TrainInspectorPaths.h"

namespace {

class InstructionHandlerLevelTest : public LevelDriverTest {
protected:
    bool SinglePlayer() const override { return true; }

    Json Find(const std::string& name) { return Ok({{"cmd", "find"}, {"name", name}}); }
    void Click(const std::string& name) { Ok({{"cmd", "click"}, {"name", name}}); }
    void Advance(double seconds) { Ok({{"cmd", "advance"}, {"seconds", seconds}}); }
    void Throttle(double value) { Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", value}}); }
    std::string Step() { return Get("GlobalVariables.mInsState").get<std::string>(); }
    std::string Hint() { return Find("InstructionText")["text"].get<std::string>(); }
    bool OkOffered() { return Find("InsOkButton")["visible"].get<bool>(); }
    void StartLevel1() {
        Ok({{"cmd", "load"}, {"scene", "Level1"}});
        DriveOff();
        Advance(0.2);
    }

    // The hand is on screen and its tip reaches the control: over it or just short of its
    // edge, within the control's width.
    void ExpectHandAt(const std::string& control) {
        const Json hand = Find("InsHand");
        const Json target = Find(control);
        ASSERT_TRUE(hand.contains("rect") && target.contains("rect")) << control;
        const auto& h = hand["rect"];
        const auto& c = target["rect"];
        const double centreX = (h[0].get<double>() + h[2].get<double>()) / 2.0;
        EXPECT_GE(centreX, c[0].get<double>()) << control;
        EXPECT_LE(centreX, c[2].get<double>()) << control;
        const double gapBelow = c[1].get<double>() - h[3].get<double>();  // hand under the control
        const double gapAbove = h[1].get<double>() - c[3].get<double>();  // hand over the control
        EXPECT_LE(std::max(gapBelow, gapAbove), 30.0) << control << " hand " << h.dump() << " control " << c.dump();
        EXPECT_TRUE(hand["visible"].get<bool>());
    }
};

TEST_F(InstructionHandlerLevelTest, ANewPlayerGetsThroughTheGuidedStartByFollowingTheHints) {
    StartLevel1();
    EXPECT_EQ(Step(), "CameraButton");
    EXPECT_EQ(Hint(), "Tap this icon to change the camera view.\n Touch and drag to change the angle.");
    EXPECT_TRUE(Find("InsBG")["visible"].get<bool>());
    EXPECT_FALSE(OkOffered()) << "the camera step is answered with the camera button";
    ExpectHandAt("CameraButton");
    EXPECT_EQ(Get("GameTimerHandler.isTimmerUpdate"), false) << "the clock waits for the guided part";

    // Pause and reverse do nothing while a step is shown.
    Click("PauseButton");
    Click("Reverse");
    Advance(1.0);
    EXPECT_EQ(State(), "GamePlay");
    EXPECT_EQ(Step(), "CameraButton");
    EXPECT_FALSE(Find("PausePopUp")["visible"].get<bool>());
    EXPECT_EQ(Get("GamePlayManager.isReverse"), false);

    Click("CameraButton");
    EXPECT_EQ(Hint(), "Tap again to change the camera view!!");
    ExpectHandAt("CameraButton");
    Click("CameraButton");

    struct Told {
        const char* step;
        const char* text;
        const char* control;
    };
    const Told told[] = {
        {"TimeForLevels", "Reach the station in time and get coins.", "TimerPanel"},
        {"SpeedLimit", "Watch out for the speed limit and \n drive carefully!!.", "Accelerometer"},
        {"Speed", "Monitor the speed of the train speed limit.", "SpeedPanel"},
        {"XpPoints", "You can check distance travelled!!", "XPPanel"},
    };
    for (const Told& t : told) {
        SCOPED_TRACE(t.step);
        EXPECT_EQ(Step(), t.step);
        EXPECT_EQ(Hint(), t.text);
        EXPECT_TRUE(OkOffered());
        ExpectHandAt(t.control);
        Click("InsOkButton");
    }

    EXPECT_EQ(Step(), "Accelration");
    EXPECT_EQ(Hint(), "Drag the slider up to accelerate the train.");
    EXPECT_FALSE(OkOffered());
    ExpectHandAt("Accelerometer");
    Throttle(0.5);
    Advance(0.3);
    EXPECT_EQ(Step(), "Accelration") << "half way is not yet past half way";
    Throttle(0.8);
    Advance(0.3);

    EXPECT_EQ(Step(), "Break");
    EXPECT_EQ(Hint(), "Touch and hold the button to stop the train.");
    EXPECT_FALSE(OkOffered()) << "the brake step is answered with the brake";
    ExpectHandAt("Halt");
    Click("Halt");

    EXPECT_EQ(Step(), "Horn");
    EXPECT_EQ(Get("GamePlayManager.f_DiffInSpeed").get<float>(), 0.0f) << "the brake took the throttle off";
    EXPECT_EQ(Hint(), "Use this to blow the Horn at\nthe crossing and  earn 250 Coins.");
    EXPECT_TRUE(OkOffered());
    ExpectHandAt("Horn");
    Click("InsOkButton");

    // The guided part is over: the panel goes, the pop-up says well done.
    EXPECT_EQ(Step(), "NoInstruction");
    EXPECT_FALSE(Find("InsBG")["visible"].get<bool>());
    EXPECT_FALSE(OkOffered());
    EXPECT_EQ(Hint(), "");
    Advance(1.0);
    Click("tutorialContinue");
    EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "Qovra_TutorialDone"}})["int"], 1);
    EXPECT_EQ(State(), "GamePlay");
    EXPECT_EQ(Get("GameTimerHandler.isTimmerUpdate"), true);

    // And on down the line: the throttle answers again.
    Throttle(1.0);
    Advance(8.0);
    EXPECT_FLOAT_EQ(Get("GamePlayManager.f_DiffInSpeed").get<float>(), 1.0f);
    EXPECT_GT(Get("TrainMovementScript.m_fTrainSpeed").get<float>(), 0.0f);
}

TEST_F(InstructionHandlerLevelTest, AZoneHintReplacesAGuidedStepAndItsOkResumes) {
    StartLevel1();
    ASSERT_EQ(Step(), "CameraButton");
    GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::SpeedTrigger;
    GamePlayManager::Instance()->tutorial.SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE::SpeedLimit);
    EXPECT_EQ(Hint(), "Keep an eye on the speed always!");
    EXPECT_TRUE(OkOffered());
    ExpectHandAt("Accelerometer");

    // The game stops a moment later; the panel stays readable and the OK button answers.
    WaitState("Instruction", 1);
    EXPECT_EQ(tl::Time::timeScale(), 0.0f);
    Click("InsOkButton");
    EXPECT_EQ(State(), "GamePlay");
    EXPECT_EQ(tl::Time::timeScale(), 1.0f);
    EXPECT_EQ(Step(), "NoInstruction");
    EXPECT_FALSE(Find("InsBG")["visible"].get<bool>());
    EXPECT_EQ(Hint(), "");
}

TEST_F(InstructionHandlerLevelTest, AReplayShowsNoGuidedHintsButTheZonesStillDo) {
    Ok({{"cmd", "pref_set"}, {"key", "Qovra_TutorialDone"}, {"int", 1}});
    StartLevel1();
    EXPECT_EQ(Step(), "NoInstruction");
    EXPECT_FALSE(Find("InsBG")["visible"].get<bool>());
    EXPECT_FALSE(Find("InsHand")["rect"][3].get<double>() > 0.0) << "the hand is parked off screen";
    EXPECT_EQ(Get("GameTimerHandler.isTimmerUpdate"), true);

    // Full power to the first tutorial zone, the horn's.
    Throttle(1.0);
    WaitState("Instruction", 120);
    EXPECT_EQ(Step(), "Horn");
    EXPECT_EQ(Hint(), "Use this to blow the Horn at\nthe crossing and  earn 250 Coins.");
    EXPECT_TRUE(OkOffered());
    ExpectHandAt("Horn");
    // The hand keeps pressing while the game stands still.
    const double before = Find("InsHand")["scale"][0].get<double>();
    Advance(0.35);
    EXPECT_NE(Find("InsHand")["scale"][0].get<double>(), before);
    Click("InsOkButton");
    EXPECT_EQ(State(), "GamePlay");
    EXPECT_FALSE(Find("InsBG")["visible"].get<bool>());
}

}  // namespace
