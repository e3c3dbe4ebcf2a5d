#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Checks the quoted includes of a source tree against the layers of the game: every
// `#include "..."` of every file under <root>/src and <root>/tools/demo.
namespace architecture {

enum class Rule {
    UpwardInclude,   // a folder includes one of the same or a higher rank
    UnplacedFolder,  // a folder under src/ that the layer table does not know
    MissingFile,     // an include that names no file (a typo or a stale path)
    Cycle,           // classes of the game folders that include each other in a circle
};

struct Violation {
    Rule rule;
    std::string file;  // relative to the root, "src/train/TrainBreakScript.cpp"
    int line = 0;      // 1-based; 0 when the rule is about a folder
    std::string message;
};

const char* RuleName(Rule rule);
// One line: "src/train/X.cpp:12: upward include: ...".
std::string Describe(const Violation& v);

// Every violation in the tree, in a fixed order: by rule, then by file and line.
std::vector<Violation> CheckIncludes(const std::filesystem::path& root);

}  // namespace architecture
