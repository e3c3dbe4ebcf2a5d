#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/Log.h"
#include "platform/storage/Files.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Every test puts the limits back, so the rest of the suite logs as usual.
class LogLimitsTest : public ::testing::Test {
protected:
    void TearDown() override {
        tl::Log::SetFile({});
        tl::Log::SetLimits(saved);
    }
    const tl::Log::Limits saved = tl::Log::GetLimits();
    test_support::TempFolder folder{"trackline-log"};
};

TEST_F(LogLimitsTest, TheBufferForgetsItsOldestLinesButKeepsCounting) {
    tl::Log::SetLimits({.bufferBytes = 1000, .fileBytes = saved.fileBytes});
    const std::size_t start = tl::Log::LineCount();
    for (int i = 0; i < 500; ++i) tl::Log::Info("line " + std::to_string(1000 + i));  // 9 bytes each

    EXPECT_EQ(tl::Log::LineCount(), start + 500);
    std::size_t next = 0;
    const auto lines = tl::Log::Lines(start, &next);
    EXPECT_EQ(next, start + 500);
    ASSERT_GE(lines.size(), 100u);
    EXPECT_LE(lines.size(), 112u) << "at most 1000 bytes of 9-byte lines are kept";
    EXPECT_EQ(lines.back(), "line 1499");
    EXPECT_EQ(tl::Log::FirstKept(), next - lines.size());
    EXPECT_FALSE(tl::Log::Contains("line 1000", start)) << "long forgotten";
    EXPECT_TRUE(tl::Log::Contains("line 1499", start));
    // A reader that asks from a line still kept gets exactly the lines after it.
    EXPECT_EQ(tl::Log::Lines(next - 2), (std::vector<std::string>{"line 1498", "line 1499"}));
    EXPECT_TRUE(tl::Log::Lines(next + 5).empty());

    // One line longer than the whole buffer is still kept: the newest line is never lost.
    tl::Log::Info(std::string(5000, 'x'));
    EXPECT_EQ(tl::Log::Lines(next), (std::vector<std::string>{std::string(5000, 'x')}));
}

TEST_F(LogLimitsTest, TheFileIsMovedAsideAtItsCapAndAFreshOneStarted) {
    tl::Log::SetLimits({.bufferBytes = saved.bufferBytes, .fileBytes = 4000});
    const fs::path file = folder / "trackline.log";
    tl::Log::SetFile(file);
    for (int i = 0; i < 1000; ++i) tl::Log::Info("event " + std::to_string(i));  // 12 to 14 bytes each
    tl::Log::SetFile({});

    ASSERT_TRUE(fs::exists(folder / "trackline.log.1"));
    EXPECT_LE(fs::file_size(file), 4000u);
    EXPECT_LE(fs::file_size(folder / "trackline.log.1"), 4000u);
    EXPECT_EQ(folder.Entries("trackline.log").size(), 2u) << "one older file is kept, no more";
    const std::string newest = tl::Files::ReadAll(file).value_or("");
    EXPECT_NE(newest.find("I event 999\n"), std::string::npos);
    // Every line is whole: the cut falls between lines.
    EXPECT_EQ(newest.rfind("I event ", 0), 0u);
    const std::string older = tl::Files::ReadAll(folder / "trackline.log.1").value_or("");
    EXPECT_EQ(older.rfind("I event ", 0), 0u);
    EXPECT_EQ(older.back(), '\n');
}

TEST_F(LogLimitsTest, AFileAlreadyOverItsCapIsMovedAsideWhenOpened) {
    tl::Log::SetLimits({.bufferBytes = saved.bufferBytes, .fileBytes = 4000});
    const fs::path file = folder / "trackline.log";
    std::ofstream(file) << std::string(10000, 'o') << '\n';
    tl::Log::SetFile(file);
    tl::Log::Info("after the restart");
    tl::Log::SetFile({});
    EXPECT_EQ(tl::Files::ReadAll(file).value_or(""), "I after the restart\n");
    EXPECT_EQ(fs::file_size(folder / "trackline.log.1"), 10001u);
}

}  // namespace
