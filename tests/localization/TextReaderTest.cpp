/*
 * Feeds small tables, written as strings, to TextReader::Parse and states what a reader of the
 * table may rely on. Parse makes one Language for each header cell after the first, and each later
 * row files its cells in those languages under the row's key. Some untidiness is forgiven, while
 * short rows and repeated keys are dropped, the short ones with a report in the optional problem
 * list. The last test works on a Language directly, without the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/TextReader.h"

using Localization::Language;
using Localization::TextReader;

namespace {

// Comparing the whole list of names checks the number and order of the columns as well.
std::vector<std::string> Names(const std::vector<Language>& languages) {
    std::vector<std::string> names;
    for (const auto& l : languages) names.push_back(l.name);
    return names;
}

}  // namespace

TEST(TextReader, HeaderNamesAreUpperCasedAndTrimmedAndTheFirstCellIsIgnored) {
    const auto languages = TextReader::Parse("KEY\t English \t french \nHello\tHello\tBonjour\n");
    EXPECT_EQ(Names(languages), (std::vector<std::string>{"ENGLISH", "FRENCH"}));
    EXPECT_EQ(languages[1].ValueOfKey("Hello"), "Bonjour");
    EXPECT_EQ(languages[0].ValueOfKey("KEY"), "") << "the header is no row of texts";
}

// What editors and hands do to a table: each case must read as the clean table does.
TEST(TextReader, ForgivesByteOrderMarksLineEndsAndBlankRows) {
    const std::string clean = "KEY\tEnglish\tGerman\nYes\tYes\tJa\nNo\tNo\tNein";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"clean", clean},
        {"trailing LF", clean + "\n"},
        {"trailing empty rows", clean + "\n\n\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + clean},
        {"CRLF", "KEY\tEnglish\tGerman\r\nYes\tYes\tJa\r\nNo\tNo\tNein\r\n"},
        {"blank row inside", "KEY\tEnglish\tGerman\nYes\tYes\tJa\n\nNo\tNo\tNein\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const auto languages = TextReader::Parse(text);
        // Fatal, because the checks below index the second language.
        ASSERT_EQ(Names(languages), (std::vector<std::string>{"ENGLISH", "GERMAN"}));
        EXPECT_EQ(languages[1].ValueOfKey("Yes"), "Ja");
        EXPECT_EQ(languages[1].ValueOfKey("No"), "Nein") << "the last cell keeps no CR";
        // Exactly the keys Yes and No: a blank row must not add an entry under an empty key.
        EXPECT_EQ(languages[0].keyValuePair.size(), 2u);
    }
}

// The header has four cells and the "Short" row three. Dropping it from all columns keeps the
// languages holding the same keys.
TEST(TextReader, RowsWithFewerCellsAreSkippedAndReported) {
    std::vector<std::string> problems;
    const auto languages =
        TextReader::Parse("KEY\tEnglish\tGerman\tFrench\nShort\tShort\tKurz\nFull\tFull\tVoll\tPlein\n", &problems);
    EXPECT_FALSE(languages[0].HasKey("Short"));
    EXPECT_FALSE(languages[1].HasKey("Short")) << "a half-translated row is left out in every language";
    EXPECT_EQ(languages[2].ValueOfKey("Full"), "Plein");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Short"), std::string::npos) << problems[0];
    // Rows are counted with the header as row 1, so the first row of texts is row 2.
    EXPECT_NE(problems[0].find("row 2"), std::string::npos) << problems[0];
}

// The later row is ignored as a whole, so one key can't mix texts from two rows.
TEST(TextReader, TheFirstRowOfAKeyWinsInEveryColumn) {
    const auto languages = TextReader::Parse("KEY\tEnglish\tGerman\nGo\tGo\tLos\nGo\tGo again\tNochmal\n");
    EXPECT_EQ(languages[0].ValueOfKey("Go"), "Go");
    EXPECT_EQ(languages[1].ValueOfKey("Go"), "Los");
}

TEST(TextReader, EmptyCellsAndTextsWithSpacesAreKeptAsTheyStand) {
    const auto languages = TextReader::Parse("KEY\tEnglish\tGerman\nGap\t\t  Lücke \n");
    // HasKey tells an empty cell from a missing key, since ValueOfKey gives "" for both.
    EXPECT_TRUE(languages[0].HasKey("Gap"));
    EXPECT_EQ(languages[0].ValueOfKey("Gap"), "");
    // Only header names are trimmed; spaces in a text are part of it.
    EXPECT_EQ(languages[1].ValueOfKey("Gap"), "  Lücke ");
}

TEST(TextReader, ABackslashNInATextIsALineBreak) {
    // In this literal \\n is a backslash and an n inside the cell, while the final \n ends the
    // row. The cell thus yields two line breaks, one of them at its end.
    const auto languages = TextReader::Parse("KEY\tEnglish\nTwo lines\tfirst\\nsecond\\n\n");
    EXPECT_EQ(languages[0].ValueOfKey("Two lines"), "first\nsecond\n");
}

TEST(TextReader, NothingToReadGivesNoLanguages) {
    // None of these holds a header, even once the byte-order mark is taken off, and each must be
    // reported as well as give an empty list.
    for (const char* text : {"", "\n", "\xEF\xBB\xBF"}) {
        std::vector<std::string> problems;
        EXPECT_TRUE(TextReader::Parse(text, &problems).empty()) << text;
        EXPECT_FALSE(problems.empty());
    }
}

// Here the first value wins in Language itself, whatever order a caller adds them in.
TEST(Language, AMissingKeyReadsAsEmpty) {
    Language l("ENGLISH");
    l.SetKeyValue("A", "first");
    l.SetKeyValue("A", "second");
    EXPECT_EQ(l.ValueOfKey("A"), "first");
    EXPECT_EQ(l.ValueOfKey("B"), "");
}
