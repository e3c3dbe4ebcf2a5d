// The driver's interface commands, played against the interface demo scene.
#include "app/AutomationUi.h"

#include <gtest/gtest.h>

#include "app/AutomationDriver.h"
#include "demo/UiDemoScene.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

using Json = nlohmann::json;

namespace {

// Plays requests against the demo scene, which is loaded again for each test. Tests read game
// state back through the driver's own get and find where they can, and touch objects directly only
// to set up a case or to check an effect.
class AutomationUiTest : public UiTest {
protected:
    // The scene has to be registered before the load request can name it. The assertion is fatal
    // on purpose: when loading fails, gtest skips the test body instead of running it without a
    // scene.
    void SetUp() override {
        UiTest::SetUp();
        tl::RegisterUiDemoScene();
        tl::RegisterUiAutomation(driver);
        const Json loaded = Ask({{"cmd", "load"}, {"scene", "UiDemo"}});
        ASSERT_TRUE(loaded["ok"].get<bool>()) << loaded.dump();
    }
    Json Ask(const Json& request) { return driver.Handle(request); }
    // For requests that must succeed. The check is not fatal, so the reply is returned either way
    // and a failure prints both the request and the answer.
    Json Ok(const Json& request) {
        Json a = Ask(request);
        EXPECT_TRUE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
        return a;
    }
    // For requests that must be refused. A reply without an error text gives an empty string, so a
    // later search for a phrase in it fails as well.
    std::string Error(const Json& request) {
        Json a = Ask(request);
        EXPECT_FALSE(a["ok"].get<bool>()) << request.dump() << " -> " << a.dump();
        return a.value("error", std::string());
    }

    // gtest builds a new fixture object for each test, so the driver is new as well and SetUp has
    // to register the interface commands on it each time.
    tl::AutomationDriver driver;
};

TEST_F(AutomationUiTest, TheDemoIsDrivenEntirelyThroughTheDriver) {
    Json f = Ok({{"cmd", "find"}, {"name", "DemoButton"}});
    EXPECT_TRUE(f["found"].get<bool>());
    EXPECT_TRUE(f["visible"].get<bool>());
    EXPECT_TRUE(f["interactable"].get<bool>());
    EXPECT_EQ(f["text"], "Press");

    // No step is asked for between the clicks or before the count is read, so each click must have
    // been pressed, released and counted by the time its reply arrives.
    Ok({{"cmd", "click"}, {"name", "DemoButton"}});
    Ok({{"cmd", "click"}, {"name", "DemoButton"}});
    EXPECT_EQ(Ok({{"cmd", "get"}, {"path", "UiDemoController.clicks"}})["value"], 2);
    Ok({{"cmd", "wait"}, {"for", {{"text", "StatusText"}, {"equals", "Clicks: 2"}}}, {"timeout", 1}});

    // The value is checked three ways: in the command's reply, through a separate find, and in the
    // status text that the demo writes from it.
    const Json s = Ok({{"cmd", "slider"}, {"name", "DemoSlider"}, {"value", 0.8}});
    EXPECT_FLOAT_EQ(s["value"].get<float>(), 0.8f);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "DemoSlider"}})["value"].get<float>(), 0.8f);
    Ok({{"cmd", "wait"}, {"for", {{"text", "StatusText"}, {"equals", "Slider: 0.8"}}}, {"timeout", 1}});

    // The pop-up: hidden, then shown with its entry animations, then closed.
    EXPECT_FALSE(Ok({{"cmd", "find"}, {"name", "PopUpTitle"}})["visible"].get<bool>());
    Ok({{"cmd", "click"}, {"name", "OpenPopUp"}});
    // The wait ends as soon as the title counts as visible, which can be before its entry
    // animation is over. The extra second lets the fourth colour component, the alpha, reach 1
    // before it is read.
    Ok({{"cmd", "wait"}, {"for", {{"visible", "PopUpTitle"}}}, {"timeout", 2}});
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    const Json title = Ok({{"cmd", "find"}, {"name", "PopUpTitle"}});
    EXPECT_FLOAT_EQ(title["color"][3].get<float>(), 1.0f);
    EXPECT_EQ(title["text"], "Hello from the pop-up");
    // The page under the pop-up is covered.
    EXPECT_NE(Error({{"cmd", "click"}, {"name", "DemoButton"}}).find("covered by"), std::string::npos);
    Ok({{"cmd", "click"}, {"name", "ClosePopUp"}});
    // Gives the closing time to finish; only then are the controls expected to be on a hidden
    // canvas.
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_FALSE(Ok({{"cmd", "get"}, {"path", "UiDemoController.popUpShown"}})["value"].get<bool>());
    // The button can still be found by name after closing, so the refusal names the hidden canvas
    // rather than a missing object.
    const std::string hidden = Error({{"cmd", "click"}, {"name", "ClosePopUp"}});
    EXPECT_NE(hidden.find("hidden canvas (PopUpCanvas)"), std::string::npos) << hidden;
    Ok({{"cmd", "click"}, {"name", "DemoButton"}});
    // Two clicks from before and this one make three; the click refused under the pop-up was not
    // counted.
    EXPECT_EQ(Ok({{"cmd", "get"}, {"path", "UiDemoController.clicks"}})["value"], 3);
}

