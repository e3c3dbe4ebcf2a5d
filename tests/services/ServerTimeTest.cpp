/*
 * Checks how the game reads the server's date text, moves a date forward and decides whether an
 * offered version is later. Parsing, date arithmetic and version comparison are tested on plain
 * values. The clock test uses the engine fixture instead, because it hands a time to the start-up
 * component and then runs frames to move it on. Both tables pair an input with its whole expected
 * result, so a further format rule needs only another row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "services/ServerTime.h"
#include "services/StartupChain.h"
#include "support/EngineFixture.h"

namespace {

TEST(ServerTime, ParsesTheServerFormatAndRefusesWhatIsNotADate) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    } cases[] = {
        {"05-03-2021#07:08:09", DateTime{2021, 3, 5, 7, 8, 9}},
        {"5-3-2021#7:8:9", DateTime{2021, 3, 5, 7, 8, 9}},
        {"05-03-2021#07:08:09\r\n", DateTime{2021, 3, 5, 7, 8, 9}},  // the server's line end
        {"29-02-2024#23:59:59", DateTime{2024, 2, 29, 23, 59, 59}},   // a leap day
        {"31-12-1999#00:00:00", DateTime{1999, 12, 31, 0, 0, 0}},
        {"29-02-2023#12:00:00", std::nullopt},  // 2023 has no leap day
        {"29-02-1900#12:00:00", std::nullopt},  // nor has 1900
        {"31-04-2021#12:00:00", std::nullopt},
        {"00-01-2021#12:00:00", std::nullopt},
        {"01-13-2021#12:00:00", std::nullopt},
        {"01-01-2021#24:00:00", std::nullopt},
        {"01-01-2021#12:60:00", std::nullopt},
        {"01-01-2021#12:00:60", std::nullopt},
        {"01-01-2021 12:00:00", std::nullopt},
        {"01-01-2021#12:00", std::nullopt},
        {"01-01-2021#12:00:00#1", std::nullopt},
        {"2021-01-01#12:00:00", std::nullopt},
        {"-1-01-2021#12:00:00", std::nullopt},
        {"+1-01-2021#12:00:00", std::nullopt},
        {"01-01-2021#12:00:0x", std::nullopt},
        {"99999999999-01-2021#12:00:00", std::nullopt},
        {"<html>Maintenance</html>", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<DateTime> got = StringToDateTime(c.text);
        // Presence is compared before the value, so a text wrongly accepted or refused is reported
        // here and the next check never dereferences an empty result.
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.text;
        }
    }
}

TEST(ServerTime, LaterMomentsRollOverDaysMonthsAndYears) {
    const DateTime start{2021, 3, 5, 7, 8, 9};
    EXPECT_EQ(start.PlusSeconds(10).ToString(), "05-03-2021#07:08:19");
    EXPECT_EQ(DateTime({2021, 12, 31, 23, 59, 59}).PlusSeconds(1).ToString(), "01-01-2022#00:00:00");
    // 3600 seconds after 23:00 on 28 February is midnight, and 2024 is a leap year, so the day is
    // the 29th and not 1 March.
    EXPECT_EQ(DateTime({2024, 2, 28, 23, 0, 0}).PlusSeconds(3600).ToString(), "29-02-2024#00:00:00");
    // Formatted last to show that PlusSeconds returned a new moment and left start unchanged.
    EXPECT_EQ(start.ToString(), "05-03-2021#07:08:09");
}

// The clock runs on from the server's time with the run's own, unscaled, seconds: a paused
// game's clock still moves.
class CurrentDateTimeTest : public EngineTest {};

TEST_F(CurrentDateTimeTest, AdvancesWithTheRunsUnscaledSeconds) {
    auto* chain = tl::GameObject::Create("PluginManager")->AddComponent<StartupChain>();
    Frames(1);
    chain->SetTime({2021, 3, 5, 7, 8, 9}, "server");
    // A scale of zero stops scaled time, so the ten seconds expected below can come only from
    // unscaled time.
    tl::Time::SetTimeScale(0.0f);
    Frames(600);  // ten seconds
    EXPECT_EQ(chain->CurrentDateTime().ToString(), "05-03-2021#07:08:19");
}

// Parts compare as numbers, not as text: 1.10 is later than 1.9 because 10 exceeds 9. A left-out
// part counts as zero, so 0.1 equals 0.1.0. An empty or malformed offer is not newer.
TEST(VersionCheck, OnlyALaterReleaseCounts) {
    struct Case {
        const char* offered;
        const char* installed;
        bool newer;
    } cases[] = {
        {"0.1.0", "0.1.0", false}, {"0.1", "0.1.0", false},   {"0.1.1", "0.1.0", true}, {"1.10", "1.9", true},
        {"1.2", "1.10", false},    {"0.0.9", "0.1.0", false}, {"2", "1.99.99", true},   {"", "0.1.0", false},
        {"1.x", "0.1.0", false},   {"1..2", "0.1.0", false},  {"v2.0", "0.1.0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(StartupChain::IsNewerVersion(c.offered, c.installed), c.newer) << c.offered << " vs " << c.installed;
}

}  // namespace
