/*
 * Feeds key presses into the input layer and checks what they do to on-screen buttons and sliders.
 * The fixture builds one canvas with a throttle, a direction switch and seven buttons; recorders
 * on the buttons count presses and releases, while click listeners append to a shared list. Each
 * test presses keys through a helper that also runs a frame, then compares slider values,
 * recorders and clicks. The later tests hide, disable or cover controls to show that a key acts
 * only where a finger could.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeyboardDriving.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "support/EngineFixture.h"
#include "train/TrainDirectionChangeController.h"

namespace {

using tl::KeyCode;

// Hears what a finger on its control does.
class PressRecorder : public tl::Component {
public:
    int downs = 0, ups = 0;
    // Follows the latest event only, so it tells whether the button is down now, while the
    // counters reveal repeated presses.
    bool held = false;
    void OnPointerDown(const tl::PointerEventData&) override {
        ++downs;
        held = true;
    }
    void OnPointerUp(const tl::PointerEventData&) override {
        ++ups;
        held = false;
    }
};

class KeyboardDrivingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Input is cleared before the driving keys are installed, so a key left down by an earlier
        // test cannot act on this canvas.
        tl::Input::Reset();
        tl::KeyboardDriving::Install();
        canvas = tl::UiFactory::CreateCanvas("Controls");
        throttle = tl::UiFactory::CreateSlider("Accelerometer", canvas, {0, -300})->GetComponent<tl::Slider>();
        switcher = tl::UiFactory::CreateSlider("DirectionChangeSlider", canvas, {0, -400})->GetComponent<tl::Slider>();
        switcher->SetMinValue(-1.0f);
        switcher->SetMaxValue(1.0f);
        // The switch rests at 0, midway between its ends at -1 and 1, and is put there without
        // telling listeners.
        switcher->SetValueWithoutNotify(0.0f);
        switcher->gameObject()->AddComponent<TrainDirectionChangeController>();
        int x = -800;
        for (const char* name : {"Halt", "Horn", "Reverse", "CameraButton", "Light", "PauseButton", "DoorOpen"}) {
            tl::GameObject* b = tl::UiFactory::CreateButton(name, canvas, name, {static_cast<float>(x), 200}, {150, 90});
            // Buttons are 150 wide and 200 apart, from -800 to 400, which leaves gaps of 50 so
            // that none covers its neighbour.
            x += 200;
            recorders[name] = b->AddComponent<PressRecorder>();
            b->GetComponent<tl::Button>()->onClick.AddListener([this](const std::string& n) { clicks.push_back(n); });
        }
        Frames(1);
    }
    void TearDown() override {
        // Lets go of whatever a test still holds while the canvas and its recorders exist, before
        // the fixture is torn down.
        tl::KeyboardDriving::ReleaseAll();
        tl::Input::Reset();
        EngineTest::TearDown();
    }
    // The frame after each injection lets the change be seen, so a press and its release never
    // fall into the same frame. Tests that count frames must include this one.
    void Key(KeyCode k, bool down) {
        tl::Input::InjectKey(k, down);
        Frames(1);
    }

    tl::GameObject* canvas = nullptr;
    tl::Slider* throttle = nullptr;
    tl::Slider* switcher = nullptr;
    // Keyed by button name. Indexing with a name SetUp did not create yields a null pointer.
    std::map<std::string, PressRecorder*> recorders;
    std::vector<std::string> clicks;
};

TEST_F(KeyboardDrivingTest, HeldKeysHoldTheirButtonsDownUntilLetGo) {
    struct Case {
        KeyCode key;
        const char* control;
    };
    for (const Case& c : {Case{KeyCode::Space, "Halt"}, Case{KeyCode::H, "Horn"}}) {
        PressRecorder* r = recorders[c.control];
        Key(c.key, true);
        EXPECT_TRUE(r->held) << c.control;
        Frames(30);
        EXPECT_TRUE(r->held) << c.control << " held as long as the key";
        // One press after 31 frames shows that holding a key does not press again every frame.
        EXPECT_EQ(r->downs, 1) << c.control;
        Key(c.key, false);
        EXPECT_FALSE(r->held) << c.control;
        EXPECT_EQ(r->ups, 1) << c.control;
    }
}

TEST_F(KeyboardDrivingTest, TappedKeysClickTheirButtonsOnce) {
    struct Case {
        KeyCode key;
        const char* control;
    };
    // Space is here as well as among the held keys: letting go of Halt also counts as a click.
    const Case cases[] = {{KeyCode::R, "Reverse"},   {KeyCode::C, "CameraButton"}, {KeyCode::L, "Light"},
                          {KeyCode::P, "PauseButton"}, {KeyCode::Return, "DoorOpen"}, {KeyCode::Space, "Halt"}};
    for (const Case& c : cases) {
        clicks.clear();
        Key(c.key, true);
        Key(c.key, false);
        // Two further frames give a stray second click time to appear before the list is compared.
        Frames(2);
        EXPECT_EQ(clicks, std::vector<std::string>{c.control}) << static_cast<int>(c.key);
    }
}

TEST_F(KeyboardDrivingTest, ThrottleKeysMoveTheSliderWhileHeldAndStopAtItsEnds) {
    Key(KeyCode::W, true);
    // The press already ran one frame, so 30 pass in all: half a second at 60 frames a second,
    // hence half of kThrottleRate below.
    Frames(29);  // half a second in all
    EXPECT_NEAR(throttle->value(), 0.5f * tl::KeyboardDriving::kThrottleRate, 0.03f);
    Key(KeyCode::W, false);
    const float v = throttle->value();
    Frames(20);
    EXPECT_FLOAT_EQ(throttle->value(), v) << "stays where the key left it";
    Key(KeyCode::UpArrow, true);
    // Over three seconds, long enough to reach the end of the slider and go on pushing against it.
    Frames(200);
    EXPECT_FLOAT_EQ(throttle->value(), 1.0f);
    Key(KeyCode::UpArrow, false);
    Key(KeyCode::S, true);
    Frames(300);
    EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
    Key(KeyCode::S, false);
}

TEST_F(KeyboardDrivingTest, SwitchKeysPushTheSliderAndLettingGoSpringsItBack) {
    struct Case {
        KeyCode key;
        float pushed;
    };
    for (const Case& c : {Case{KeyCode::E, 1.0f}, Case{KeyCode::RightArrow, 1.0f}, Case{KeyCode::Q, -1.0f},
                          Case{KeyCode::LeftArrow, -1.0f}}) {
        std::vector<float> seen;
        // The listener writes to a vector local to this pass of the loop, so it has to be removed
        // before the pass ends.
        const auto id = switcher->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
        Key(c.key, true);
        EXPECT_FLOAT_EQ(switcher->value(), c.pushed);
        Frames(5);
        EXPECT_FLOAT_EQ(switcher->value(), c.pushed) << "held at the end";
        Key(c.key, false);
        EXPECT_FLOAT_EQ(switcher->value(), 0.0f);
        // Six frames of holding give one notification for the push, and the release gives one for
        // the return to 0.
        EXPECT_EQ(seen, (std::vector<float>{c.pushed, 0.0f}));
        switcher->onValueChanged.RemoveListener(id);
    }
}

TEST_F(KeyboardDrivingTest, ControlsAFingerCouldNotUseIgnoreTheirKeys) {
    // A hidden canvas, a switched-off button, a button that is not interactable.
    canvas->GetComponent<tl::Canvas>()->SetEnabled(false);
    Key(KeyCode::W, true);
    Frames(30);
    Key(KeyCode::W, false);
    Key(KeyCode::C, true);
    Key(KeyCode::C, false);
    EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
    EXPECT_TRUE(clicks.empty());

    // With the canvas back on, only the states set on Light and Horn can explain why their keys do
    // nothing.
    canvas->GetComponent<tl::Canvas>()->SetEnabled(true);
    canvas->transform().Find("Light")->gameObject()->SetActive(false);
    canvas->transform().Find("Horn")->gameObject()->GetComponent<tl::Button>()->interactable = false;
    Key(KeyCode::L, true);
    Key(KeyCode::L, false);
    Key(KeyCode::H, true);
    Key(KeyCode::H, false);
    EXPECT_TRUE(clicks.empty());
    // No click alone would not prove this, since a press without a click is possible; the recorder
    // shows the button was never pressed.
    EXPECT_EQ(recorders["Horn"]->downs, 0);
}

TEST_F(KeyboardDrivingTest, PauseKeyResumesWhenThePauseButtonIsGone) {
    tl::GameObject* resume = tl::UiFactory::CreateButton("Resume", canvas, "Resume", {0, 0}, {150, 90});
    resume->GetComponent<tl::Button>()->onClick.AddListener([this](const std::string& n) { clicks.push_back(n); });
    canvas->transform().Find("PauseButton")->gameObject()->SetActive(false);
    Key(KeyCode::P, true);
    Key(KeyCode::P, false);
    EXPECT_EQ(clicks, std::vector<std::string>{"Resume"});
}

TEST_F(KeyboardDrivingTest, AButtonThatVanishesWhileHeldIsLetGoWithoutAClick) {
    Key(KeyCode::H, true);
    ASSERT_TRUE(recorders["Horn"]->held);
    // Disabled between press and release, the button must still get its pointer-up, or it would
    // stay held, but the release must not count as a click.
    canvas->transform().Find("Horn")->gameObject()->GetComponent<tl::Button>()->interactable = false;
    Key(KeyCode::H, false);
    EXPECT_FALSE(recorders["Horn"]->held);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(KeyboardDrivingTest, APopUpOnShowTakesTheKeysFromEverythingBehindIt) {
    // A pop-up over the controls, with the screen-wide dimming layer that takes the fingers.
    tl::GameObject* popUp = tl::UiFactory::CreateCanvas("PopUp", 10);
    tl::UiFactory::CreatePanel("Dim", popUp);
    tl::GameObject* resume = tl::UiFactory::CreateButton("Resume", popUp, "RESUME", {0, 0}, {200, 90});
    resume->GetComponent<tl::Button>()->onClick.AddListener([this](const std::string& n) { clicks.push_back(n); });
    Frames(1);
    const float before = throttle->value();
    Key(KeyCode::W, true);
    Frames(30);
    Key(KeyCode::W, false);
    // Covers the held buttons, a tapped one and the switch; W above covers the throttle.
    for (KeyCode k : {KeyCode::Space, KeyCode::H, KeyCode::C, KeyCode::E}) {
        Key(k, true);
        Key(k, false);
    }
    EXPECT_EQ(throttle->value(), before);
    EXPECT_EQ(switcher->value(), 0.0f);
    EXPECT_EQ(recorders["Halt"]->downs, 0);
    EXPECT_EQ(recorders["Horn"]->downs, 0);
    // P still reaches the pop-up's own button.
    Key(KeyCode::P, true);
    Key(KeyCode::P, false);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Resume"}));
}

TEST_F(KeyboardDrivingTest, ReturnAnswersAPopUpButNeverPressesADrivingControl) {
    // The driving screen's backing-away button shares its name with a pop-up's continue.
    tl::GameObject* driving = tl::UiFactory::CreateCanvas("GamePlayUICanvas", 2);
    tl::GameObject* backUp = tl::UiFactory::CreateButton("ReverseBtn", driving, "BACK UP", {600, -300}, {150, 90});
    // Both buttons are called ReverseBtn, so the listeners record a label of their own instead of
    // the name they are passed.
    backUp->GetComponent<tl::Button>()->onClick.AddListener([this](const std::string&) { clicks.push_back("driving"); });
    // Return would otherwise click DoorOpen, and the empty list below would prove nothing about
    // the driving button.
    canvas->transform().Find("DoorOpen")->gameObject()->SetActive(false);
    Frames(1);
    Key(KeyCode::Return, true);
    Key(KeyCode::Return, false);
    EXPECT_TRUE(clicks.empty());

    tl::GameObject* crash = tl::UiFactory::CreateCanvas("LevelCrashed", 11);
    tl::GameObject* resume = tl::UiFactory::CreateButton("ReverseBtn", crash, "CONTINUE", {0, 0}, {200, 90});
    resume->GetComponent<tl::Button>()->onClick.AddListener([this](const std::string&) { clicks.push_back("pop-up"); });
    Frames(1);
    Key(KeyCode::Return, true);
    Key(KeyCode::Return, false);
    // The driving button is still there and active, so a single entry shows that Return chose the
    // pop-up's button and left the other alone.
    EXPECT_EQ(clicks, (std::vector<std::string>{"pop-up"}));
}

}  // namespace
