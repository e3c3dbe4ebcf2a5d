#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/FileProblem.h"
#include "data/JsonText.h"
#include "data/themes/ThemeFile.h"

namespace tl {

// Reads theme files. Reading checks the form (JSON text, types, missing, unknown and
// duplicate fields, names of shapes and looks); ThemeValidator then checks the values' ranges.
// Load does both, and checks the file's name and its picture.
class ThemeFileReader {
public:
    struct Result {
        std::optional<ThemeFile> theme;  // only when there are no problems
        FileProblems problems;
        bool ok() const { return theme.has_value(); }
    };

    // A theme file is at most this large; the shipped ones are a few kilobytes.
    static constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

    // Reads and validates a file; the theme is named after the file ("snow.json" is "snow").
    static Result Load(const std::filesystem::path& file);

    // The form only.
    static Result Parse(std::string_view text, const std::string& name);
    static Result FromJson(const nlohmann::json& document, const std::string& name);
    static Result FromText(JsonText text, const std::string& name);

    // Whether a name can name a theme: lower-case letters, digits, "-" and "_".
    static bool ValidName(std::string_view name);
};

}  // namespace tl
