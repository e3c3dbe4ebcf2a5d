#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/KillRunner.h"

namespace storage_test {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with its content afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "trackline-storage-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the entries whose name contains `part`.
    std::vector<std::string> Entries(const std::string& part = "") const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) {
            const std::string name = e.path().filename().string();
            if (name.find(part) != std::string::npos) names.push_back(name);
        }
        return names;
    }

private:
    fs::path path_;
};

using test_support::RunAndKill;

// Every test gets its own store in its own folder.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tl::PlayerPrefs::Open(StoreFile());
        logStart = tl::Log::LineCount();
    }
    void TearDown() override { tl::PlayerPrefs::Close(); }

    fs::path StoreFile() const { return folder / "prefs.sqlite3"; }
    void Reopen() {
        tl::PlayerPrefs::Close();
        tl::PlayerPrefs::Open(StoreFile());
    }
    bool Logged(std::string_view s) const { return tl::Log::Contains(s, logStart); }

    TempFolder folder;
    std::size_t logStart = 0;
};

}  // namespace storage_test
