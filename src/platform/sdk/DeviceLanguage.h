#pragma once

#include <string>
#include <string_view>

namespace tl {

// The device's language as its English name ("French", "German"), which the language table's
// columns are matched against on the first start. Empty when the device says nothing usable
// ("C", "POSIX", a code we do not know). This is the one place that asks the system: on
// Linux the locale variables; a port replaces `Name()` with its platform's own call.
class DeviceLanguage {
public:
    // LC_ALL, then LC_MESSAGES, then LANG: the first one set and not empty decides.
    static std::string Name();
    // "fr_FR.UTF-8", "fr", "pt-BR", "de_DE@euro" -> the language's English name, or empty.
    static std::string FromLocale(std::string_view locale);
};

}  // namespace tl
