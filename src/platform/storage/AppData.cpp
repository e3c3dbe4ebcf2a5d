/*
 * Resolves the data folder once and keeps it for the process, creating it when it is first
 * resolved or set. A failed creation is only logged, so Folder can return a path that does not
 * exist.
 */
#include "platform/storage/AppData.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/scene/Log.h"

namespace tl {
namespace {

std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

void Create(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("Could not create the data folder " + folder.string() + ": " + ec.message());
}

}  // namespace

std::filesystem::path AppData::DefaultFolder() {
    // An empty variable counts as unset, which avoids a relative "trackline" path. With neither
    // variable usable, the folder falls under the system's temporary directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "trackline";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "trackline";
    }
    return std::filesystem::temp_directory_path() / "trackline";
}

const std::filesystem::path& AppData::Folder() {
    auto& chosen = Chosen();
    if (!chosen) {
        chosen = DefaultFolder();
        Create(*chosen);
    }
    return *chosen;
}

// Replaces the path in place, so a reference obtained earlier from Folder sees the new value.
void AppData::SetFolder(const std::filesystem::path& folder) {
    Chosen() = folder;
    Create(folder);
}

}  // namespace tl
