#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"
#include "data/levels/LevelFileReader.h"
#include "data/levels/LevelValidator.h"

namespace tl::fuzz {

// A level file as a player or a modder writes it: read, and when its form is sound, checked.
// Every refusal must say why.
int LevelFile(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LevelFileReader::Result read = LevelFileReader::Parse(text);
    if (!read.ok()) {
        if (read.problems.empty()) std::abort();
        return 0;
    }
    const LevelProblems problems = LevelValidator::Validate(*read.level);
    for (const LevelProblem& p : problems) {
        if (p.field.empty() || p.reason.empty()) std::abort();
    }
    return 0;
}

}  // namespace tl::fuzz
