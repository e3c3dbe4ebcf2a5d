// The tutorial's hint panel: what each step shows (text, hand, OK button, animation), on a
// small panel built the way the level builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/vec2.hpp>

#include "core/GlobalVariables.h"
#include "level/InstructionHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/EngineFixture.h"

namespace {

using I = e_INSTRUCTION_STATE;
using T = e_INSTRUCTION_TRIGGER;

// Anchors are fractions of the parent, x running left to right and y bottom to top, so kBottom is
// the middle of the bottom edge.
const glm::vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0}, kBottom{0.5f, 0};

// Builds the cover, background, text, OK button and hand on one canvas and gives the hand the
// handler under test. The handler is driven through the GlobalVariables statics, so the fixture
// puts them in a known state before each test and restores them afterwards.
class InstructionHandlerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Tween::Reset();
        // Filled in the order of Saved's members: state, sub, trigger, game. The statics outlive
        // the test, so they are copied before the lines below overwrite them.
        saved = {GlobalVariables::mInsState, GlobalVariables::mInsSubState, GlobalVariables::mInsTrigger,
                 GlobalVariables::mGameState};
        GlobalVariables::mInsState = I::NoInstruction;
        GlobalVariables::mInsSubState = I::CameraFreeHandMode;
        GlobalVariables::mInsTrigger = T::NoTrigger;
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;

        tl::GameObject* canvas = tl::UiFactory::CreateCanvas("TutorialUICanvas", 4);
        cover = tl::UiFactory::CreatePanel("InsCover", canvas)->GetComponent<tl::Image>();
        // The cover, background and OK button start disabled, so finding one enabled after a step
        // proves that the handler switched it on.
        cover->SetEnabled(false);
        bg = tl::UiFactory::CreateImage("InsBG", canvas, {0, -120}, {1150, 230})->GetComponent<tl::Image>();
        bg->SetEnabled(false);
        text = tl::UiFactory::CreateText("InstructionText", bg->gameObject(), "", {0, 25}, {1050, 140})
                   ->GetComponent<tl::Text>();
        tl::GameObject* okObject = tl::UiFactory::CreateButton("InsOkButton", bg->gameObject(), "OK", {0, -75});
        ok = okObject->GetComponent<tl::Image>();
        okLabel = okObject->GetComponentInChildren<tl::Text>(true);
        ok->SetEnabled(false);
        okLabel->SetEnabled(false);
        // A sibling of the background, not a child, so the hand's position is relative to the
        // canvas. Its width of 140 matters: the switch sweep's end is checked against it.
        hand = tl::UiFactory::CreateImage("InsHand", canvas, {0, -2000}, {140, 140});
        // Must come after the parts are created, because the handler has already looked them up by
        // name when this call returns.
        panel = hand->AddComponent<InstructionHandler>();
        // The cover is handed over directly, while the text, background and OK button are left for
        // the handler to find.
        panel->_transpTexture = cover;
        // Every place distinct, so a row that picks the wrong one shows.
        panel->AcclerationPos = {-120, 330, 0};
        panel->BreakPos = {-1670, 337, 0};
        panel->CameraPos = {-110, -377, 0};
        panel->HornPos = {1580, 302, 0};
        panel->SpeedIndicatorPos = {250, -262, 0};
        panel->KMPos = {1620, -240, 0};
        panel->TimePos = {960, -184, 0};
        panel->SpeedLimitPos = {-120, 500, 0};
        panel->ChangeDirectionPos = {140, 222, 0};
        panel->ReversePos = {160, 517, 0};
    }
    void TearDown() override {
        tl::Tween::Reset();
        GlobalVariables::mInsState = saved.state;
        GlobalVariables::mInsSubState = saved.sub;
        GlobalVariables::mInsTrigger = saved.trigger;
        GlobalVariables::mGameState = saved.game;
        EngineTest::TearDown();
    }

    // Shows a step as the game does: the step goes into the static first, then the handler reads
    // it. Sub-state, trigger and game state influence the result too, so a test must set them
    // before calling this.
    void Show(I step) {
        GlobalVariables::mInsState = step;
        panel->ChangeInstructionState();
    }
    tl::RectTransform* rect() const { return tl::RectTransform::Of(hand); }
    glm::vec2 handAt() const { return rect()->anchoredPosition(); }
    float handScale() const { return hand->transform().localScale().x; }

    struct Saved {
        I state, sub;
        T trigger;
        eGAME_STATE game;
    } saved{};
    tl::Image* cover = nullptr;
    tl::Image* bg = nullptr;
    tl::Text* text = nullptr;
    tl::Image* ok = nullptr;
    tl::Text* okLabel = nullptr;
    tl::GameObject* hand = nullptr;
    InstructionHandler* panel = nullptr;
};

