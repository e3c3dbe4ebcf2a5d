/*
 * Exercises the on-screen brake and direction buttons, which share one component type and are told
 * apart by isReverse. Presses and releases go straight to the pointer handlers, and the results
 * are read from the controller's brake flag and speed demand, the throttle, the brake sound and
 * the static train direction. Game state, crash flag, tutorial step and a running timer each
 * decide whether a press counts. The last test covers the separate brake of the opponent's train.
 */
#include "level/TrainBreakScript.h"

#include <string>

#include "level/ControllerFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"

namespace {

class TrainBreakScriptTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The direction button first, so that the lookup has to prefer the brake button.
        tl::GameObject* reverse = tl::UiFactory::CreateButton("Reverse", controls, "F / R", {0, 200}, {100, 100});
        direction = reverse->AddComponent<TrainBreakScript>();
        direction->isReverse = true;
        // Backward comes first and forward second; the tests expect the sprite to follow the
        // current direction.
        direction->ReverseButtons = {"ui/backward", "ui/forward"};
        indicator = tl::GameObject::Create("ReverseIndication", controls);
        indicator->SetActive(false);
        direction->reverseIndication = indicator;
        // isReverse is left alone here, which is what makes this one the brake.
        brake = tl::UiFactory::CreateButton("Halt", controls, "BRAKE", {0, 0}, {100, 100})->AddComponent<TrainBreakScript>();
        // Emptied after both buttons exist, so the next lookup has to search for a button instead
        // of returning one registered earlier.
        TrainBreakScript::SetInstance(nullptr);
        // One frame lets the buttons start up, after the direction button has been given its
        // sprites and indicator.
        Frames(1);
    }
    // No frame passes during the call, so checks right after it see the handler's immediate
    // effect.
    void Press(TrainBreakScript* button) { button->OnPointerDown(tl::PointerEventData{}); }
    void Release(TrainBreakScript* button) { button->OnPointerUp(tl::PointerEventData{}); }

    TrainBreakScript* brake = nullptr;
    TrainBreakScript* direction = nullptr;
    tl::GameObject* indicator = nullptr;
};

TEST_F(TrainBreakScriptTest, TheSharedSlotHoldsTheBrakeButton) {
    EXPECT_EQ(TrainBreakScript::Instance(), brake);
    EXPECT_EQ(direction->GetComponent<tl::Image>()->sprite, "ui/forward") << "the direction button starts forward";
}

TEST_F(TrainBreakScriptTest, HoldingTheBrakeBrakesAndResetsTheThrottle) {
    throttle->SetValue(0.8f);
    gpm->controls.f_DiffInSpeed = 0.8f;
    Press(brake);
    EXPECT_TRUE(gpm->controls.mb_IsBreak);
    // A brake press in normal driving sets the demand to -1, not just to zero; the tutorial's
    // brake step below gives 0 instead.
    EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed, -1.0f);
    EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
    EXPECT_TRUE(BrakeSounding());
    Release(brake);
    EXPECT_FALSE(gpm->controls.mb_IsBreak);
    EXPECT_FALSE(BrakeSounding());
}

TEST_F(TrainBreakScriptTest, OutsideDrivingThePressIsIgnoredButTheReleaseStillSilencesTheBrake) {
    const eGAME_STATE states[] = {eGAME_STATE::Station, eGAME_STATE::Pause, eGAME_STATE::StartStation,
                                  eGAME_STATE::MiddleStation, eGAME_STATE::LevelFailed, eGAME_STATE::Instruction};
    for (eGAME_STATE state : states) {
        SCOPED_TRACE(tl::EnumToString(state));
        // Braking when the state changed: the flag and the sound are still on.
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        // Pressed while still driving, so that the later release has a flag and a sound to clear.
        Press(brake);
        ASSERT_TRUE(BrakeSounding());
        GlobalVariables::mGameState = state;
        // 0.4 is neither 0 nor -1, so a press that wrongly got through would show in the demand or
        // the throttle.
        gpm->controls.f_DiffInSpeed = 0.4f;
        throttle->SetValue(0.4f);
        Press(brake);
        EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed, 0.4f);
        EXPECT_FLOAT_EQ(throttle->value(), 0.4f);
        // The release is not tied to the game state. If it were, a brake held while a station or
        // pause began would stay on.
        Release(brake);
        EXPECT_FALSE(gpm->controls.mb_IsBreak);
        EXPECT_FALSE(BrakeSounding());
    }
    // After a crash the brake is dead too.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    // The state is ordinary driving again, so the crash flag alone has to block this press. The
    // loop's last release left the brake off, which is why a false flag proves that nothing
    // happened.
    gpm->controls.levelCrashed = true;
    Press(brake);
    EXPECT_FALSE(gpm->controls.mb_IsBreak);
}

