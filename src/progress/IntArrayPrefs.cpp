/*
 * Keeps an integer array in the preference store as a single string and reads it back. Storing
 * encodes and writes in one step, while reading looks for the key, decodes the text and logs a
 * warning if the text is damaged. Absent, damaged and truly empty arrays all come back empty, so a
 * caller cannot tell them apart from the result.
 */
#include "progress/IntArrayPrefs.h"

#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/Base64.h"

std::string IntArrayPrefs::Encode(const std::vector<std::int32_t>& values) {
    std::string bytes;
    bytes.reserve(1 + 4 * values.size());
    bytes.push_back(static_cast<char>(kIntElementType));
    for (std::int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        // Lowest byte first, by shifting, so the text does not depend on the machine's byte order:
        // 258 becomes the bytes 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
    return Base64::Encode(bytes);
}

std::vector<std::int32_t> IntArrayPrefs::Decode(std::string_view text) {
    const auto bytes = Base64::Decode(text);
    if (!bytes || bytes->empty()) return {};
    if (static_cast<std::uint8_t>((*bytes)[0]) != kIntElementType) return {};
    // The loop below reads four bytes at a time and relies on this check: 9 bytes hold two
    // elements, while 8 leave 7 after the type byte and are refused whole.
    if ((bytes->size() - 1) % 4 != 0) return {};
    std::vector<std::int32_t> values;
    values.reserve((bytes->size() - 1) / 4);
    for (std::size_t i = 1; i < bytes->size(); i += 4) {
        std::uint32_t u = 0;
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended, which
        // would set the higher bits of u.
        for (std::size_t k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(static_cast<unsigned char>((*bytes)[i + k])) << (8 * k);
        values.push_back(static_cast<std::int32_t>(u));
    }
    return values;
}

void IntArrayPrefs::SetIntArray(const std::string& key, const std::vector<std::int32_t>& values) {
    tl::PlayerPrefs::SetString(key, Encode(values));
}

std::vector<std::int32_t> IntArrayPrefs::GetIntArray(const std::string& key) {
    if (!tl::PlayerPrefs::HasKey(key)) return {};
    const std::string text = tl::PlayerPrefs::GetString(key);
    std::vector<std::int32_t> values = Decode(text);
    // "AQ==" is the one well-formed encoding of an empty array; anything else that decodes
    // to nothing was damaged, which is worth a line when the defaults get stored again.
    if (values.empty() && text != Encode({})) tl::Log::Warning("Stored integer array \"" + key + "\" is malformed; reading it as empty");
    return values;
}
