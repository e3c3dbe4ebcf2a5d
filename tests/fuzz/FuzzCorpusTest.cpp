// Every input the fuzzers kept (tests/fuzz/<target>/, crashes once found among them under
// crashes/) and every shipped file that seeds them goes through its fuzz target again, so the
// suite keeps what fuzzing found without needing clang.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TRACKLINE_SOURCE_DIR;

// One parsed line of seeds.txt. Only the name and the folders steer the replay. The length limit
// is merely checked to be above zero, so files longer than it are still replayed whole.
struct Seeds {
    std::string target;
    std::size_t maxLength = 0;
    std::vector<fs::path> folders;
};

// Splits each line on whitespace, so a folder name cannot contain a space; folders are taken
// relative to the source root. A seeds file that cannot be opened gives an empty list, and each
// replay test then fails on its missing line.
std::vector<Seeds> ReadSeeds() {
    std::vector<Seeds> all;
    std::ifstream in(kSource / "tests" / "fuzz" / "seeds.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Seeds s;
        words >> s.target >> s.maxLength;
        for (std::string folder; words >> folder;) s.folders.push_back(kSource / folder);
        all.push_back(std::move(s));
    }
    return all;
}

// The regular files below `folder`, in a fixed order.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    // With the error code, a missing folder gives an empty list instead of an exception. A target
    // without kept inputs of its own relies on this.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
        if (e.is_regular_file()) files.push_back(e.path());
    }
    // Directory iteration has no specified order, so sorting keeps the replay the same on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const auto& t : tl::fuzz::Targets()) names.push_back(t.name);
    return names;
}

// The folder member exists before SetUp opens the store in it and is destroyed after TearDown has
// closed it.
class FuzzCorpus : public EngineTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
    }
    void TearDown() override {
        tl::PlayerPrefs::Close();
        EngineTest::TearDown();
    }
    test_support::TempFolder folder{"trackline-fuzz-replay"};
};

TEST_P(FuzzCorpus, EveryKeptInputAndSeedIsHandled) {
    const auto seeds = ReadSeeds();
    const auto s = std::find_if(seeds.begin(), seeds.end(), [&](const Seeds& x) { return x.target == GetParam(); });
    ASSERT_NE(s, seeds.end()) << "tests/fuzz/seeds.txt has no line for " << GetParam();
    const tl::fuzz::Entry run = tl::fuzz::Find(GetParam());
    // The search is recursive, so inputs under crashes/ are included. This list may be empty, but
    // a seed folder that yields no file is a failure.
    std::vector<fs::path> files = FilesIn(kSource / "tests" / "fuzz" / GetParam());
    for (const fs::path& f : s->folders) {
        const auto more = FilesIn(f);
        EXPECT_FALSE(more.empty()) << f;
        files.insert(files.end(), more.begin(), more.end());
    }
    ASSERT_FALSE(files.empty()) << "nothing to replay for " << GetParam();
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string bytes = tl::Files::ReadAll(file).value_or("");
        EXPECT_EQ(run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // a-b becomes a_b. Two targets that differ only in that character
                             // would clash.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Equal counts alone would let a doubled line hide a missing one; the replay test of the target
// left out catches that case.
TEST(FuzzSeeds, EveryTargetHasItsLineAndEveryLineItsTarget) {
    for (const Seeds& s : ReadSeeds()) {
        EXPECT_NE(tl::fuzz::Find(s.target), nullptr) << s.target;
        EXPECT_GT(s.maxLength, 0u) << s.target;
    }
    EXPECT_EQ(ReadSeeds().size(), tl::fuzz::Targets().size());
}

}  // namespace
