/*
 * Writes the record as compact JSON and reads it back with a type check on every known member.
 * FromJson fills a local record and returns it only after all checks have passed, so a caller does
 * not get a partly read one.
 */
#include "progress/GameData.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

std::string GameData::ToJson() const {
    // This JSON type keeps members in the order they are assigned, so the lines below fix the
    // order in the text.
    nlohmann::ordered_json j;
    j["isPromoCodeApplied"] = isPromoCodeApplied;
    j["isRated"] = isRated;
    // Set before the loop so that an empty list is written as [] instead of the member being left
    // out.
    j["miniMoregames"] = nlohmann::ordered_json::array();
    for (const std::string& id : miniMoregames) j["miniMoregames"].push_back(id);
    j["miniMoregamesVersion"] = miniMoregamesVersion;
    // Bytes that are not UTF-8 cannot be written as JSON; they become U+FFFD rather than
    // failing the whole save.
    return j.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<GameData> GameData::FromJson(std::string_view text) {
    // With exceptions turned off, bad text gives a discarded value, which the next line tests.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;

    GameData record;
    // True also covers a missing member, which leaves the initial value; false means a wrong type.
    auto readBool = [&j](const char* name, bool& out) {
        const auto it = j.find(name);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return false;
        out = it->get<bool>();
        return true;
    };
    if (!readBool("isPromoCodeApplied", record.isPromoCodeApplied)) return std::nullopt;
    if (!readBool("isRated", record.isRated)) return std::nullopt;

    if (const auto it = j.find("miniMoregames"); it != j.end()) {
        if (!it->is_array()) return std::nullopt;
        for (const auto& entry : *it) {
            if (!entry.is_string()) return std::nullopt;
            record.miniMoregames.push_back(entry.get<std::string>());
        }
    }

    if (const auto it = j.find("miniMoregamesVersion"); it != j.end()) {
        if (!it->is_number()) return std::nullopt;
        const double d = it->get<double>();
        // A whole number written as a float is accepted: 3.0 becomes 3, while 3.5 is refused.
        if (it->is_number_float() && std::trunc(d) != d) return std::nullopt;
        // Non-negative integers are compared as integers, so 2147483648 is refused exactly.
        // Negative integers and floats go through the double, which can hold both int limits
        // exactly. The range test must come before the narrowing casts below.
        if (it->is_number_unsigned()) {
            if (it->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return std::nullopt;
        } else if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
                   d > static_cast<double>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        record.miniMoregamesVersion = it->is_number_integer() ? static_cast<int>(it->get<long long>()) : static_cast<int>(d);
    }
    return record;
}
