#pragma once

#include <filesystem>

namespace tl {

// The app's private writable folder: $XDG_DATA_HOME/trackline, else
// ~/.local/share/trackline, unless the command line chose another (--data-dir).
class AppData {
public:
    // The folder, created on first use.
    static const std::filesystem::path& Folder();
    // Chooses the folder before first use (or for tests); creates it.
    static void SetFolder(const std::filesystem::path& folder);
    static std::filesystem::path DefaultFolder();
};

}  // namespace tl
