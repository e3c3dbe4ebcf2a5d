// Hit testing and the pointer callbacks.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

using tl::Button;
using tl::Canvas;
using tl::EventSystem;
using tl::GameObject;
using tl::Image;
using tl::Input;
using tl::TouchPhase;
using tl::UiFactory;

namespace {

// The middle of the screen. The factory places controls relative to the middle of their parent, so
// one made at {0, 0} on a canvas lies under this point.
constexpr glm::vec2 kCentre{960, 540};

class HitTestTest : public UiTest {};

TEST_F(HitTestTest, TheLaterSiblingAndTheChildAreOnTop) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* under = UiFactory::CreateImage("Under", canvas, {0, 0}, {400, 400});
    UiFactory::CreateImage("Over", canvas, {0, 0}, {200, 200});
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "Over");
    // Over reaches 100 from the centre and Under 200, so a probe 150 to the right meets Under
    // alone.
    EXPECT_EQ(EventSystem::Raycast(kCentre + glm::vec2(150, 0))->name, "Under");
    UiFactory::CreateImage("Child", under, {0, 0}, {50, 50});
    // Child was created last but is drawn along with its parent, and Under still comes before
    // Over.
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "Over");
    // Moving Under to the end takes its child along, so both now lie above Over.
    under->transform().SetAsLastSibling();
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "Child");
    EXPECT_EQ(EventSystem::RaycastAll(kCentre).size(), 3u);
    EXPECT_EQ(EventSystem::Raycast({5, 5}), nullptr);
}

TEST_F(HitTestTest, CanvasesStackBySortingOrderAndHiddenOnesAreSkipped) {
    // The canvas with the higher order is created first, so its place on top cannot come from the
    // order of creation.
    GameObject* high = UiFactory::CreateCanvas("High", 5);
    UiFactory::CreateImage("OnHigh", high, {0, 0}, {300, 300});
    GameObject* low = UiFactory::CreateCanvas("Low", 1);
    UiFactory::CreateImage("OnLow", low, {0, 0}, {600, 600});
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "OnHigh");

    high->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "OnLow");
    // The objects of a hidden canvas stay active.
    EXPECT_TRUE(GameObject::Find("OnHigh") != nullptr);

    high->GetComponent<Canvas>()->SetEnabled(true);
    // The order is a plain field written without any call, and the next hit test must still notice
    // it: 9 now beats 5.
    low->GetComponent<Canvas>()->sortingOrder = 9;
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "OnLow");
}

TEST_F(HitTestTest, WhatDoesNotTakeHitsLetsThemThrough) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    // Back is the lowest of four items that cover the same area. The other three each drop out in
    // a different way: a text that is no raycast target, a disabled image and an inactive object.
    UiFactory::CreateImage("Back", canvas, {0, 0}, {600, 600});
    GameObject* label = UiFactory::CreateText("Label", canvas, "hi", {0, 0}, {600, 600});
    GameObject* hiddenImage = UiFactory::CreateImage("Off", canvas, {0, 0}, {600, 600});
    GameObject* inactive = UiFactory::CreateImage("Inactive", canvas, {0, 0}, {600, 600});
    label->GetComponent<tl::Text>()->raycastTarget = false;
    hiddenImage->GetComponent<Image>()->SetEnabled(false);
    inactive->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "Back");

    // A hidden canvas inside a shown one hides its part, nested canvases sort with theirs.
    GameObject* group = UiFactory::CreateObject("Group", canvas, {0, 0}, {600, 600});
    // A nested canvas that does not override sorting keeps its place among its parent's children,
    // so the image in it lies over Back.
    group->AddComponent<Canvas>();
    UiFactory::CreateImage("InGroup", group, {0, 0}, {100, 100});
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "InGroup");
    group->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "Back");
}

// Raised sits on a canvas of order 0, below Top at 3. Its own canvas with overrideSorting and
// order 4 lifts it out of its parent's place.
TEST_F(HitTestTest, ANestedCanvasCanSortOverEverything) {
    GameObject* top = UiFactory::CreateCanvas("Top", 3);
    UiFactory::CreateImage("OnTop", top, {0, 0}, {600, 600});
    GameObject* base = UiFactory::CreateCanvas("Base", 0);
    GameObject* raised = UiFactory::CreateImage("Raised", base, {0, 0}, {100, 100});
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "OnTop");
    auto* c = raised->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = 4;
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "Raised");
}

