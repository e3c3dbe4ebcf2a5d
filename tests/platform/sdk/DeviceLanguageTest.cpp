/*
 * Checks how a locale name becomes the English name of a language, and which environment variable
 * supplies that name. The first test passes names in directly, while the second sets the three
 * variables itself under a guard that restores them. A name without a known language gives an
 * empty string.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdk/DeviceLanguage.h"

using tl::DeviceLanguage;

TEST(DeviceLanguage, LocaleNamesMapToTheLanguagesEnglishName) {
    const std::pair<const char*, const char*> cases[] = {
        {"fr_FR.UTF-8", "French"}, {"de_DE@euro", "German"}, {"pt-BR", "Portuguese"}, {"ru", "Russian"},
        {"EN_us", "English"},      {"id_ID.UTF-8", "Indonesian"}, {"tr_TR", "Turkish"}, {"pl_PL.utf8", "Polish"},
        {"C", ""},                 {"POSIX", ""},            {"C.UTF-8", ""},      {"xx_XX", ""}, {"", ""},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(DeviceLanguage::FromLocale(locale), name) << locale;
}

namespace {

// Sets the locale variables for one test and puts the process's own back afterwards.
class LocaleVariables {
public:
    LocaleVariables() {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kNames[i]);
            // An unset variable is kept as nullopt, apart from one set to empty text, so the
            // destructor can restore either state exactly.
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    ~LocaleVariables() {
        for (int i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // The constructor and destructor pair these names with saved_ by position, so both arrays must
    // keep the same length.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::optional<std::string> saved_[3];
};

}  // namespace

TEST(DeviceLanguage, LcAllThenLcMessagesThenLangDecide) {
    // Must come before the first change, so that the saved values are the process's own; they come
    // back when the test is left.
    LocaleVariables guard;
    struct Case {
        const char *all, *messages, *lang, *expected;
    } cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", "German"},
        {nullptr, "fr_FR.UTF-8", "it_IT.UTF-8", "French"},
        {"", "", "it_IT.UTF-8", "Italian"},  // set but empty counts as not set
        {nullptr, nullptr, "es_ES.UTF-8", "Spanish"},
        {"C", nullptr, "es_ES.UTF-8", ""},  // the first one set decides, even when it says nothing
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        LocaleVariables::Set("LC_ALL", c.all);
        LocaleVariables::Set("LC_MESSAGES", c.messages);
        LocaleVariables::Set("LANG", c.lang);
        EXPECT_EQ(DeviceLanguage::Name(), c.expected) << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-")
                                                      << " " << (c.lang ? c.lang : "-");
    }
}
