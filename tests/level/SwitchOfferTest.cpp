// The switch slider at a junction, played through the automation driver on the fixture level
// with a junction: out of sight until a switch is offered, the offered side blinking, and the
// hint a player gets the first time, answered by pushing the slider the way it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/scene/Time.h"
#include "scenes/levels/LevelScenes.h"
#include "support/LevelDriverTest.h"

namespace {

class SwitchOfferTest : public LevelDriverTest {
protected:
    bool SinglePlayer() const override { return true; }
    void SetUp() override {
        LevelDriverTest::SetUp();
        tl::RegisterLevelScenes(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels",
                                {std::filesystem::path(TRACKLINE_FIXTURE_DIR) / "levels"});
    }
    Json Find(const std::string& name) { return Ok({{"cmd", "find"}, {"name", name}}); }
    void Advance(double seconds) { Ok({{"cmd", "advance"}, {"seconds", seconds}}); }
    bool SliderShown() {
        const Json s = Find("DirectionChangeSlider");
        return s["active"].get<bool>() && s["visible"].get<bool>();
    }
    // A career player past the guided start, off the first station at full throttle until the
    // junction offers its switch.
    void DriveToTheOffer() {
        Ok({{"cmd", "pref_set"}, {"key", "Qovra_TutorialDone"}, {"int", 1}});
        Ok({{"cmd", "load"}, {"scene", "Level902"}});
        DriveOff();
        Advance(0.1);
        EXPECT_FALSE(SliderShown()) << "no switch on offer yet";
        Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
        Ok({{"cmd", "wait"}, {"for", {{"active", "DirectionChangeSlider"}}}, {"timeout", 120}});
        EXPECT_EQ(Get("GamePlayManager.mDirectionToChange"), "Right");
    }
};

TEST_F(SwitchOfferTest, TheFirstOfferShowsTheSliderAndAHintThatPushingItAnswers) {
    DriveToTheOffer();
    EXPECT_TRUE(SliderShown());
    EXPECT_EQ(Get("GlobalVariables.mInsState"), "ChangeDirection");
    EXPECT_EQ(Find("InstructionText")["text"], "A junction! Push the switch slider right\nto take the right track.");
    EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "SwitchHintShown"}})["int"], 1);
    WaitState("Instruction", 1);
    EXPECT_EQ(tl::Time::timeScale(), 0.0f) << "the hint holds the game";

    // The offered side blinks while the game stands still; the other stays as it is.
    std::set<std::string> rightColours, leftColours;
    for (int i = 0; i < 8; ++i) {
        rightColours.insert(Find("SwitchRight")["color"].dump());
        leftColours.insert(Find("SwitchLeft")["color"].dump());
        Advance(0.15);
    }
    EXPECT_EQ(rightColours.size(), 2u);
    EXPECT_EQ(leftColours.size(), 1u);
    EXPECT_EQ(Find("SwitchRight")["text"], "RIGHT >>");

    // The wrong way does nothing; the right way throws the junction and ends the hint.
    Ok({{"cmd", "slider"}, {"name", "DirectionChangeSlider"}, {"value", -1.0}});
    EXPECT_EQ(State(), "Instruction");
    EXPECT_EQ(Get("GamePlayManager.mi_DirectionChangeArrayVal"), 0);
    Ok({{"cmd", "slider"}, {"name", "DirectionChangeSlider"}, {"value", 1.0}});
    EXPECT_EQ(Get("GamePlayManager.mi_DirectionChangeArrayVal"), 1);
    EXPECT_EQ(State(), "GamePlay");
    EXPECT_EQ(Get("GlobalVariables.mInsState"), "NoInstruction");
    EXPECT_FALSE(Find("InsBG")["visible"].get<bool>());
    Advance(0.5);
    EXPECT_EQ(tl::Time::timeScale(), 1.0f) << "the hint's hold does not come back";
    EXPECT_EQ(State(), "GamePlay");
    EXPECT_FALSE(SliderShown()) << "the switch was taken: the slider goes";
}

TEST_F(SwitchOfferTest, APlayerWhoWasShownTheSwitchGetsTheSliderWithoutTheHint) {
    Ok({{"cmd", "pref_set"}, {"key", "SwitchHintShown"}, {"int", 1}});
    DriveToTheOffer();
    EXPECT_TRUE(SliderShown());
    EXPECT_EQ(Get("GlobalVariables.mInsState"), "NoInstruction");
    Advance(0.5);
    EXPECT_EQ(State(), "GamePlay");
    // Let alone, the offer ends where the junction withdraws it, and the slider goes with it.
    for (int i = 0; i < 40 && Get("GamePlayManager.mDirectionToChange") != "None"; ++i) Advance(0.5);
    EXPECT_EQ(Get("GamePlayManager.mDirectionToChange"), "None");
    Advance(0.05);
    EXPECT_FALSE(SliderShown());
}

}  // namespace
