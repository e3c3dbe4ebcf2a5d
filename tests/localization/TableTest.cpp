// The shipped language table: complete in every language, keeping each text's places, and
// drawable with the game's font.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "localization/TextReader.h"
#include "platform/render/Font.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"

namespace {

using Localization::Language;
using Localization::TextReader;

// Each test gets its own fresh reading of the file: the bytes in raw, the parsed columns in
// languages and the parser's complaints in problems. When the file can't be read, the fatal
// failure in SetUp keeps the test body from running.
class ShippedTable : public ::testing::Test {
protected:
    void SetUp() override {
        const auto text = tl::Files::ReadAll(tl::Assets::Folder() / TextReader::kDefaultResourceFileName);
        ASSERT_TRUE(text.has_value());
        raw = *text;
        languages = TextReader::Parse(raw, &problems);
    }

    // Collects the numbered places of a text without regard to their order, since a translation
    // may move them. A multiset still counts repeats: "{0} of {1}" equals "{1} of {0}", but "{0}
    // {0}" differs from "{0}".
    static std::multiset<std::string> Places(const std::string& text) {
        std::multiset<std::string> places;
        const std::regex place(R"(\{[0-9]+\})");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), place); it != std::sregex_iterator(); ++it)
            places.insert(it->str());
        return places;
    }

    std::string raw;
    std::vector<Language> languages;
    std::vector<std::string> problems;
};

}  // namespace

TEST_F(ShippedTable, HasTheTenLanguagesInTheirOrderAndNoRowLeftOut) {
    std::vector<std::string> names;
    for (const auto& l : languages) names.push_back(l.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ENGLISH", "SPANISH", "PORTUGUESE", "FRENCH", "GERMAN", "ITALIAN", "RUSSIAN",
                                               "TURKISH", "POLISH", "INDONESIAN"}));
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Looks at the raw bytes because Parse accepts CR and a byte-order mark without complaint, so
    // the parsed languages would not show them.
    EXPECT_EQ(raw.find('\r'), std::string::npos) << "rows end with LF alone";
    EXPECT_NE(raw.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
}

TEST_F(ShippedTable, EveryTextIsWrittenInEveryLanguageWithTheEnglishPlaces) {
    ASSERT_FALSE(languages.empty());
    // The union of the keys of all columns, so a key that one language lacks is still asked of
    // every language; it then reads as empty and fails below.
    std::set<std::string> keys;
    for (const auto& row : TextReader::Parse(raw)) {
        for (const auto& [key, value] : row.keyValuePair) keys.insert(key);
    }
    for (const std::string& key : keys) {
        const std::string english = languages[0].ValueOfKey(key);
        for (const Language& l : languages) {
            const std::string text = l.ValueOfKey(key);
            EXPECT_FALSE(text.empty()) << l.name << " has no text for \"" << key << "\"";
            // The result is 0 only when the first character is no space; an empty or all-space
            // text gives npos and fails too.
            EXPECT_EQ(text.find_first_not_of(" "), 0u) << l.name << " \"" << key << "\" starts with a space";
            EXPECT_EQ(Places(text), Places(english)) << l.name << " \"" << key << "\": " << text;
        }
    }
}

TEST_F(ShippedTable, HoldsTheKeysTheServicesAskFor) {
    for (const char* key : {"Internet Not Available", "Network Not Available", "Authentication Failed",
                            "Please Agree Privacy Policy", "Please Agree User Agreement"}) {
        EXPECT_TRUE(languages.at(0).HasKey(key)) << key;
    }
}

TEST_F(ShippedTable, EveryCharacterItUsesIsInTheGamesFont) {
    tl::Font* font = tl::Font::Default();
    ASSERT_NE(font, nullptr);
    // Gathered over the whole table, so one failure lists each missing character once.
    std::set<char32_t> missing;
    for (const Language& l : languages) {
        for (const auto& [key, value] : l.keyValuePair) {
            for (char32_t c : tl::Font::Decode(value)) {
                // Characters below 32, such as the line breaks a text may hold, have no glyph to
                // look for.
                if (c >= 32 && !font->HasCharacter(c)) missing.insert(c);
            }
        }
    }
    std::string list;
    for (char32_t c : missing) list += " U+" + std::to_string(static_cast<unsigned>(c));
    EXPECT_TRUE(missing.empty()) << "not in " << font->name() << ":" << list;
}