// The screen's hit list is kept from one question to the next while nothing it depends on
// changes: each change below must be seen by the very next hit test. A large image lies behind
// the target and answers whenever the target has gone from under the probe.
TEST_F(HitTestTest, EveryChangeToTheInterfaceIsSeenByTheNextHitTest) {
    const glm::vec2 probe = kCentre + glm::vec2(80, 0);  // inside the target, near its right edge
    using Change = std::function<void(GameObject* canvas, GameObject* holder, GameObject* target)>;
    // One row of the table: a single change to a freshly built interface, and the name the probe
    // must then answer with.
    struct Case {
        const char* what;
        Change change;
        std::string hit;  // the probe's answer afterwards; "" for nothing
    };
    // The target spans x 860 to 1060 and the probe is at 1040. Shrunk to 100 wide, the target ends
    // at 1010; with its pivot on the right edge it ends at 960. Both leave the probe on Behind.
    // Moving the canvas to 1460 takes Behind along, so its left edge at 1160 is past the probe and
    // nothing answers, as on a screen only 1000 wide.
    const std::vector<Case> cases = {
        {"the holder moves", [](GameObject*, GameObject* h, GameObject*) { h->transform().SetLocalPosition({500, 0, 0}); },
         "Behind"},
        {"the holder moves a little, then away",
         [](GameObject*, GameObject* h, GameObject* t) {
             // The small move shifts the target to x 910 to 1110, so a point at 1100 hits it for
             // the first time. Asking here also makes the list current again, so the second move
             // must outdate it once more.
             h->transform().SetLocalPosition({50, 0, 0});
             EXPECT_EQ(EventSystem::Raycast(kCentre + glm::vec2(140, 0)), t);
             h->transform().SetLocalPosition({500, 0, 0});
         },
         "Behind"},
        {"the canvas moves", [](GameObject* c, GameObject*, GameObject*) { c->transform().SetPosition({1460, 540, 0}); },
         ""},
        {"the holder collapses", [](GameObject*, GameObject* h, GameObject*) { h->transform().SetLocalScale({0, 1, 1}); },
         "Behind"},
        {"the target shrinks",
         [](GameObject*, GameObject*, GameObject* t) { tl::RectTransform::Of(t)->SetSizeDelta({100, 100}); }, "Behind"},
        {"the target's pivot moves",
         [](GameObject*, GameObject*, GameObject* t) { tl::RectTransform::Of(t)->SetPivot({1.0f, 0.5f}); }, "Behind"},
        {"the target moves to another parent",
         [](GameObject* c, GameObject*, GameObject* t) {
             // Far is centred 600 to the right. The target keeps its local position under the new
             // parent, so it lands around x 1560, away from the probe.
             GameObject* far = UiFactory::CreateObject("Far", c, {600, 0}, {600, 600});
             t->transform().SetParent(&far->transform(), false);
         },
         "Behind"},
        {"the holder is switched off", [](GameObject*, GameObject* h, GameObject*) { h->SetActive(false); }, "Behind"},
        {"the canvas draws in the world",
         [](GameObject* c, GameObject*, GameObject*) { c->GetComponent<Canvas>()->renderMode = tl::RenderMode::WorldSpace; },
         ""},
        {"the screen gets smaller", [](GameObject*, GameObject*, GameObject*) { tl::Screen::SetSize(1000, 1000); }, ""},
        {"a cover is laid over it",
         [](GameObject* c, GameObject*, GameObject*) { UiFactory::CreateImage("Cover", c, {0, 0}, {400, 400}); }, "Cover"},
        {"what lay behind is brought to the front",
         [](GameObject*, GameObject* h, GameObject*) { h->transform().SetAsFirstSibling(); }, "Behind"},
        {"another canvas is sorted above",
         [](GameObject*, GameObject*, GameObject*) {
             // Created at -1 and raised only afterwards, so the answer depends on the write to the
             // field being noticed.
             GameObject* other = UiFactory::CreateCanvas("Other", -1);
             UiFactory::CreateImage("OnOther", other, {0, 0}, {400, 400});
             other->GetComponent<Canvas>()->sortingOrder = 1;
         },
         "OnOther"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases change global state, so the engine and the screen are put back for each one.
        // Otherwise the 1000 by 1000 screen of one case would carry over into the next.
        tl::Engine::Get().Reset();
        tl::Screen::Reset();
        GameObject* canvas = UiFactory::CreateCanvas("Canvas");
        UiFactory::CreateImage("Behind", canvas, {0, 0}, {600, 600});
        GameObject* holder = UiFactory::CreateObject("Holder", canvas, {0, 0}, {600, 600});
        GameObject* target = UiFactory::CreateImage("Target", holder, {0, 0}, {200, 200});
        // The first question makes sure a list has been built and the second is asked with nothing
        // changed, so the change below meets a list that is already in use.
        ASSERT_EQ(EventSystem::Raycast(probe), target);
        ASSERT_EQ(EventSystem::Raycast(probe), target);  // asked again with nothing changed
        c.change(canvas, holder, target);
        const GameObject* hit = EventSystem::Raycast(probe);
        // No hit becomes an empty string, so it can be compared with the table like a name.
        EXPECT_EQ(hit ? hit->name : std::string(), c.hit);
    }
}

// What pointer events are worked out from is the list as the frame found it: a listener that
// moves a control changes the next list, never one already handed out.
TEST_F(HitTestTest, AListHandedOutStaysAsItWasWhenTheInterfaceMoves) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* holder = UiFactory::CreateObject("Holder", canvas, {0, 0}, {600, 600});
    UiFactory::CreateImage("Target", holder, {0, 0}, {200, 200});
    const auto before = Canvas::ScreenItems();
    // The holder has nothing to draw, so the target is the only item and front() is sure to be it.
    ASSERT_EQ(before->size(), 1u);
    // A copy of the matrix, so the comparison below does not read the same storage twice.
    const glm::mat4 was = before->front().world;
    holder->transform().SetLocalPosition({300, 0, 0});
    const auto after = Canvas::ScreenItems();
    EXPECT_EQ(before->front().world, was);
    EXPECT_NE(after->front().world, was);
    // The fourth column of the matrix is the translation: 960 + 300 = 1260 across, and the height
    // unchanged.
    EXPECT_EQ(glm::vec3(after->front().world[3]), glm::vec3(1260, 540, 0));
}

