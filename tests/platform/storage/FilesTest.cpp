/*
 * Checks the file layer's promises: a write replaces the whole file or changes nothing, reads and
 * moves report failure through their result, and the log says why. Each test works in its own
 * temporary folder and compares exact bytes or the entries left there. Put lays down starting
 * files directly, without the code under test. Two tests use real child processes, one killed
 * while writing and one already dead, to show what stays behind and what gets cleaned up.
 */
#include "platform/storage/Files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/storage/StorageTestSupport.h"

using storage_test::RunAndKill;
using storage_test::TempFolder;
using tl::Files;
namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class FilesTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so each test remembers where it began and Logged
    // looks only at later lines.
    void SetUp() override { logStart = tl::Log::LineCount(); }
    bool Logged(std::string_view s) const { return tl::Log::Contains(s, logStart); }

    TempFolder folder;
    fs::path file = folder / "GameData.dat";
    std::size_t logStart = 0;
};

TEST_F(FilesTest, WriteAtomicallyCreatesAndReplacesWithExactBytes) {
    const std::vector<std::string> contents = {
        "first", "", "with\0nul\0bytes"s, std::string(1 << 20, 'z'), "{\"isRated\":true}",
    };
    for (const std::string& c : contents) {
        SCOPED_TRACE(c.size());
        ASSERT_TRUE(Files::WriteAtomically(file, c));
        const auto back = Files::ReadAll(file);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(*back == c);
    }
    EXPECT_TRUE(folder.Entries(".tmp-").empty()) << "no temporary file is left behind";
    EXPECT_FALSE(Logged("Could not"));
}

