#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/themes/ThemeFile.h"

namespace tl {

// The themes the game has loaded. Level files may name any of them, and the level's looks are
// built from it; adding a theme is adding a file to assets/themes (or to a folder given with
// --themes).
class ThemeCatalog {
public:
    // Reads every theme file ("*.json") of `folders` in order, replacing whatever was loaded
    // before; a later file replaces an earlier one of the same name. A refused file goes to the
    // log as "file: field: reason" lines and is left out (an earlier valid theme of that name,
    // if any, stays).
    static void Load(const std::vector<std::filesystem::path>& folders);
    // What the validate-levels tool does: loads as Load does, but writes each refused file's
    // problems to `out` ("file: field: reason", a missing folder as "folder: $: no such
    // folder") and a summary to `err`. Answers how many files (and folders) were refused.
    static int LoadAndReport(const std::vector<std::filesystem::path>& folders, std::ostream& out, std::ostream& err);
    static void Clear();

    // Nothing when no theme of that name was loaded.
    static std::shared_ptr<const ThemeFile> Find(std::string_view name);
    // The names of the loaded themes, sorted.
    static std::vector<std::string> Names();
};

}  // namespace tl