TEST_F(AutomationUiTest, ClicksSayWhyTheyCannotHappen) {
    EXPECT_EQ(Error({{"cmd", "click"}, {"name", "Nobody"}}), "no object named Nobody");
    tl::GameObject::Find("DemoButton")->SetActive(false);
    EXPECT_EQ(Error({{"cmd", "click"}, {"name", "DemoButton"}}), "DemoButton is inactive");
    // An inactive object is still found, with active reported as false. A name that nothing has is
    // also a successful find, with found false, whereas click treats both cases as errors.
    const Json f = Ok({{"cmd", "find"}, {"name", "DemoButton"}});
    EXPECT_TRUE(f["found"].get<bool>());
    EXPECT_FALSE(f["active"].get<bool>());
    EXPECT_FALSE(Ok({{"cmd", "find"}, {"name", "Nobody"}})["found"].get<bool>());

    tl::GameObject* off = tl::GameObject::Find("OpenPopUp");
    // Moves the button past the left edge of the screen, where x starts at 0. It stays active, so
    // its position is the only reason left to refuse the click.
    off->transform().SetPosition({-500, 540, 0});
    EXPECT_NE(Error({{"cmd", "click"}, {"name", "OpenPopUp"}}).find("off the screen"), std::string::npos);
    // The object exists but has no slider, and in the next request the slider exists but was never
    // pressed: each error speaks of the control's state, not of its name.
    EXPECT_NE(Error({{"cmd", "slider"}, {"name", "StatusText"}, {"value", 1}}).find("not a slider"), std::string::npos);
    EXPECT_NE(Error({{"cmd", "release"}, {"name", "DemoSlider"}}).find("not pressed"), std::string::npos);
}

TEST_F(AutomationUiTest, PressAndReleaseHoldAControlAcrossFrames) {
    Ok({{"cmd", "press"}, {"name", "DemoButton"}});
    tl::GameObject* button = tl::GameObject::Find("DemoButton");
    // Read without a step in between, so the press must have reached the button before the command
    // replied.
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.2f);  // the press effect
    Ok({{"cmd", "step"}, {"frames", 10}});
    // Ten frames of holding count nothing; the click comes with the release.
    EXPECT_EQ(Ok({{"cmd", "get"}, {"path", "UiDemoController.clicks"}})["value"], 0);
    Ok({{"cmd", "release"}, {"name", "DemoButton"}});
    EXPECT_EQ(Ok({{"cmd", "get"}, {"path", "UiDemoController.clicks"}})["value"], 1);
    // A condition that already holds passes even with a timeout of 0.
    Ok({{"cmd", "wait"}, {"for", {{"active", "DemoButton"}}}, {"timeout", 0}});
    // A name that nothing has is not refused at once: the object might still appear, so the wait
    // runs until its timeout.
    EXPECT_NE(Error({{"cmd", "wait"}, {"for", {{"active", "Nobody"}}}, {"timeout", 0.1}}).find("timed out"),
              std::string::npos);
    // A text condition without the text to compare is answered with a message that names the
    // absent key.
    EXPECT_NE(Error({{"cmd", "wait"}, {"for", {{"text", "StatusText"}}}, {"timeout", 0.1}}).find("equals"),
              std::string::npos);
}