// No frame runs and no step is shown here, so every reference must be filled by the fixture's
// AddComponent alone. The 100 checked last is the height at which the throttle hand's slide ends.
TEST_F(InstructionHandlerTest, FindsThePanelPartsByNameAndKeepsTheLevel) {
    EXPECT_EQ(InstructionHandler::Instance.get(), panel);
    EXPECT_EQ(panel->_insText.get(), text);
    EXPECT_EQ(panel->_insTexture.get(), bg);
    EXPECT_EQ(panel->_insOkButton.get(), ok);
    EXPECT_EQ(panel->_insHandTexture.get(), hand->GetComponent<tl::Image>());
    EXPECT_EQ(panel->_rectTransform.get(), rect());
    EXPECT_FLOAT_EQ(panel->fDiffInMovementYDirection, 100.0f);
}

// All rows run on the same panel without a reset, so a text, picture, anchor or OK button left
// over from the row before would show up as a failure.
TEST_F(InstructionHandlerTest, EachStepShowsItsTextHandAndOkButton) {
    struct Row {
        I step;
        I sub;
        T trigger;
        eGAME_STATE game;
        std::string text;
        bool okShown;
        // Index into the handler's _handTexture.
        int picture;
        // Expected as both anchorMin and anchorMax, which pins the hand to a single point. The
        // position in the next field is measured from there.
        glm::vec2 anchor;
        glm::vec2 at;
    };
    const Row rows[] = {
        {I::CameraButton, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::GamePlay,
         "Tap this icon to change the camera view.\n Touch and drag to change the angle.", false, 0, kTopRight, {-110, -377}},
        {I::CameraButton, I::CameraDriverMode, T::NoTrigger, eGAME_STATE::GamePlay, "Tap again to change the camera view!!",
         false, 0, kTopRight, {-110, -377}},
        {I::TimeForLevels, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::GamePlay,
         "Reach the last station before the clock runs out.", true, 0, kTopLeft, {960, -184}},
        {I::SpeedLimit, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::GamePlay,
         "This is the speed limit. Above it\nyou earn no XP, so keep under it!", true, 0, kBottomRight, {-120, 500}},
        {I::SpeedLimit, I::CameraFreeHandMode, T::SpeedTrigger, eGAME_STATE::GamePlay, "A new speed limit! Keep under it:\nabove it you earn no XP.",
         true, 0, kBottomRight, {-120, 500}},
        {I::Speed, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::GamePlay, "This is your speed. Keep it at or\nunder the limit shown beside it.",
         true, 0, kTopLeft, {250, -262}},
        {I::XpPoints, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::GamePlay, "These are your XP: driving within the limit\nearns them, and each star lights up as they grow.", true,
         0, kTopLeft, {1620, -240}},
        {I::Accelration, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::GamePlay,
         "Drag the slider up to accelerate the train.", false, 0, kBottomRight, {-120, 330}},
        // The guided brake step is answered with the brake; once the game stands still for a
        // station-stop hint the OK button is offered too.
        {I::Break, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::GamePlay,
         "Touch and hold the button to stop the train.", false, 1, kBottomRight, {-1670, 337}},
        {I::Break, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::Instruction,
         "Touch and hold the button to stop the train.", true, 1, kBottomRight, {-1670, 337}},
        {I::Horn, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::GamePlay,
         "Use this to blow the Horn at\nthe crossing and earn 250 XP.", true, 0, kBottomLeft, {1580, 302}},
        {I::ChangeDirection, I::ChangeDirection_Left, T::NoTrigger, eGAME_STATE::GamePlay,
         "A junction! Push the switch slider left\nto take the left track.", true, 1, kBottom, {140, 222}},
        {I::ChangeDirection, I::ChangeDirection_Right, T::NoTrigger, eGAME_STATE::GamePlay,
         "A junction! Push the switch slider right\nto take the right track.", true, 1, kBottom, {140, 222}},
        {I::Reverse, I::CameraFreeHandMode, T::NoTrigger, eGAME_STATE::GamePlay, "Use this button to move Forward/Reverse",
         true, 1, kBottomLeft, {160, 517}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(tl::EnumToString(r.step) + " / " + tl::EnumToString(r.sub) + " in " +
                     tl::EnumToString(r.game));
        // These three go in before Show because the outcome depends on them: Break hides the OK
        // button in GamePlay but offers it in Instruction, and SpeedLimit changes its text under
        // SpeedTrigger.
        GlobalVariables::mInsSubState = r.sub;
        GlobalVariables::mInsTrigger = r.trigger;
        GlobalVariables::mGameState = r.game;
        Show(r.step);
        EXPECT_EQ(text->text, r.text);
        EXPECT_TRUE(bg->enabled());
        EXPECT_TRUE(cover->enabled());
        EXPECT_EQ(ok->enabled(), r.okShown);
        EXPECT_EQ(okLabel->enabled(), r.okShown) << "the OK label goes with its button";
        EXPECT_EQ(hand->GetComponent<tl::Image>()->sprite, panel->_handTexture[static_cast<std::size_t>(r.picture)]);
        EXPECT_EQ(rect()->anchorMin(), r.anchor);
        EXPECT_EQ(rect()->anchorMax(), r.anchor);
        // Read before any frame runs, so steps that move the hand are still at their starting
        // place.
        EXPECT_EQ(handAt(), r.at);
    }
}

// Horn goes first so that there is something to undo: a visible panel, an OK button, a hand in
// place and a bottom-left anchor.
TEST_F(InstructionHandlerTest, NoInstructionHidesThePanelAndParksTheHand) {
    Show(I::Horn);
    Show(I::NoInstruction);
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(bg->enabled());
    EXPECT_FALSE(ok->enabled());
    EXPECT_FALSE(okLabel->enabled());
    EXPECT_FALSE(cover->enabled());
    EXPECT_EQ(handAt(), glm::vec2(panel->NoInstructionPos));
    EXPECT_EQ(rect()->anchorMin(), kBottomLeft) << "the corner stays where the last step put it";
    Frames(30);
    EXPECT_EQ(handAt(), glm::vec2(panel->NoInstructionPos)) << "nothing moves it back";

    // The signal hint is text only: the hand stays parked.
    Show(I::Signals);
    EXPECT_EQ(text->text, "A signal ahead! Stop at a red signal until it turns green:\npassing it at red costs 100 XP.");
    EXPECT_TRUE(ok->enabled());
    EXPECT_EQ(handAt(), glm::vec2(panel->NoInstructionPos));
}

// The finger lies along the picture's local -Y. A step anchored to the top edge needs half a turn,
// which takes (0, -1, 0) to (0, 1, 0). Horn follows on the same hand to prove that the turn is
// taken back and does not add up.
TEST_F(InstructionHandlerTest, TheHandTurnsToPointUpAlongTheTopEdge) {
    Show(I::CameraButton);
    const glm::vec3 up = hand->transform().localRotation() * glm::vec3(0, -1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    Show(I::Horn);
    const glm::vec3 down = hand->transform().localRotation() * glm::vec3(0, -1, 0);
    EXPECT_NEAR(down.y, -1.0f, 1e-5f);
}

TEST_F(InstructionHandlerTest, ThePulseIsLinearAndKeepsGoingWhileTheGameStandsStill) {
    tl::Time::SetTimeScale(0.0f);
    Show(I::Horn);
    Frames(15);  // the delay of 0.25 s
    EXPECT_FLOAT_EQ(handScale(), 1.0f);
    Frames(8);  // half of the 0.25 s shrink, give or take a frame
    EXPECT_NEAR(handScale(), 0.9f, 0.02f);
    Frames(7);
    EXPECT_NEAR(handScale(), 0.8f, 0.001f);
    Frames(15);  // and back
    EXPECT_NEAR(handScale(), 1.0f, 0.02f);
    // Another 15 frames reach the small size again, so the initial delay is not repeated between
    // pulses.
    Frames(15);
    EXPECT_NEAR(handScale(), 0.8f, 0.02f) << "it goes on";
}

TEST_F(InstructionHandlerTest, ANewStepStopsTheLastAnimationAtFullSize) {
    Show(I::Horn);
    // 15 frames of delay and 10 of the 15 shrinking frames bring the scale to about 0.87. The
    // assertion below makes sure the pulse is under way, since otherwise the reset would prove
    // nothing.
    Frames(25);
    ASSERT_LT(handScale(), 0.95f);
    Show(I::Speed);
    // Checked before a frame runs: the size must be restored by the step change itself.
    EXPECT_FLOAT_EQ(handScale(), 1.0f);
    // One second is longer than the delay and the shrink together, so a pulse that survived would
    // be seen.
    Frames(60);
    EXPECT_FLOAT_EQ(handScale(), 1.0f) << "the step without animation stays still";
    EXPECT_EQ(handAt(), glm::vec2(panel->SpeedIndicatorPos));
    EXPECT_FALSE(tl::Tween::IsTweening(hand));
}

// After the delay the hand covers 230 units, from 330 to 100, in 60 frames. Half way is (330 +
// 100) / 2 = 215, and the tolerance of 4 is just over one frame's travel of 3.8.
TEST_F(InstructionHandlerTest, TheThrottleHandSlidesDownToItsFootAndBack) {
    Show(I::Accelration);
    Frames(24);  // 0.4 s before the slide
    EXPECT_NEAR(handAt().y, 330.0f, 0.5f);
    Frames(30);
    EXPECT_NEAR(handAt().y, 215.0f, 4.0f) << "half way, linearly";
    Frames(30);
    EXPECT_NEAR(handAt().y, 100.0f, 0.5f);
    EXPECT_NEAR(handAt().x, -120.0f, 0.5f) << "straight down the slider";
    Frames(60);
    EXPECT_NEAR(handAt().y, 330.0f, 0.5f) << "and back up";
}

// Each sweep covers 140 units in 60 frames, about 2.3 a frame, so a tolerance of 3 allows one
// frame of slip. It stops one frame short of the end because the hand then jumps back to the
// start.
TEST_F(InstructionHandlerTest, TheSwipeSweepsTheWayOfTheSwitchAndStartsOver) {
    GlobalVariables::mInsSubState = I::ChangeDirection_Left;
    tl::Time::SetTimeScale(0.0f);
    Show(I::ChangeDirection);
    EXPECT_EQ(panel->movePos.x, 0.0f);
    Frames(30);
    EXPECT_NEAR(handAt().x, 70.0f, 3.0f);
    Frames(29);
    EXPECT_NEAR(handAt().x, 0.0f, 3.0f) << "a frame short of the end";
    // This makes 75 frames, 15 into the second sweep, so the hand is near 140 - 35 = 105. A sweep
    // that turned round instead would be near 35.
    Frames(16);
    EXPECT_GT(handAt().x, 100.0f) << "back at the start for the next sweep";
    EXPECT_EQ(handAt().y, 222.0f);

    GlobalVariables::mInsSubState = I::ChangeDirection_Right;
    Show(I::ChangeDirection);
    EXPECT_EQ(handAt(), glm::vec2(140, 222)) << "the left sweep stopped";
    EXPECT_EQ(panel->movePos.x, 280.0f) << "two hand widths";
    // 59 of 60 frames take the hand from 140 to about 277.7, within 3 of the end.
    Frames(59);
    EXPECT_NEAR(handAt().x, 280.0f, 3.0f);
}

// The loop has no expectations: it passes if each step runs without its parts. The steps cover the
// slide, the turned hand, the sweep and hiding the panel.
TEST_F(InstructionHandlerTest, APanelWithoutItsPartsStillDraws) {
    tl::GameObject* lone = tl::GameObject::Create("Lone");
    auto* bare = lone->AddComponent<InstructionHandler>();
    // Cleared by hand because the fixture's parts, which carry the names the handler looks for,
    // are still in the scene.
    bare->_insText = nullptr;
    bare->_insTexture = nullptr;
    bare->_insOkButton = nullptr;
    for (I step : {I::Accelration, I::CameraButton, I::ChangeDirection, I::NoInstruction}) {
        GlobalVariables::mInsState = step;
        bare->ChangeInstructionState();
    }
    bare->SetBGVisibility(true);
    EXPECT_EQ(InstructionHandler::Instance.get(), bare) << "the newest panel is the level's";
}

}  // namespace
