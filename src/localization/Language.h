#pragma once

#include <string>
#include <unordered_map>

namespace Localization {

// One column of the language table: its name (upper case, trimmed) and its texts by key.
class Language {
public:
    Language() = default;
    explicit Language(std::string languageName) : name(std::move(languageName)) {}

    std::string name;
    std::unordered_map<std::string, std::string> keyValuePair;

    void SetKeyValue(const std::string& key, const std::string& value) { keyValuePair.emplace(key, value); }
    bool HasKey(const std::string& key) const { return keyValuePair.count(key) > 0; }
    // The text of `key`, or the empty string when the table has no such key.
    std::string ValueOfKey(const std::string& key) const;
};

}  // namespace Localization