// Watches one button at two levels. The recorder logs the pointer events that reach the object,
// while clicks holds what the button itself passes on through onClick. Several tests depend on the
// two being able to differ.
class PointerEventsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = UiFactory::CreateCanvas("Canvas");
        // 200 by 100 around the centre, so the button covers x 860 to 1060 and y 490 to 590.
        button = UiFactory::CreateButton("Horn", canvas, "Horn", {0, 0}, {200, 100});
        recorder = button->AddComponent<PointerRecorder>();
        recorder->log = &log;
        button->GetComponent<Button>()->onClick.AddListener([this](const std::string& n) { clicks.push_back(n); });
    }
    GameObject* canvas = nullptr;
    GameObject* button = nullptr;
    PointerRecorder* recorder = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> clicks;
};

TEST_F(PointerEventsTest, AClickPassesTheButtonsName) {
    Tap(kCentre);
    EXPECT_EQ(clicks, std::vector<std::string>{"Horn"});
    // A finger ceases to exist when it is lifted, so the tap ends with an exit after the click.
    EXPECT_EQ(log, (std::vector<std::string>{"Horn.enter", "Horn.down", "Horn.up", "Horn.click", "Horn.exit"}));
}

TEST_F(PointerEventsTest, LiftingOffTheButtonIsNoClick) {
    Input::InjectTouch(0, TouchPhase::Began, kCentre);
    Frames(1);
    // Well outside the button, which still owns the press: it gets the drag events and the up
    // there, but no click.
    Input::InjectTouch(0, TouchPhase::Moved, {100, 100});
    Frames(1);
    Input::InjectTouch(0, TouchPhase::Ended, {100, 100});
    Frames(1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(recorder->Count("up"), 1);
    EXPECT_EQ(recorder->Count("begindrag"), 1);
    EXPECT_EQ(recorder->Count("enddrag"), 1);
    EXPECT_EQ(recorder->Count("click"), 0);
}

TEST_F(PointerEventsTest, TappingTheLabelClicksItsButton) {
    // The label is a raycast target of its own; the press still belongs to the button.
    Tap(kCentre + glm::vec2(10, 10));
    EXPECT_EQ(clicks.size(), 1u);
    // Confirms that the label is what the hit test meets, so the click above really had to find
    // its way up to the button.
    EXPECT_EQ(EventSystem::Raycast(kCentre)->name, "Text");
}

TEST_F(PointerEventsTest, AButtonThatIsNotInteractableStillReportsThePress) {
    button->GetComponent<Button>()->interactable = false;
    Tap(kCentre);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(recorder->Count("down"), 1);
    // The object still receives the pointer click; the button is what keeps it from reaching
    // onClick.
    EXPECT_EQ(recorder->Count("click"), 1);
}

TEST_F(PointerEventsTest, EventsStopAtTheControlAndDoNotReachItsParents) {
    auto* canvasRecorder = canvas->AddComponent<PointerRecorder>();
    Tap(kCentre);
    EXPECT_EQ(canvasRecorder->Count("down"), 0);
    EXPECT_EQ(canvasRecorder->Count("enter"), 1);  // but the pointer is over it
    Tap({10, 10});
    EXPECT_EQ(canvasRecorder->Count("down"), 0);  // nothing drawn there
}

TEST_F(PointerEventsTest, TwoFingersHoldTwoControlsAtOnce) {
    // Spans x 1360 to 1560, clear of the first button, which ends at 1060.
    GameObject* other = UiFactory::CreateButton("Halt", canvas, "Halt", {500, 0}, {200, 100});
    auto* otherRecorder = other->AddComponent<PointerRecorder>();
    Input::InjectTouch(0, TouchPhase::Began, kCentre);
    Input::InjectTouch(1, TouchPhase::Began, kCentre + glm::vec2(500, 0));
    Frames(1);
    EXPECT_EQ(recorder->Count("down"), 1);
    EXPECT_EQ(otherRecorder->Count("down"), 1);
    EXPECT_EQ(EventSystem::PressedObject(1), other);
    // Lifting finger 0 must end its own press only; the other button stays held.
    Input::InjectTouch(0, TouchPhase::Ended, kCentre);
    Frames(1);
    EXPECT_EQ(recorder->Count("up"), 1);
    EXPECT_EQ(otherRecorder->Count("up"), 0);
    // A cancelled touch lets go of the control but is no click, even though the finger is still
    // over the button.
    Input::InjectTouch(1, TouchPhase::Canceled, kCentre + glm::vec2(500, 0));
    Frames(1);
    EXPECT_EQ(otherRecorder->Count("up"), 1);
    EXPECT_EQ(otherRecorder->Count("click"), 0);
}

TEST_F(PointerEventsTest, AHiddenCanvasTakesNoPresses) {
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    // The pointer is over nothing either: a hidden canvas is left out of hovering as well as of
    // presses.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(PointerEventsTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    // Added between the fixture's listener and the counting one, so the count shows that the calls
    // go on after the exception.
    button->GetComponent<Button>()->onClick.AddListener([](const std::string&) { throw std::runtime_error("boom"); });
    int after = 0;
    button->GetComponent<Button>()->onClick.AddListener([&after](const std::string&) { ++after; });
    Tap(kCentre);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Logged("boom"));
}

