// Every text the game puts on screen comes from the language table: each scene is loaded
// through the automation driver in German, and every label in it, shown or waiting on a
// hidden pop-up, must read as a German text of the table (or a number, or a text of the
// table with its places filled in).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localization/SceneWalk.h"
#include "localization/TextReader.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

constexpr int kGerman = 4;

// Texts of one column as patterns: a place {n} stands for any text.
class Column {
public:
    explicit Column(const Localization::Language& language) {
        for (const auto& [key, value] : language.keyValuePair) {
            if (value.find('{') == std::string::npos) {
                exact_.insert(value);
                continue;
            }
            std::string pattern;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i] == '{' && value.find('}', i) != std::string::npos) {
                    pattern += "(.+)";
                    i = value.find('}', i);
                } else if (std::string("\\^$.|?*+()[]{}").find(value[i]) != std::string::npos) {
                    pattern += std::string("\\") + value[i];
                } else {
                    pattern += value[i];
                }
            }
            patterns_.emplace_back(pattern);
        }
    }

    bool Holds(const std::string& text) const {
        if (exact_.count(text)) return true;
        for (const auto& p : patterns_) {
            if (std::regex_match(text, p)) return true;
        }
        return false;
    }

private:
    std::set<std::string> exact_;
    std::vector<std::regex> patterns_;
};

// Numbers, times and signs are the same in every language.
bool LanguageFree(const std::string& text) { return std::regex_match(text, std::regex(R"([0-9 :+\-x./%★<>]*)")); }

std::vector<std::string> Split(const std::string& text, const std::string& between) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(between, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + between.size();
    }
}

// A label may put several table texts together: lines, or parts set apart by three spaces;
// the dots of a loading or searching text come and go.
bool FromTable(const Column& column, std::string text) {
    if (LanguageFree(text) || column.Holds(text)) return true;
    for (const char* between : {"\n", "   "}) {
        const auto parts = Split(text, between);
        if (parts.size() < 2) continue;
        bool all = true;
        for (const auto& p : parts) all = all && FromTable(column, p);
        if (all) return true;
    }
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
        if (column.Holds(text)) return true;
    }
    return false;
}

}  // namespace

TEST(ShownTexts, EverySceneShowsOnlyTextsOfTheTable) {
    const auto text = tl::Files::ReadAll(tl::Assets::Folder() / Localization::TextReader::kDefaultResourceFileName);
    ASSERT_TRUE(text.has_value());
    const auto languages = Localization::TextReader::Parse(*text);
    ASSERT_GT(languages.size(), static_cast<std::size_t>(kGerman));
    ASSERT_EQ(languages[kGerman].name, "GERMAN");
    const Column german(languages[kGerman]);

    test_support::TempFolder data("trackline-shown-texts");
    const auto scenes = scene_walk::Walk(
        data.path(), {{{"cmd", "set"}, {"path", "LanguageHandler.currentLanguageIndex"}, {"value", kGerman}}});
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        for (const Json& t : scene.texts) {
            const std::string shown = t["text"];
            EXPECT_TRUE(FromTable(german, shown)) << t["name"].get<std::string>() << " shows \"" << shown
                                                  << "\", which is no German text of the table";
        }
    }
}
