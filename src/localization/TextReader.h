#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "localization/Language.h"
#include "platform/scene/Component.h"

namespace Localization {

// Reads the language table, a tab-separated UTF-8 text: a header row of language names (its
// first cell ignored), then one row per key with one text per language. The first row of a
// key wins. The reader forgives what editors do to such files: a byte-order mark, CRLF line
// ends, empty rows; a row with fewer cells than languages is left out with a log line, so a
// half-translated row never shows blanks in some languages and text in others. A text breaks
// its line where it holds the two characters \n.
//
// The table is read once per process; the component on the run's localization object only
// makes it the run's table (`Instance`). Code running without that object (tools, tests that
// build a single scene) reads the same shipped table through `Languages()`.
class TextReader : public tl::Component {
public:
    static constexpr const char* kDefaultResourceFileName = "localization/Localization.tsv";

    // The table's file, relative to the game's assets.
    std::string resourceFileName = kDefaultResourceFileName;
    std::string allLangCombinedText;
    std::vector<std::string> splitTextsIntoLines;
    std::vector<Language> allLanguages;

    static TextReader* Instance() { return instance_; }
    static inline int numberOfLanguages = 0;

    void Awake() override;
    void OnDestroy() override;

    // The languages of `text`, in column order. `problems` (when given) receives one line per
    // row left out; they are logged by the callers that read the shipped table.
    static std::vector<Language> Parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    // The run's languages: the live reader's, else the shipped table's (read once).
    static const std::vector<Language>& Languages();
    // The shipped table's file.
    static std::filesystem::path ShippedFile();

private:
    static inline TextReader* instance_ = nullptr;
};

// Rows split the way the reader splits them (LF, a CR before it dropped, a leading BOM gone).
std::vector<std::string> SplitRows(std::string_view text);
std::vector<std::string> SplitCells(std::string_view row);

}  // namespace Localization