TEST_F(PointerEventsTest, TheMouseHoversAndClicks) {
    Input::InjectMouseMove(kCentre);
    Frames(1);
    EXPECT_EQ(recorder->Count("enter"), 1);
    // Asked without a finger number, this answers for the mouse, which hovers with no button held.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::InjectMouseButton(0, true, kCentre);
    Frames(1);
    Input::InjectMouseButton(0, false, kCentre);
    Frames(1);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(recorder->Count("exit"), 0);  // the mouse is still over it
    Input::InjectMouseMove({5, 5});
    Frames(1);
    EXPECT_EQ(recorder->Count("exit"), 1);
}

TEST_F(PointerEventsTest, ATapWithinOneFrameStillClicks) {
    // Both phases are queued before any frame runs. Neither may swallow the other, and two frames
    // are allowed for both to be handled.
    Input::InjectTouch(0, TouchPhase::Began, kCentre);
    Input::InjectTouch(0, TouchPhase::Ended, kCentre);
    Frames(2);
    EXPECT_EQ(clicks.size(), 1u);
}

// A finger resting on the screen hears of what comes and goes under it without moving.
TEST_F(PointerEventsTest, AFingerAtRestSeesControlsComeAndGoUnderIt) {
    Input::InjectTouch(0, TouchPhase::Began, kCentre);
    Frames(1);
    ASSERT_EQ(recorder->Count("enter"), 1);
    // A later sibling of the button and larger than it, so it comes between the finger and the
    // button.
    GameObject* cover = UiFactory::CreateImage("Cover", canvas, {0, 0}, {400, 400});
    auto* coverRecorder = cover->AddComponent<PointerRecorder>();
    Input::InjectTouch(0, TouchPhase::Stationary, kCentre);
    Frames(1);
    // The finger did not move, so this enter and the button's exit come from the hit test being
    // asked again during the frame.
    EXPECT_EQ(coverRecorder->Count("enter"), 1);
    EXPECT_EQ(recorder->Count("exit"), 1);
    Input::InjectTouch(0, TouchPhase::Stationary, kCentre);
    Frames(1);
    EXPECT_EQ(coverRecorder->Count("enter"), 1);  // nothing new while nothing changes
    // Now centred at x 1660 and starting at 1460, the cover is clear of the finger at 960.
    cover->transform().SetLocalPosition({700, 0, 0});
    Input::InjectTouch(0, TouchPhase::Stationary, kCentre);
    Frames(1);
    EXPECT_EQ(coverRecorder->Count("exit"), 1);
    // Once at the press and once again when the cover went away.
    EXPECT_EQ(recorder->Count("enter"), 2);
}

}  // namespace
