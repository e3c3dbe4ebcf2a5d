// The guided start of the first career level played through the automation driver the way a
// new player follows the hints, and the hints the tutorial zones show along the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include "app/AutomationDriver.h"
#include "app/KeyboardDriving.h"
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
#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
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

    static tl::Rect ScreenRectOf(const std::string& name) {
        tl::GameObject* g = tl::GameObject::Find(name);
        EXPECT_NE(g, nullptr) << name;
        return g ? tl::RectTransform::Of(g)->screenRect() : tl::Rect{};
    }
    static bool Overlap(const tl::Rect& a, const tl::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }

    // The hand is on screen and points at the control: its fingertip (the picture points down
    // until it is turned) is on the control or within a few pixels of it, it points towards
    // the control's middle, and it lies over no other control. The hint panel leaves the
    // control in sight.
    glm::vec2 ExpectHandAt(const std::string& control) {
        tl::Canvas::ForceUpdateCanvases();
        tl::GameObject* hand = tl::GameObject::Find("InsHand");
        if (!hand) {
            ADD_FAILURE() << "no hand";
            return {};
        }
        const tl::Rect h = tl::RectTransform::Of(hand)->screenRect();
        const glm::vec3 turned = hand->transform().localRotation() * glm::vec3(0, -1, 0);
        const glm::vec2 points(turned.x, turned.y);
        const glm::vec2 tip = h.center() + points * (h.width / 2.0f);
        const tl::Rect c = ScreenRectOf(control);
        const float reach = 30.0f;
        const std::string where = control + " hand (" + std::to_string(h.x) + ", " + std::to_string(h.y) + ") at " +
                                  std::to_string(tl::Screen::width()) + "x" + std::to_string(tl::Screen::height());
        EXPECT_TRUE(tl::Rect(c.x - reach, c.y - reach, c.width + 2 * reach, c.height + 2 * reach).Contains(tip)) << where;
        EXPECT_GT(glm::dot(points, c.center() - h.center()), 0.0f) << "the hand points away from " << where;
        EXPECT_TRUE(tl::Rect(0, 0, static_cast<float>(tl::Screen::width()), static_cast<float>(tl::Screen::height()))
                        .Contains(h.center()))
            << where;
        // A few pixels of the pulsing picture's edge may touch a neighbour; its body never does.
        const tl::Rect body(h.x + 8, h.y + 8, h.width - 16, h.height - 16);
        for (tl::Selectable* other : tl::FindObjectsOfType<tl::Selectable>()) {
            tl::GameObject* o = other->gameObject();
            if (o->name == control || !o->activeInHierarchy()) continue;
            const tl::Canvas* canvas = o->GetComponentInParent<tl::Canvas>();
            if (!canvas || !canvas->rootCanvas()->enabled()) continue;
            EXPECT_FALSE(Overlap(body, tl::RectTransform::Of(o)->screenRect())) << where << " covers " << o->name;
        }
        EXPECT_FALSE(Overlap(ScreenRectOf("InsBG"), c)) << "the hint panel hides " << control;
        return points;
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
        {"TimeForLevels", "Reach the last station before the clock runs out.", "TimerPanel"},
        {"SpeedLimit", "This is the speed limit. Above it\nyou earn no XP, so keep under it!", "SpeedLimitSign"},
        {"Speed", "This is your speed. Keep it at or\nunder the limit shown beside it.", "SpeedPanel"},
        {"XpPoints", "These are your XP: driving within the limit\nearns them, and each star lights up as they grow.", "XPPanel"},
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
    EXPECT_GT(ExpectHandAt("Accelerometer").y, 0.99f) << "drag up: the hand points up";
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
    EXPECT_EQ(Hint(), "Use this to blow the Horn at\nthe crossing and earn 250 XP.");
    EXPECT_TRUE(OkOffered());
    ExpectHandAt("Horn");
    Click("InsOkButton");

    // The guided part is over: the panel goes, the pop-up says well done.
    EXPECT_EQ(Step(), "NoInstruction");
    EXPECT_FALSE(Find("InsBG")["visible"].get<bool>());
    EXPECT_FALSE(OkOffered());
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "TutorialComplete"}})["int"], 1);
    Advance(1.0);
    // Nothing runs or answers behind the pop-up: not the clock, not a finger, not a key.
    const std::string clock = Find("TimerText")["text"].get<std::string>();
    EXPECT_EQ(Get("GameTimerHandler.isTimmerUpdate"), false);
    EXPECT_EQ(Ask({{"cmd", "click"}, {"name", "CameraButton"}})["ok"], false) << "the pop-up covers the camera button";
    tl::KeyboardDriving::Install();
    Ok({{"cmd", "key"}, {"key", "w"}, {"down", true}});
    Advance(1.0);
    Ok({{"cmd", "key"}, {"key", "w"}, {"down", false}});
    Ok({{"cmd", "key"}, {"key", "c"}});
    Advance(3.0);
    EXPECT_FLOAT_EQ(Find("Accelerometer")["value"].get<float>(), 0.0f) << "W moved the throttle under the pop-up";
    EXPECT_EQ(Get("GamePlayManager.iCameraCurrentView"), 0) << "C changed the camera under the pop-up";
    EXPECT_EQ(Find("TimerText")["text"].get<std::string>(), clock);
    EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "Qovra_TutorialDone"}})["missing"], true);
    // Return answers the pop-up.
    Ok({{"cmd", "key"}, {"key", "return"}});
    Advance(0.1);
    EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "Qovra_TutorialDone"}})["int"], 1);
    EXPECT_EQ(State(), "GamePlay");
    EXPECT_EQ(Get("GameTimerHandler.isTimmerUpdate"), true);

    // And on down the line: the throttle answers again.
    Throttle(1.0);
    Advance(8.0);
    EXPECT_FLOAT_EQ(Get("GamePlayManager.f_DiffInSpeed").get<float>(), 1.0f);
    EXPECT_GT(Get("TrainMovementScript.m_fTrainSpeed").get<float>(), 0.0f);
    EXPECT_NE(Find("TimerText")["text"].get<std::string>(), clock) << "the clock runs once the pop-up is answered";

    // The keys hold: the next run of the level is not a guided one.
    Ok({{"cmd", "load"}, {"scene", "Level1"}});
    DriveOff();
    Advance(0.5);
    EXPECT_EQ(Step(), "NoInstruction");
    EXPECT_FALSE(Find("InsBG")["visible"].get<bool>());
    EXPECT_EQ(Get("GameTimerHandler.isTimmerUpdate"), true);
    EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "Qovra_TutorialDone"}})["int"], 1);
    EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "TutorialComplete"}})["int"], 1);
}

