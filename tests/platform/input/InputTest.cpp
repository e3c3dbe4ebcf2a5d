/*
 * Feeds made-up touches, mouse events and keys into Input and checks what a game polling it once
 * per frame sees. Injected events wait until Frames runs, so the position of each Frames call
 * decides which events share a frame. Touches, the mouse button and the pointer are read from the
 * same state: a first finger also shows as button 0, and the left button shows as a finger. Phases
 * and down or up edges last one frame, so checks must follow directly on the frame they are about.
 * Input is static, and what a test installs in it has to be taken out again.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"

using tl::Input;
using tl::KeyCode;
using tl::TouchPhase;

namespace {

class InputTest : public UiTest {};

// Both events arrive before the first frame, but the end is held back for the second, so polling
// code misses neither. The finger still counts in its Ended frame and is gone in the third.
TEST_F(InputTest, ATapWithinOneFrameIsSeenBeganThenEnded) {
    Input::InjectTouch(0, TouchPhase::Began, {100, 200});
    Input::InjectTouch(0, TouchPhase::Ended, {100, 200});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersMoveRestAndKeepTheirOrder) {
    Input::InjectTouch(3, TouchPhase::Began, {10, 10});
    Frames(1);
    // Finger 7's start is injected ahead of finger 3's move, yet finger 3 keeps index 0. Its delta
    // is (25, 15) - (10, 10) = (15, 5).
    Input::InjectTouch(7, TouchPhase::Began, {500, 500});
    Input::InjectTouch(3, TouchPhase::Moved, {25, 15});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(15, 5));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The pointer follows the first finger.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(25, 15));
    // A frame without events turns a held finger Stationary and clears its delta. The button stays
    // held, but its down edge is over.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

// The delta spans the whole frame, from (0, 0) by way of (10, 0) to (30, 5), not just the last
// move. rawPosition stays where the finger came down.
TEST_F(InputTest, MovesWithinOneFrameAddUp) {
    Input::InjectTouch(0, TouchPhase::Began, {0, 0});
    Frames(1);
    Input::InjectTouch(0, TouchPhase::Moved, {10, 0});
    Input::InjectTouch(0, TouchPhase::Moved, {30, 5});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, 5));
    EXPECT_EQ(Input::GetTouch(0).rawPosition, glm::vec2(0, 0));
}

TEST_F(InputTest, TheMouseIsAFinger) {
    // Without a pressed button a move only shifts the pointer and makes no touch.
    Input::InjectMouseMove({40, 60});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(40, 60));
    Input::InjectMouseButton(0, true, {40, 60});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    Input::InjectMouseMove({90, 60});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(50, 0));
    Input::InjectMouseButton(0, false, {90, 60});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The right button is a button, not a finger.
    Input::InjectMouseButton(1, true, {90, 60});
    Frames(1);
    // The left button's finger ended in the frame before and has now left the list, and the right
    // button adds none.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, AScreenThatHoldsTheBackKeyIsTheOnlyOneToSeeIt) {
    bool holding = true;
    // The callback reads a local by reference, so it has to be removed before this test returns.
    Input::HoldBackKey([&holding] { return holding; });
    Input::InjectKey(KeyCode::Escape, true);
    Frames(1);
    EXPECT_FALSE(Input::BackKeyDown()) << "held: the rest of the game does not hear it";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the holder reads the key itself";
    // No frame runs between this change and the next check: the holder is asked at each
    // BackKeyDown call, not once per frame.
    holding = false;
    EXPECT_TRUE(Input::BackKeyDown()) << "let go within the frame: heard again";
    Input::InjectKey(KeyCode::Escape, false);
    Input::HoldBackKey(nullptr);
    // This frame lets the release take effect, so that the next press counts as a new down edge.
    Frames(1);
    Input::InjectKey(KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(Input::BackKeyDown()) << "no holder";
    Input::InjectKey(KeyCode::Escape, false);
    Frames(1);
}

// As with a quick tap of a finger, the release waits a frame: the key reads as held in the first
// frame though it is already up, and its up edge comes in the second.
TEST_F(InputTest, AKeyTappedWithinOneFrameIsSeenDownThenUp) {
    Input::InjectKey(KeyCode::Escape, true);
    Input::InjectKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

// A second press of a held key makes no new down edge, and a release without a press makes no up
// edge.
TEST_F(InputTest, HeldKeysRepeatNothingAndStrayReleasesAreIgnored) {
    Input::InjectKey(KeyCode::W, true);
    Frames(1);
    Input::InjectKey(KeyCode::W, true);  // the window's auto-repeat
    Input::InjectKey(KeyCode::S, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::S));
}

// A cancelled finger stays in the list for one frame with phase Canceled, so its user can drop the
// gesture. Button 0 is no longer held in that same frame.
TEST_F(InputTest, ReleaseAllCancelsFingersAndLiftsKeys) {
    Input::InjectTouch(1, TouchPhase::Began, {5, 5});
    Input::InjectKey(KeyCode::Space, true);
    Frames(1);
    Input::ReleaseAll();
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, StrayPhasesForUnknownFingers) {
    Input::InjectTouch(4, TouchPhase::Ended, {1, 1});  // never came down: nothing
    Input::InjectTouch(5, TouchPhase::Moved, {2, 2});  // missed its start: comes down now
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Only index 0 exists here. A bad index gives a touch with finger id 0 and a log line.
    const tl::Touch none = Input::GetTouch(3);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_TRUE(Logged("out of range"));
}

TEST_F(InputTest, AnEngineResetForgetsHeldFingers) {
    Input::InjectTouch(0, TouchPhase::Began, {5, 5});
    Frames(1);
    // Unlike ReleaseAll, a reset reports no Canceled phase: the finger is simply gone in the next
    // frame.
    tl::Engine::Get().Reset();
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Names match in either case, and several may lead to one key, as "escape" and "Back" do. The way
// back gives a single name.
TEST(KeyCodeNames, ScriptNamesMapToKeys) {
    const std::pair<const char*, KeyCode> cases[] = {
        {"escape", KeyCode::Escape}, {"Back", KeyCode::Escape}, {"enter", KeyCode::Return},
        {"w", KeyCode::W},           {"S", KeyCode::S},         {"7", KeyCode::Alpha7},
        {"f12", KeyCode::F12},       {"left", KeyCode::LeftArrow}, {"left_shift", KeyCode::LeftShift},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(tl::KeyCodeFromName(name), key) << name;
    // An unknown name gives a result that tests false. The function keys end at f12, and a letter
    // name must be one character long.
    for (const char* bad : {"", "f13", "f0", "hyper", "ww"}) EXPECT_FALSE(tl::KeyCodeFromName(bad)) << bad;
    EXPECT_EQ(tl::KeyCodeName(KeyCode::Escape), "Escape");
}

}  // namespace
