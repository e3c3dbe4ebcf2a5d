#pragma once

#include <string>
#include <vector>

namespace tl {

// Why a data file (a level, a theme) was refused: the field (a JSON path such as
// "stations[2].stopZone.from", or "$" for the whole document) and the reason.
struct FileProblem {
    std::string field;
    std::string reason;

    // "file: field: reason", the form tools and the log print.
    std::string Format(const std::string& file) const { return file + ": " + field + ": " + reason; }
    bool operator==(const FileProblem&) const = default;
};

using FileProblems = std::vector<FileProblem>;

}  // namespace tl