TEST_F(InstructionHandlerLevelTest, AZoneHintReplacesAGuidedStepAndItsOkResumes) {
    StartLevel1();
    ASSERT_EQ(Step(), "CameraButton");
    GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::SpeedTrigger;
    GamePlayManager::Instance()->tutorial.SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE::SpeedLimit);
    EXPECT_EQ(Hint(), "A new speed limit! Keep under it:\nabove it you earn no XP.");
    EXPECT_TRUE(OkOffered());
    ExpectHandAt("SpeedLimitSign");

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
    EXPECT_EQ(Hint(), "Use this to blow the Horn at\nthe crossing and earn 250 XP.");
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

TEST_F(InstructionHandlerLevelTest, TheHandPointsAtEachControlOnEveryScreenShape) {
    tl::PlayerPrefs::SetInt("SwitchHintShown", 1);  // the junction's own hint is not under test here
    struct Pointed {
        e_INSTRUCTION_STATE step;
        e_INSTRUCTION_STATE sub;
        const char* control;
    };
    using I = e_INSTRUCTION_STATE;
    const Pointed steps[] = {
        {I::CameraButton, I::CameraFreeHandMode, "CameraButton"}, {I::TimeForLevels, I::CameraFreeHandMode, "TimerPanel"},
        {I::SpeedLimit, I::CameraFreeHandMode, "SpeedLimitSign"}, {I::Speed, I::CameraFreeHandMode, "SpeedPanel"},
        {I::XpPoints, I::CameraFreeHandMode, "XPPanel"},          {I::Accelration, I::CameraFreeHandMode, "Accelerometer"},
        {I::Break, I::CameraFreeHandMode, "Halt"},                {I::Horn, I::CameraFreeHandMode, "Horn"},
        {I::ChangeDirection, I::ChangeDirection_Left, "DirectionChangeSlider"},
        {I::ChangeDirection, I::ChangeDirection_Right, "DirectionChangeSlider"},
        {I::Reverse, I::CameraFreeHandMode, "Reverse"},
    };
    // 4:3, 16:10, 16:9, 2:1, a wide phone and 21:9, some at two sizes; the level starts on
    // each, as a player's screen is set before the level.
    const glm::ivec2 screens[] = {{1024, 768}, {1440, 1080}, {1680, 1050}, {1280, 720},
                                  {1920, 1080}, {2160, 1080}, {2400, 1080}, {2520, 1080}};
    for (const glm::ivec2 size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        tl::Screen::SetSize(size.x, size.y);
        StartLevel1();
        GamePlayManager* gpm = GamePlayManager::Instance();
        ASSERT_NE(gpm, nullptr);
        // A switch on offer, so that the switch slider is on screen to be pointed at.
        gpm->controls.mDirectionToChange = eDIRECTION_TO_CHANGE::Right;
        Advance(0.05);
        for (const Pointed& p : steps) {
            SCOPED_TRACE(tl::EnumToString(p.step) + " / " + tl::EnumToString(p.sub));
            GlobalVariables::mInsSubState = p.sub;
            gpm->tutorial.ChangeInstructionState(p.step);
            const glm::vec2 points = ExpectHandAt(p.control);
            if (p.step == I::Accelration) {
                EXPECT_GT(points.y, 0.99f) << "drag up: the hand points up";
            }
        }
        // A step already showing follows the screen when it changes shape (a window resized).
        gpm->tutorial.ChangeInstructionState(I::Horn);
        const bool wide = size.x >= 2 * size.y;
        tl::Screen::SetSize(wide ? size.y * 7 / 3 : size.y * 16 / 10, size.y);
        Advance(0.05);
        ExpectHandAt("Horn");
    }
    tl::Screen::SetSize(1920, 1080);
}

}  // namespace