TEST_F(AutomationUiTest, RawTouchesAndKeysReachTheInput) {
    Ok({{"cmd", "touch"}, {"id", 2}, {"phase", "began"}, {"x", 10}, {"y", 20}});
    // The injected touch shows up in Input once a frame has run.
    Ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_EQ(tl::Input::touchCount(), 1);
    EXPECT_EQ(tl::Input::GetTouch(0).position, glm::vec2(10, 20));
    // An ending touch is accepted without a position, while a beginning one further down is
    // refused for the lack of it.
    Ok({{"cmd", "touch"}, {"id", 2}, {"phase", "ended"}});
    Ok({{"cmd", "key"}, {"key", "escape"}, {"down", true}});
    Ok({{"cmd", "step"}, {"frames", 1}});
    // A lifted finger stays in the list for the frame in which it ended, so that code polling the
    // input can see the Ended phase.
    EXPECT_EQ(tl::Input::GetTouch(0).phase, tl::TouchPhase::Ended);
    EXPECT_TRUE(tl::Input::BackKeyDown());
    EXPECT_NE(Error({{"cmd", "touch"}, {"id", 3}, {"phase", "began"}}).find("needs"), std::string::npos);
    EXPECT_NE(Error({{"cmd", "touch"}, {"id", 3}, {"phase", "wiggle"}, {"x", 1}, {"y", 1}}).find("unknown phase"),
              std::string::npos);
    EXPECT_EQ(Error({{"cmd", "key"}, {"key", "hyper"}}), "unknown key hyper");
    // A click while a test holds finger 0 uses another finger.
    Ok({{"cmd", "touch"}, {"id", 0}, {"phase", "began"}, {"x", 5}, {"y", 5}});
    Ok({{"cmd", "step"}, {"frames", 1}});
    Ok({{"cmd", "click"}, {"name", "DemoButton"}});
    EXPECT_EQ(Ok({{"cmd", "get"}, {"path", "UiDemoController.clicks"}})["value"], 1);
    // After one more frame the click's own finger has left the list and only the held finger 0
    // remains.
    Ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_EQ(tl::Input::touchCount(), 1);
    EXPECT_EQ(tl::Input::GetTouch(0).fingerId, 0);
}

TEST_F(AutomationUiTest, HeldSlidersSpringBackOnRelease) {
    auto* slider = tl::GameObject::Find("DemoSlider")->GetComponent<tl::Slider>();
    // Stands in for a control that returns to zero when let go. It shows whether the slider
    // command has lifted its finger yet.
    slider->onPointerUp.AddListener([slider] { slider->SetValue(0.0f); });
    // With hold set the finger stays down, so the listener has not run and the value is still 0.3.
    // The release then sets it to 0.
    Ok({{"cmd", "slider"}, {"name", "DemoSlider"}, {"value", 0.3}, {"hold", true}});
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    Ok({{"cmd", "release"}, {"name", "DemoSlider"}});
    EXPECT_EQ(slider->value(), 0.0f);
}

}  // namespace

namespace {

// Does not load the demo: the scene holds just what the test creates, and the test owns its
// driver.
class AutomationSceneTapTest : public UiTest {};

TEST_F(AutomationSceneTapTest, ObjectsInTheSceneAreTappedWhereTheCameraShowsThem) {
    tl::AutomationDriver driver;
    tl::RegisterUiAutomation(driver);
    tl::GameObject* cam = tl::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<tl::Camera>();
    // A bare object with no image or other component added, so its position alone decides where
    // the tap lands.
    tl::GameObject* level = tl::GameObject::Create("Level7");
    level->transform().SetPosition({0, 0, 10});
    tl::GameObject::Create("Behind")->transform().SetPosition({0, 0, -10});
    const Json a = driver.Handle({{"cmd", "click"}, {"name", "Level7"}});
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    // An object straight ahead of a camera at the origin falls on the middle of the screen, 960 by
    // 540, give or take half a pixel.
    EXPECT_NEAR(a["x"].get<float>(), 960.0f, 0.5f);
    EXPECT_NEAR(a["y"].get<float>(), 540.0f, 0.5f);
    // A point directly behind the camera projects to that same middle, so the refusal has to come
    // from its depth and not from its screen position.
    EXPECT_FALSE(driver.Handle({{"cmd", "click"}, {"name", "Behind"}})["ok"].get<bool>());
    // An interface over the scene takes the tap first.
    tl::GameObject* canvas = tl::UiFactory::CreateCanvas("Hud");
    tl::UiFactory::CreatePanel("Blocker", canvas);
    const Json covered = driver.Handle({{"cmd", "click"}, {"name", "Level7"}});
    EXPECT_EQ(covered["error"], "Level7 is covered by Blocker");
}

}  // namespace
