#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "data/FileProblem.h"
#include "data/JsonText.h"
#include "data/endless/EndlessFile.h"

namespace tl {

// Reads and checks the endless line's file. Each piece is read and checked by the level
// format's reader and validator (its problems are named "pieces[k]. ..."), and the file as a
// whole must have enough pieces for its order, pieces long enough to place the next one in
// time, and a start on the start piece.
class EndlessFileReader {
public:
    struct Result {
        std::optional<EndlessFile> file;  // only when there are no problems
        FileProblems problems;
        bool ok() const { return file.has_value(); }
    };

    static Result Load(const std::filesystem::path& file);
    static Result Parse(std::string_view text);

private:
    static Result FromText(JsonText text);
};

}  // namespace tl
