#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/JsonText.h"
#include "data/levels/LevelFile.h"
#include "data/levels/LevelProblem.h"

namespace tl {

// Reads level files. Reading checks the form of the document (JSON text, numbers a double
// holds, types, missing, unknown and duplicate fields, names of kinds, the theme among those
// ThemeCatalog has loaded); LevelValidator then checks that the level makes sense. Load does
// both and is what every caller that builds a level uses.
class LevelFileReader {
public:
    struct Result {
        std::optional<LevelFile> level;  // only when there are no problems
        LevelProblems problems;
        bool ok() const { return level.has_value(); }
    };

    // Reads, validates and checks the file name against the level number
    // ("Level7.json" must hold level 7; other names are free).
    static Result Load(const std::filesystem::path& file);

    // The level files of a folder (every "*.json" in it, not below it), sorted by name.
    static std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder);

    // What the validate-levels tool does with level files: checks every file named, and every
    // level file in every folder named, against the themes loaded; writes "file: field: reason"
    // lines to `out` and a summary to `err`. Answers the exit status: 0 all valid, 1 any
    // refused (or a path missing), 2 nothing to check.
    static int ValidatePaths(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err);
    // The same, after loading (and checking) the theme files of `themeFolders` as the game
    // does; any theme refused makes the status 1.
    static int ValidatePaths(const std::vector<std::string>& paths, const std::vector<std::filesystem::path>& themeFolders,
                             std::ostream& out, std::ostream& err);

    // The form only.
    static Result Parse(std::string_view text);
    static Result FromJson(const nlohmann::json& document);
    static Result FromText(JsonText text);
};

}  // namespace tl
