#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/FileProblem.h"

namespace tl {

// The JSON text of a data file, parsed strictly: besides text that is not JSON, it refuses a
// number too large for a double and a field given twice in one object (the parser would keep
// the last one without a word, so an edit to the first copy would silently do nothing).
struct JsonText {
    nlohmann::json document;  // null when the text could not be parsed
    FileProblems problems;
    // The fields given twice (each also a problem); the document holds their last copy.
    std::vector<std::string> duplicates;
    bool ok() const { return problems.empty(); }
    // Parsed to the end, though perhaps with fields given twice.
    bool parsed() const { return problems.size() == duplicates.size(); }

    static JsonText Parse(std::string_view text);
    // Reads and parses a file; a file that cannot be read, or that is larger than `maxBytes`,
    // is one problem on "$".
    static JsonText Read(const std::filesystem::path& file, std::uintmax_t maxBytes);
};

// The data files of a folder: every "*.json" in it (not below it), sorted by name.
std::vector<std::filesystem::path> ListJsonFiles(const std::filesystem::path& folder);

// Field paths as problems name them: "stations", "stations[2]", "stations[2].stopZone".
std::string JoinField(const std::string& path, std::string_view key);
std::string IndexField(const std::string& path, std::size_t index);
// The whole document is "$".
inline std::string ShownField(const std::string& path) { return path.empty() ? "$" : path; }

}  // namespace tl