TEST_F(FilesTest, WriteAtomicallyKeepsThePermissionsOfTheReplacedFile) {
    Put(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Files::WriteAtomically(file, "new"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

struct FailureCase {
    const char* name;
    fs::path (*target)(const TempFolder& folder);  // prepares the folder, answers the target
};

const FailureCase kFailures[] = {
    {"folder missing", [](const TempFolder& f) { return f / "missing" / "GameData.dat"; }},
    {"a folder in the way",
     [](const TempFolder& f) {
         // A directory with something in it cannot be replaced by renaming a file over it, so the
         // write has to fail.
         fs::create_directory(f / "GameData.dat");
         Put(f / "GameData.dat" / "inside", "kept");
         return f / "GameData.dat";
     }},
};

TEST_F(FilesTest, FailedWriteLeavesEverythingAsItWasAndSaysWhy) {
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        // Moves the starting point forward, so a message from the case before cannot pass for this
        // one's.
        logStart = tl::Log::LineCount();
        const fs::path target = c.target(folder);
        EXPECT_FALSE(Files::WriteAtomically(target, "new content"));
        EXPECT_TRUE(Logged("Could not write " + target.string()));
        EXPECT_TRUE(folder.Entries(".tmp-").empty());
        if (fs::is_directory(target)) {
            EXPECT_EQ(Files::ReadAll(target / "inside"), "kept");
        }
        EXPECT_FALSE(fs::exists(folder / "missing"));
    }
}

TEST_F(FilesTest, ReadAllAnswersNothingForMissingFilesAndFolders) {
    EXPECT_EQ(Files::ReadAll(file), std::nullopt);
    EXPECT_FALSE(Logged("Could not")) << "a missing file is normal (first start)";
    fs::create_directory(file);
    EXPECT_EQ(Files::ReadAll(file), std::nullopt);
    EXPECT_TRUE(Logged("Could not read " + file.string()));
}

TEST_F(FilesTest, MoveAsideKeepsTheFileUnderAFreshNameAndLogsWhy) {
    const auto before = std::time(nullptr);
    std::vector<fs::path> moved;
    for (const std::string content : {"first damaged", "second damaged", "third damaged"}) {
        Put(file, content);
        fs::path to;
        ASSERT_TRUE(Files::MoveAside(file, "cannot be parsed", &to));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(Files::ReadAll(to), content);
        moved.push_back(to);
    }
    const auto after = std::time(nullptr);
    // <path>.damaged-<unix time>, then -1, -2 for more files set aside within the same second.
    const std::string prefix = file.string() + ".damaged-";
    ASSERT_EQ(moved[0].string().rfind(prefix, 0), 0u) << moved[0];
    const long stamp = std::stol(moved[0].string().substr(prefix.size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // The -1 and -2 endings are certain only when all three moves fell within one second; after a
    // tick a name may need no suffix.
    if (before == after) {
        EXPECT_EQ(moved[1].string(), moved[0].string() + "-1");
        EXPECT_EQ(moved[2].string(), moved[0].string() + "-2");
    }
    EXPECT_TRUE(Logged("Moved damaged file " + file.string() + " aside to " + moved[0].string() + ": cannot be parsed"));
}

TEST_F(FilesTest, MoveAsideOfAMissingFileFailsWithALogLine) {
    EXPECT_FALSE(Files::MoveAside(file, "cannot be parsed"));
    EXPECT_TRUE(Logged("Could not move damaged file " + file.string()));
}

// The content of write #i: recognisable as a whole, so a torn write or a mix of two shows.
std::string Content(int i) {
    // The number on the first line tells which write it was, and the rest must match it in length
    // and letter. For 27 that is "27", a newline and 1048603 times b.
    return std::to_string(i) + "\n" + std::string((1 << 20) + i, static_cast<char>('a' + i % 26));
}

TEST_F(FilesTest, KilledWriterLeavesTheOldOrTheNewContentNeverAMix) {
    ASSERT_TRUE(Files::WriteAtomically(file, Content(0)));
    int last = 0;
    // Kill delays swept across a whole write, so some kills land in the middle of one.
    for (unsigned delay = 0; delay <= 12000; delay += 400) {
        SCOPED_TRACE("kill delay " + std::to_string(delay) + " us");
        const int start = last + 1;
        // The child writes until it is killed and reports each number after its write has
        // returned, so the last report is the last write known to be complete.
        const std::vector<int> reports = RunAndKill(
            [&](const auto& report) {
                for (int i = start;; ++i) {
                    const std::string content = Content(i);
                    // Leaves the child at once, without running the test program's exit handlers
                    // there.
                    if (!Files::WriteAtomically(file, content)) ::_exit(2);
                    report(i);
                }
            },
            1, delay);
        ASSERT_FALSE(reports.empty());
        const auto back = Files::ReadAll(file);
        ASSERT_TRUE(back.has_value());
        const std::size_t newline = back->find('\n');
        ASSERT_NE(newline, std::string::npos) << "the file holds a torn write of " << back->size() << " bytes";
        const int found = std::atoi(back->substr(0, newline).c_str());
        // A kill can land after the next write has replaced the file but before it was reported,
        // so either the last reported number or the one after it is right.
        EXPECT_TRUE(found == reports.back() || found == reports.back() + 1) << "found write " << found;
        EXPECT_TRUE(*back == Content(found)) << "the file holds a torn write";
        // The next round starts beyond both numbers, so content left from an earlier round cannot
        // be taken for a new write.
        last = std::max(found, reports.back());
    }
}

TEST_F(FilesTest, TemporaryFilesOfDeadWritersAreCleanedUpByTheNextWrite) {
    // A child that has exited and been waited for gives a process id that no longer runs. Without
    // the wait it would linger as a zombie and its id would still count as existing.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadTemp = "GameData.dat.tmp-" + std::to_string(dead) + "-0";
    const std::string liveTemp = "GameData.dat.tmp-1-0";  // pid 1 always runs
    // Carries the dead id too, so only the different file name in front keeps it from being
    // removed.
    const std::string otherTemp = "Other.dat.tmp-" + std::to_string(dead) + "-0";
    for (const auto& name : {deadTemp, liveTemp, otherTemp}) Put(folder / name, "partial");

    ASSERT_TRUE(Files::WriteAtomically(file, "content"));

    EXPECT_FALSE(fs::exists(folder / deadTemp));
    EXPECT_TRUE(fs::exists(folder / liveTemp)) << "a writer still running keeps its temporary file";
    EXPECT_TRUE(fs::exists(folder / otherTemp)) << "other files' temporaries are not ours to remove";
}

}  // namespace
