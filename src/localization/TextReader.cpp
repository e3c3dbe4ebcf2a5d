/*
 * Turns the tab-separated language table into Language objects, one per column after the first.
 * Parse splits the text with SplitRows, takes the names from row 0 and fills the languages row by
 * row through SplitCells. Shipped holds the default table in a function-local static, which Awake
 * copies from and Languages falls back on when no reader is live. A reader with another file name
 * reads and parses that file in its own Awake.
 */
#include "localization/TextReader.h"

#include <algorithm>
#include <cctype>

#include "platform/scene/Log.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"

namespace Localization {
namespace {

std::string Trimmed(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string Upper(std::string s) {
    // The cast matters: UTF-8 bytes above 127 are negative where char is signed, and toupper is
    // undefined for negative values other than EOF.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A cell cannot hold a line break (rows end at LF), so a text that must break at a given
// place writes the two characters \n there.
std::string Unescaped(std::string cell) {
    // The search resumes one past the LF just written, so a text with several breaks is converted
    // in one pass: the 4 characters a\nb become 3.
    for (std::size_t at = cell.find("\\n"); at != std::string::npos; at = cell.find("\\n", at + 1)) cell.replace(at, 2, "\n");
    return cell;
}

struct Loaded {
    std::string text;
    std::vector<Language> languages;
};

// The shipped table, read the first time anything asks for it.
const Loaded& Shipped() {
    // The static runs this once, also when the file cannot be read: later calls get the same empty
    // result and do not try again.
    static const Loaded loaded = [] {
        Loaded l;
        const std::filesystem::path file = TextReader::ShippedFile();
        if (auto text = tl::Files::ReadAll(file)) {
            l.text = std::move(*text);
        } else {
            tl::Log::Error("Localization: cannot read the language table " + file.string() + "; every text shows empty");
        }
        std::vector<std::string> problems;
        l.languages = TextReader::Parse(l.text, &problems);
        for (const auto& p : problems) tl::Log::Warning("Localization: " + file.string() + ": " + p);
        return l;
    }();
    return loaded;
}

}  // namespace

std::vector<std::string> SplitRows(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> rows;
    std::size_t start = 0;
    // The test is <= so that the end counts as a row start: a text of "a" and LF gives "a" and an
    // empty row, and an empty text gives one empty row, never none.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(start, end - start);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        rows.emplace_back(row);
        start = end + 1;
    }
    return rows;
}

std::vector<std::string> SplitCells(std::string_view row) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = row.find('\t', start);
        // An empty row still yields one empty cell, so cells[0] exists for whatever row Parse
        // passes in.
        cells.emplace_back(row.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return cells;
}

std::vector<Language> TextReader::Parse(std::string_view text, std::vector<std::string>* problems) {
    const std::vector<std::string> rows = SplitRows(text);
    std::vector<Language> languages;
    // An unreadable file arrives here as an empty text, whose single row is empty.
    if (rows.empty() || rows[0].empty()) {
        if (problems) problems->push_back("no header row");
        return languages;
    }
    const std::vector<std::string> header = SplitCells(rows[0]);
    for (std::size_t i = 1; i < header.size(); ++i) languages.emplace_back(Upper(Trimmed(header[i])));
    // The key plus one text per language: three languages need 4 cells. Cells beyond that are
    // ignored.
    const std::size_t wanted = languages.size() + 1;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (Trimmed(rows[r]).empty()) continue;  // a blank row, or the one after the last LF
        const std::vector<std::string> cells = SplitCells(rows[r]);
        if (cells.size() < wanted) {
            if (problems) {
                problems->push_back("row " + std::to_string(r + 1) + " (\"" + cells[0] + "\") has " +
                                    std::to_string(cells.size()) + " cells instead of " + std::to_string(wanted) +
                                    "; skipped");
            }
            continue;
        }
        for (std::size_t j = 0; j < languages.size(); ++j) languages[j].SetKeyValue(cells[0], Unescaped(cells[j + 1]));
    }
    return languages;
}

std::filesystem::path TextReader::ShippedFile() { return tl::Assets::Folder() / kDefaultResourceFileName; }

void TextReader::Awake() {
    instance_ = this;
    const bool shipped = resourceFileName == kDefaultResourceFileName;
    if (shipped) {
        // Copies, so changing this component's fields leaves the cached table as it was.
        allLangCombinedText = Shipped().text;
        allLanguages = Shipped().languages;
    } else {
        const std::filesystem::path file = tl::Assets::Folder() / resourceFileName;
        if (auto text = tl::Files::ReadAll(file)) {
            allLangCombinedText = std::move(*text);
        } else {
            tl::Log::Error("Localization: cannot read the language table " + file.string() + "; every text shows empty");
        }
        std::vector<std::string> problems;
        allLanguages = Parse(allLangCombinedText, &problems);
        for (const auto& p : problems) tl::Log::Warning("Localization: " + file.string() + ": " + p);
    }
    splitTextsIntoLines = SplitRows(allLangCombinedText);
    numberOfLanguages = static_cast<int>(allLanguages.size());
}

void TextReader::OnDestroy() {
    // A reader that woke later may have taken the place already; it must stay.
    if (instance_ == this) instance_ = nullptr;
}

const std::vector<Language>& TextReader::Languages() {
    if (instance_) return instance_->allLanguages;
    return Shipped().languages;
}

}  // namespace Localization