TEST_F(TrainBreakScriptTest, InTheTutorialOnlyTheBrakeStepTakesTheBrake) {
    // A step that asks for something else: the press must leave the flag, the demand and the sound
    // alone.
    gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::Accelration);
    gpm->controls.f_DiffInSpeed = 0.6f;
    Press(brake);
    EXPECT_FALSE(gpm->controls.mb_IsBreak);
    EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed, 0.6f);
    EXPECT_FALSE(BrakeSounding());

    // On the matching step the same press is accepted, and it also moves the tutorial on to the
    // horn.
    gpm->tutorial.ChangeInstructionState(e_INSTRUCTION_STATE::Break);
    Press(brake);
    EXPECT_TRUE(gpm->controls.mb_IsBreak);
    EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed, 0.0f) << "no throttle demand, and no reverse torque either";
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Horn);
}

TEST_F(TrainBreakScriptTest, TheDirectionButtonWorksOnlyWhileTheTimerRuns) {
    // With the timer stopped the press just logs a line; the direction stays 1 and no brake is
    // applied.
    timer->isTimmerUpdate = false;
    Press(direction);
    EXPECT_TRUE(Logged("reverse dont work"));
    EXPECT_EQ(LevelEnabler::TrainDirection, 1);
    EXPECT_FALSE(gpm->controls.mb_IsBreak);
}

TEST_F(TrainBreakScriptTest, TwoQuickPressesOfTheDirectionButtonBrakeForHalfASecond) {
    timer->isTimmerUpdate = true;
    // Set beforehand so that the press can be seen to clear it.
    LevelEnabler::ReverseDone = true;
    // The first press turns the direction from 1 to -1, and this brake ends as soon as the button
    // is released.
    Press(direction);
    EXPECT_EQ(LevelEnabler::TrainDirection, -1);
    EXPECT_FALSE(LevelEnabler::ReverseDone);
    EXPECT_TRUE(gpm->controls.mb_IsBreak) << "backward brakes while the button is held";
    EXPECT_TRUE(BrakeSounding());
    EXPECT_TRUE(indicator->activeSelf());
    EXPECT_EQ(direction->GetComponent<tl::Image>()->sprite, "ui/backward");
    EXPECT_TRUE(Logged("train direction : -1"));
    Release(direction);
    EXPECT_FALSE(gpm->controls.mb_IsBreak);

    throttle->SetValue(0.9f);
    // The second press turns -1 back to 1. This time the brake runs on its own half second, so
    // lifting the finger does not end it.
    Press(direction);
    Release(direction);  // the finger lifts at once
    EXPECT_EQ(LevelEnabler::TrainDirection, 1);
    EXPECT_TRUE(gpm->controls.mb_IsBreak);
    EXPECT_FALSE(BrakeSounding()) << "switching back to forward brakes silently";
    EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_EQ(direction->GetComponent<tl::Image>()->sprite, "ui/forward");
    // 0.4 seconds is still inside the half second, so even another release must not cut the brake
    // short.
    Seconds(0.4);
    Release(direction);
    EXPECT_TRUE(gpm->controls.mb_IsBreak) << "a release within the half second leaves the brake on";
    // 0.4 + 0.15 makes 0.55 seconds, past the half second, and the brake has gone off without a
    // further release.
    Seconds(0.15);
    EXPECT_FALSE(gpm->controls.mb_IsBreak);
    // The flag is static and so shared by both buttons; it has to be down again once the wait is
    // over.
    EXPECT_FALSE(TrainBreakScript::waitForbreak);
}

TEST_F(TrainBreakScriptTest, TheOpponentsBrakeActsOnlyOnTheBrakeButtonWhileDriving) {
    gpm->controls.f_DiffInSpeed_AI = 0.8f;
    // The call is made on the direction button, which must ignore it; next the brake button
    // ignores it while the game is paused.
    direction->UseAIBreak();
    EXPECT_FALSE(gpm->controls.mb_IsAIBreak);
    GlobalVariables::mGameState = eGAME_STATE::Pause;
    brake->UseAIBreak();
    EXPECT_FALSE(gpm->controls.mb_IsAIBreak);

    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    brake->UseAIBreak();
    EXPECT_TRUE(gpm->controls.mb_IsAIBreak);
    // The opponent's demand drops from 0.8 to 0, not to the -1 of the player's brake.
    EXPECT_FLOAT_EQ(gpm->controls.f_DiffInSpeed_AI, 0.0f);
    EXPECT_TRUE(Logged("--UseAIBreak::True"));
    EXPECT_FALSE(gpm->controls.mb_IsBreak) << "the player's brake is untouched";
    brake->PostAIBreak();
    EXPECT_FALSE(gpm->controls.mb_IsAIBreak);
    EXPECT_TRUE(Logged("--PostAIBreak.."));
}

}  // namespace
