/*
 * Gives storage tests a store that is open before the test body runs and closed while the folder
 * holding its file still exists. The store is reached through static calls, so a derived fixture
 * that overrides SetUp or TearDown must call the base versions too.
 */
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
#include "support/TempFolder.h"

namespace storage_test {

namespace fs = std::filesystem;

struct TempFolder : test_support::TempFolder {
    TempFolder() : test_support::TempFolder("trackline-storage") {}
};

using test_support::RunAndKill;

// Every test gets its own store in its own folder.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tl::PlayerPrefs::Open(StoreFile());
        // Taken after the store is opened, so Logged passes over what that first opening wrote;
        // Reopen leaves the mark in place.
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
