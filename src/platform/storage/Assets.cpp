/*
 * Finds the assets folder by trying places relative to the running program and keeping the first
 * that has every required subfolder. Folder caches the outcome, while SetFolder overrides it
 * without checking the contents.
 */
#include "platform/storage/Assets.h"

#include <optional>
#include <system_error>

#ifndef TRACKLINE_INSTALLED_ASSETS
#define TRACKLINE_INSTALLED_ASSETS "../share/trackline/assets"
#endif

namespace tl {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path>& Chosen() {
    static std::optional<fs::path> folder;
    return folder;
}

fs::path ProgramFolder() {
    std::error_code ec;
    // This link exists on Linux; where it can't be read, the empty result leaves Candidates with
    // nothing to try.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

std::vector<fs::path> Assets::Candidates() {
    const fs::path program = ProgramFolder();
    if (program.empty()) return {};
    // For a program in /usr/bin this gives /usr/bin/assets, /usr/assets and, with the default
    // define, /usr/share/trackline/assets.
    return {program / "assets", program.parent_path() / "assets",
            (program / TRACKLINE_INSTALLED_ASSETS).lexically_normal()};
}

std::vector<std::string> Assets::Problems(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return {folder.string() + " does not exist"};
    if (!fs::is_directory(folder, ec)) return {folder.string() + " is not a folder"};
    std::vector<std::string> problems;
    for (const char* sub : kRequired) {
        if (!fs::is_directory(folder / sub, ec)) problems.push_back(std::string(sub) + "/ is missing");
    }
    return problems;
}

const fs::path& Assets::Folder() {
    auto& chosen = Chosen();
    if (!chosen) {
        // Stored before the search so that a failure is remembered too: later calls return the
        // empty path without searching again, until SetFolder is called. An empty argument there
        // clears the cache and allows a new search.
        chosen = fs::path();
        for (const fs::path& candidate : Candidates()) {
            if (Problems(candidate).empty()) {
                chosen = candidate;
                break;
            }
        }
    }
    return *chosen;
}

void Assets::SetFolder(const fs::path& folder) {
    if (folder.empty()) {
        Chosen().reset();
        return;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    // Made absolute so that a later change of working directory does not move it.
    Chosen() = ec ? folder : absolute.lexically_normal();
}

}  // namespace tl
