/*
 * Turns a locale string into a language's English name: Name picks the environment variable that
 * decides, and FromLocale cuts out the language code and looks it up in a fixed table.
 */
#include "platform/sdk/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>

namespace tl {
namespace {

struct Code {
    std::string_view code;  // ISO 639-1
    std::string_view name;
};

// Codes must be in lower case, because the lookup compares them with a lowered code. Two codes may
// share a name, as "nb" and "no" do.
constexpr Code kCodes[] = {
    {"en", "English"},    {"es", "Spanish"},  {"pt", "Portuguese"}, {"fr", "French"},    {"de", "German"},
    {"it", "Italian"},    {"ru", "Russian"},  {"tr", "Turkish"},    {"pl", "Polish"},    {"id", "Indonesian"},
    {"nl", "Dutch"},      {"sv", "Swedish"},  {"da", "Danish"},     {"nb", "Norwegian"}, {"no", "Norwegian"},
    {"fi", "Finnish"},    {"cs", "Czech"},    {"sk", "Slovak"},     {"hu", "Hungarian"}, {"ro", "Romanian"},
    {"uk", "Ukrainian"},  {"el", "Greek"},    {"bg", "Bulgarian"},  {"ar", "Arabic"},    {"he", "Hebrew"},
    {"hi", "Hindi"},      {"ja", "Japanese"}, {"ko", "Korean"},     {"zh", "Chinese"},   {"th", "Thai"},
    {"vi", "Vietnamese"}, {"ms", "Malay"},    {"fa", "Persian"},    {"ca", "Catalan"},   {"hr", "Croatian"},
};

}  // namespace

std::string DeviceLanguage::FromLocale(std::string_view locale) {
    // The language is the letters before the territory, the encoding or the modifier.
    std::string code;
    // "pt-BR" stops at the dash and leaves "pt".
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const Code& c : kCodes) {
        if (c.code == code) return std::string(c.name);
    }
    return {};  // "C", "POSIX" and codes we do not know
}

std::string DeviceLanguage::Name() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first value found ends the search even when it is unknown: LC_ALL=C with LANG=fr_FR
        // gives an empty name.
        if (value && *value) return FromLocale(value);
    }
    return {};
}

}  // namespace tl
