// Every text fits its label in every language: each scene is walked through the automation
// driver, and every text that can go into a label (its bound key, or what the code writes into
// it) is laid out in that label's box in every language of the table. A text fits when all of
// it shows (no line dropped, no word cut) within the box.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localization/SceneWalk.h"
#include "localization/TextReader.h"
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;
using tl::TextLayout;

// Splits at any white space, so two texts compare equal when they hold the same words in the same
// order, wherever their lines break.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Why `text` does not fit the label described by `label`; empty when it does.
std::string Misfit(tl::Font& font, const std::string& text, const Json& label) {
    // Rebuilds the label's layout settings from its JSON description, so the text is measured
    // under the same wrapping, truncation and spacing as the label has.
    TextLayout::Settings s;
    s.pixelSize = label["fontSize"].get<float>();
    s.box = {label["box"][0].get<float>(), label["box"][1].get<float>()};
    s.anchor = tl::TextAnchor::MiddleCenter;
    s.horizontal = label["wrap"].get<bool>() ? tl::HorizontalWrapMode::Wrap : tl::HorizontalWrapMode::Overflow;
    s.vertical = label["truncate"].get<bool>() ? tl::VerticalWrapMode::Truncate : tl::VerticalWrapMode::Overflow;
    s.lineSpacing = label["lineSpacing"].get<float>();
    // Only labels that may shrink or grow their text carry this pair of smallest and largest size.
    if (label.contains("bestFit")) {
        s.bestFit = true;
        s.minSize = label["bestFit"][0].get<float>();
        s.maxSize = label["bestFit"][1].get<float>();
    }
    // Tags are stripped here and again in the comparison below, so markup counts neither as width
    // nor as a lost word.
    const TextLayout::Result r = TextLayout::Layout(font, TextLayout::StripTags(text), s);
    std::string shown;
    float widest = 0.0f;
    for (const auto& l : r.lines) {
        // The added space keeps the last word of one line apart from the first of the next. A word
        // broken over two lines therefore becomes two words and is reported as cut.
        shown += l.text + " ";
        widest = std::max(widest, l.width);
    }
    const std::size_t n = r.lines.size();
    // The first line takes the font's ascent to descent and each further line adds one spaced line
    // step, so three lines count two steps. The size comes from the result, because best fit may
    // have settled on another one than was asked for.
    const float height = (n > 0 ? static_cast<float>(n - 1) : 0.0f) * font.LineHeight(r.pixelSize) * s.lineSpacing +
                         font.Ascent(r.pixelSize) - font.Descent(r.pixelSize);
    std::ostringstream why;
    // Lost words are looked for first: what is left after a cut can be narrow and low enough to
    // pass the other two checks. Those allow half a pixel for rounding, so a box 100 wide takes
    // 100.4 but not 100.6.
    if (Words(shown) != Words(TextLayout::StripTags(text))) why << "cut to \"" << shown << "\"";
    else if (widest > s.box.x + 0.5f) why << widest << " wide in " << s.box.x;
    else if (height > s.box.y + 0.5f) why << height << " high in " << s.box.y;
    return why.str();
}

// Puts values[i] in every {i}: "Train {0} of {1}" with "10" and "10" gives "Train 10 of 10". A
// text without the place stays as it is. The search starts again from the front after each
// replacement, so a value must not contain the place it fills.
std::string Filled(std::string text, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string place = "{" + std::to_string(i) + "}";
        for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place)) text.replace(at, place.size(), values[i]);
    }
    return text;
}

// A text the code writes into a label: keys (joined by `between`) and the widest values it
// fills in.
struct Written {
    std::vector<std::string> keys;
    // Every key gets the same list, its places counted from {0} in each text.
    std::vector<std::string> values;
    // With several keys this stands between their texts; with a single key it is put behind the
    // text instead.
    std::string between = "";
};

