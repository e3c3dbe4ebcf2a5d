/*
 * Registers three inspector paths that read the language through LanguageHandler's static
 * functions. Writes go through the live handler, so they also relabel the interface; a setter
 * answers an empty string when done and a reason when it refuses.
 */
#include "localization/LocalizationInspectorPaths.h"

#include <string>

#include "localization/LanguageHandler.h"
#include "platform/scene/Inspector.h"

namespace {

using nlohmann::json;
using tl::Inspector;

LanguageHandler& Handler() {
    LanguageHandler* h = LanguageHandler::Instance();
    // Thrown so that both setters can turn a missing handler into their refusal text.
    if (!h) throw Inspector::NoValue("no live LanguageHandler");
    return *h;
}

}  // namespace

void RegisterLocalizationInspectorPaths() {
    Inspector::Register(
        "LanguageHandler.currentLanguageIndex", [] { return json(LanguageHandler::CurrentColumn()); },
        [](const json& v) -> std::string {
            int index = 0;
            if (std::string why = Inspector::FromJson(v, index); !why.empty()) return why;
            const int count = static_cast<int>(LanguageHandler::LanguageNames().size());
            // Checked here because SetLanguageIndex stores any number: with 3 columns, 0 to 2 pass
            // while -1 and 3 are refused.
            if (index < 0 || index >= count) return "no language column " + std::to_string(index);
            try {
                Handler().SetLanguageIndex(index);
            } catch (const Inspector::NoValue& e) {
                return e.what();
            }
            return {};
        });
    Inspector::Register(
        "LanguageHandler.language",
        [] {
            const auto names = LanguageHandler::LanguageNames();
            // CurrentColumn gives 0 even for an empty table, so the list is tested before
            // indexing.
            return names.empty() ? json("") : json(names[static_cast<std::size_t>(LanguageHandler::CurrentColumn())]);
        },
        [](const json& v) -> std::string {
            // Tested first because get would throw a JSON type error, which the NoValue handler
            // below does not catch.
            if (!v.is_string()) return "a language name is a string";
            try {
                Handler().SetLanguageIndex(v.get<std::string>());
            } catch (const Inspector::NoValue& e) {
                return e.what();
            }
            return {};
        });
    // No setter is passed, so this path is for reading.
    Inspector::Register("LanguageHandler.languages", [] { return json(LanguageHandler::LanguageNames()); });
}
