/*
 * Uses find, so asking for a missing key adds no entry; only HasKey tells it from an empty text.
 */
#include "localization/Language.h"

namespace Localization {

std::string Language::ValueOfKey(const std::string& key) const {
    auto it = keyValuePair.find(key);
    return it == keyValuePair.end() ? std::string() : it->second;
}

}  // namespace Localization
