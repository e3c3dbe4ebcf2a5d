#pragma once

#include <string>

// What LanguageHandler asks of each registered observer: the key it shows, and to show a text.
class LanguageListener {
public:
    virtual ~LanguageListener() = default;
    virtual const std::string& ObservedKey() const = 0;
    virtual void OnLanguageChanged(const std::string& value) = 0;
};
