#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

// A folder under the system temp folder that no other test, run or build uses, made now; the
// caller removes it. Fixed names there collide when suites of several builds run at once, and
// a folder left by a killed run would hand its stored preferences to the next test.
inline std::filesystem::path NewTempFolder(const std::string& prefix = "trackline-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    return pattern;
}

// A fresh folder under the system temp folder, removed with its content afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "trackline-test") : path_(NewTempFolder(prefix)) {}
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken the write bit away; give it back so the folder can go.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the entries whose name contains `part`.
    std::vector<std::string> Entries(const std::string& part = "") const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            const std::string name = e.path().filename().string();
            if (name.find(part) != std::string::npos) names.push_back(name);
        }
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
