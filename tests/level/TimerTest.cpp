/*
 * Checks the level countdown: how the remaining time is written, when it runs or holds, how the
 * label blinks near the end, and what happens at zero. The tests set a time, switch the timer on
 * and step frames of a sixtieth of a second unless another step is given, then compare the time
 * left, the label and the game state. The formatting test needs no level and calls the static
 * function directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/StationTestFixture.h"

namespace {

class TimerTest : public StationTest {
protected:
    tl::Text* Label() const { return timer->GetComponent<tl::Text>(); }
    void SetUp() override {
        StationTest::SetUp();
        // Two different colours, so a test can tell which of them the timer wrote last.
        timer->BaseColor = tl::Color::white();
        timer->AlertColor = tl::Color::red();
    }
};

TEST(TimerDisplayTest, TheTimeLeftIsShownRoundedUpInMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Any started second counts in full: 125.2 becomes 126, shown as 02:06. Zero and below give
    // 00:00, and minutes simply grow past two digits, as 5999.5 becomes 6000 seconds, or 100:00.
    for (const Case c : {Case{125.2f, "02:06"}, Case{59.5f, "01:00"}, Case{0.2f, "00:01"}, Case{60.0f, "01:00"},
                         Case{5.0f, "00:05"}, Case{0.0f, "00:00"}, Case{-0.5f, "00:00"}, Case{-3.0f, "00:00"},
                         Case{3599.1f, "60:00"}, Case{5999.0f, "99:59"}, Case{5999.5f, "100:00"},
                         Case{36000.0f, "600:00"}}) {
        EXPECT_EQ(GameTimerHandler::FormatRemaining(c.seconds), c.shown) << c.seconds;
    }
}

TEST_F(TimerTest, SettingTheTimeShowsItAndTheFirstTickKeepsIt) {
    timer->UpdateTime(180.0f);
    EXPECT_EQ(timer->min, 3);
    EXPECT_EQ(timer->sec, 0);
    EXPECT_EQ(Label()->text, "03:00");
    Frames(5);
    // Not running yet: nothing moves.
    EXPECT_FLOAT_EQ(timer->mf_LevelCompleteTimer, 180.0f);
    EXPECT_EQ(Label()->text, "03:00");
}

TEST_F(TimerTest, ItCountsDownInGameTimeOnlyWhileItRunsAndNoCrashPopUpIsUp) {
    timer->UpdateTime(100.0f);
    timer->isTimmerUpdate = true;
    Frames(60);
    EXPECT_NEAR(timer->mf_LevelCompleteTimer, 99.0f, 1e-3f);
    EXPECT_EQ(Label()->text, "01:39");

    gpm->controls.levelCrashed = true;  // the crash pop-up, and the reverse run after a continue
    // Two seconds' worth of frames, which would bring 99 down to 97 if the clock ran. Each hold is
    // lifted before the next one is tried, so every check tests one cause alone.
    Frames(120);
    EXPECT_NEAR(timer->mf_LevelCompleteTimer, 99.0f, 1e-3f);
    gpm->controls.levelCrashed = false;

    tl::Time::SetTimeScale(0.0f);  // paused
    Frames(120);
    EXPECT_NEAR(timer->mf_LevelCompleteTimer, 99.0f, 1e-3f);
    tl::Time::SetTimeScale(1.0f);

    timer->isTimmerUpdate = false;  // a station stop
    Frames(120);
    EXPECT_NEAR(timer->mf_LevelCompleteTimer, 99.0f, 1e-3f);
}

TEST_F(TimerTest, TheLastFiveSecondsBlinkOncePerSecondStartingWithTheAlertColour) {
    // Half a frame above five, so one frame leaves 5 - 1/120 and rounding cannot decide which
    // frame crosses the limit.
    timer->UpdateTime(5.0f + 1.0f / 120.0f);
    timer->isTimmerUpdate = true;
    // Neither the base nor the alert colour, so the red seen next must have been written by the
    // timer.
    Label()->color = tl::Color::blue();
    Frames(1);  // 4.99 s left: the first frame at or below five seconds
    EXPECT_TRUE(timer->isColorChange);
    EXPECT_EQ(Label()->color, tl::Color::red());
    EXPECT_EQ(timer->colorVal, 1);
    // A second later (sixty frames of a sixtieth each add up to a hair under one second,
    // so the step comes one frame after that) the base colour, and a second later the alert.
    Frames(59);
    // Counted from the first red frame, the checks fall at 59, 61, 119 and 122 frames: just before
    // and just after each expected change.
    EXPECT_EQ(Label()->color, tl::Color::red());
    Frames(2);
    EXPECT_EQ(Label()->color, tl::Color::white());
    Frames(58);
    EXPECT_EQ(Label()->color, tl::Color::white());
    Frames(3);
    EXPECT_EQ(Label()->color, tl::Color::red());
}

TEST_F(TimerTest, ExactlyFiveSecondsLeftIsTheLastFiveSeconds) {
    // 5.5 and 0.25 are exact in binary, so two steps land on 5.0 itself and show that the limit is
    // included.
    timer->UpdateTime(5.5f);
    timer->isTimmerUpdate = true;
    Frames(1, 0.25);  // 5.25 s left
    EXPECT_FALSE(timer->isColorChange);
    EXPECT_EQ(Label()->color, tl::Color::white());
    Frames(1, 0.25);  // exactly 5 s left
    EXPECT_FLOAT_EQ(timer->mf_LevelCompleteTimer, 5.0f);
    EXPECT_TRUE(timer->isColorChange);
    EXPECT_EQ(Label()->color, tl::Color::red());
}

TEST_F(TimerTest, RunningOutOfTimeFailsTheLevelOnce) {
    timer->UpdateTime(1.0f);
    timer->isTimmerUpdate = true;
    Frames(59);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    // Sixty steps may add up to slightly less than a second, so the 61st frame makes sure that
    // time is up.
    Frames(2);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
    EXPECT_TRUE(gpm->failure.mb_isTimeUp);
    EXPECT_FALSE(timer->isTimmerUpdate);
    EXPECT_EQ(Label()->text, "00:00");
    Frames(120);
    std::size_t fails = 0;
    // rfind from position 0 matches only at the start of the line, and each match adds one to the
    // count.
    for (const std::string& line : tl::Log::Lines(logStart)) fails += line.rfind(" show fail ", 0) == 0;
    EXPECT_EQ(fails, 1u);
    EXPECT_TRUE(Shown(gpm->screen._LevelFailed));
}

}  // namespace