// Maps a label's name, as the walk reports it, to the texts that may appear in it. Several entries
// under one name are alternatives, each laid out by itself, while several keys in one entry form a
// single text. A label added here must turn up in the walk, or the test fails at its end.
const std::map<std::string, std::vector<Written>>& WrittenByCode() {
    static const std::map<std::string, std::vector<Written>> written = [] {
        std::map<std::string, std::vector<Written>> w;
        for (const char* key : {"Drag the slider up to accelerate the train.", "Touch and hold the button to stop the train.",
                                "Tap this icon to change the camera view. Touch and drag to change the angle.",
                                "Tap again to change the camera view!!", "Use this to blow the Horn at the crossing and earn 250 XP.",
                                "This is the speed limit. Above it you earn no XP, so keep under it!",
                                "A new speed limit! Keep under it: above it you earn no XP.",
                                "This is your speed. Keep it at or under the limit shown beside it.",
                                "These are your XP: driving within the limit earns them, and each star lights up as they grow.",
                                "Use this button to move Forward/Reverse", "Reach the last station before the clock runs out.",
                                "A junction! Push the switch slider left to take the left track.",
                                "A junction! Push the switch slider right to take the right track.",
                                "A signal ahead! Stop at a red signal until it turns green: passing it at red costs 100 XP."})
            w["InstructionText"].push_back({{key}, {}});
        for (const char* key : {"Station Reached", "Go Ahead for Next Station", "Signal broke.", "Signal broke -100xp", "250XP",
                                "- 100XP", "+500 Coins"})
            w["WarningText"].push_back({{key}, {}});
        w["SpeedWarningText"] = {{{"SLOW DOWN! LIMIT {0}"}, {"120"}}};
        w["SpeedText"] = {{{"R{0}"}, {"120"}}};
        // All four messages get the value "30", though only the first two have a place for it; the
        // others pass through Filled unchanged.
        for (const char* key : {"Level {0} is locked", "Level {0} is coming soon", "Finish the levels before this gate first",
                                "Not enough stars yet"})
            w["MessageText"].push_back({{key}, {"30"}});
        w["LevelNo"] = {{{"LevelNo {0}"}, {"30"}}};
        w["LC_LevleNo"] = {{{"Level {0}"}, {"30"}}};
        for (const char* name : {"LC_XPEarned", "LF_Distance"}) w[name] = {{{"{0} XP"}, {"99999"}}};
        // One value serves both keys, and the line break joins them, so in English the label is
        // measured with "Needed: 100000" above "You have: 100000".
        for (const char* name : {"StarReqText", "CoinReqText"}) w[name] = {{{"Needed: {0}", "You have: {0}"}, {"100000"}, "\n"}};
        w["TrainNumber"] = {{{"Train {0} of {1}"}, {"10", "10"}}};
        w["PriceText"] = {{{"{0} COINS"}, {"100000"}}};
        w["TrainFigures"] = {{{"Top speed {0}", "{0} carriages"}, {"300"}, "   "}};
        // A single key, so the dots go behind it: "Loading..." is the longest state of the growing
        // text.
        w["LoadingText"] = {{{"Loading"}, {}, "..."}};
        w["SearchingText"] = {{{"Searching"}, {}, " . . ."}};
        w["CountDownText"] = {{{"Go"}, {}}};
        for (const char* title : {"City Shuttle", "Flagship", "Regional", "Mountain Hauler", "Intercity", "Bullet", "Heritage",
                                  "Night Mail", "Coastal", "Sprinter"})
            w["TrainName"].push_back({{title}, {}});
        return w;
    }();
    return written;
}

}  // namespace

TEST(TextFit, EveryTextFitsItsLabelInEveryLanguage) {
    tl::Font* font = tl::Font::Default();
    ASSERT_NE(font, nullptr);
    const auto table = tl::Files::ReadAll(tl::Assets::Folder() / Localization::TextReader::kDefaultResourceFileName);
    ASSERT_TRUE(table.has_value());
    const auto languages = Localization::TextReader::Parse(*table);
    ASSERT_FALSE(languages.empty());

    test_support::TempFolder data("trackline-text-fit");
    // No language is chosen for the walk. It supplies the labels with their boxes and settings,
    // and the texts of each language are then put together from the table below.
    const auto scenes = scene_walk::Walk(data.path());

    std::set<std::string> seen;  // one check per text and box
    std::set<std::string> labelsWritten;
    for (const auto& scene : scenes) {
        for (const Json& label : scene.texts) {
            if (!label.contains("box")) continue;  // a text in the world has no box to keep to
            const std::string name = label["name"];
            // A label can have both a bound key and texts written by code, and then all of them
            // must fit.
            std::vector<Written> fills;
            if (label.contains("key")) fills.push_back({{label["key"].get<std::string>()}, {}});
            if (auto it = WrittenByCode().find(name); it != WrittenByCode().end()) {
                fills.insert(fills.end(), it->second.begin(), it->second.end());
                labelsWritten.insert(name);
            }
            for (const Written& w : fills) {
                for (const auto& language : languages) {
                    std::string text;
                    for (std::size_t k = 0; k < w.keys.size(); ++k) {
                        // A missing key would read as an empty text, which fits nearly anywhere,
                        // so it ends the test here instead of passing unnoticed.
                        ASSERT_TRUE(language.HasKey(w.keys[k])) << w.keys[k];
                        // The separator is left out before the first key. Each text is filled
                        // before it is joined, so every key's {0} gets the first value.
                        text += (k ? w.between : "") + Filled(language.ValueOfKey(w.keys[k]), w.values);
                    }
                    if (w.keys.size() == 1) text += w.between;
                    // The whole label description is part of the entry, so the same text is laid
                    // out again when the box, size or any other setting differs. Equal words in
                    // two languages are checked once, and a failure names the first language that
                    // had them.
                    if (!seen.insert(text + "|" + label.dump()).second) continue;
                    const std::string why = Misfit(*font, text, label);
                    EXPECT_TRUE(why.empty()) << scene.name << " " << name << " (" << label["box"].dump() << ", size "
                                             << label["fontSize"] << ") in " << language.name << ": \"" << text << "\" "
                                             << why;
                }
            }
        }
    }
    // The labels the code writes into are all where the walk looks for them.
    for (const auto& [name, fills] : WrittenByCode()) EXPECT_TRUE(labelsWritten.count(name)) << name << " was not found";
}
