#pragma once

// Helpers for the tests of data files (levels, themes): problems printed for a failure
// message, a problem looked for by field and part of its reason, and texts edited in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/FileProblem.h"

namespace test_support {

// "\n  field: reason" for every problem.
inline std::string Describe(const tl::FileProblems& problems) {
    std::string out;
    for (const auto& p : problems) out += "\n  " + p.field + ": " + p.reason;
    return out.empty() ? " (none)" : out;
}

inline bool HasProblem(const tl::FileProblems& problems, const std::string& field, const std::string& reasonPart) {
    for (const auto& p : problems)
        if (p.field == field && p.reason.find(reasonPart) != std::string::npos) return true;
    return false;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A change to a file's text and the one problem it must cause.
struct TextEdit {
    const char* find;
    const char* replace;
    const char* field;
    const char* reason;  // part of the reason
};

// `text` with its first `find` replaced; fails the test when there is none.
inline std::string Edited(std::string text, const std::string& find, const std::string& replace) {
    const auto at = text.find(find);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << find << " in the text";
        return text;
    }
    return text.replace(at, find.size(), replace);
}

}  // namespace test_support
