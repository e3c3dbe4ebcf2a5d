#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Integer arrays kept in the preference store as one string ("objCollectedCount" holds the
// achievement counters this way). The string is the Base64 of a byte sequence: the
// element-type code 1 (32-bit integer) followed by every element as four bytes,
// little-endian two's complement, in order. An empty array is the Base64 of the single
// byte 1 ("AQ==").
class IntArrayPrefs {
public:
    IntArrayPrefs() = delete;

    static constexpr std::uint8_t kIntElementType = 1;

    static std::string Encode(const std::vector<std::int32_t>& values);
    // The array, or an empty array when the text is not such an encoding: not Base64, no
    // type byte, a type byte other than 1, or a byte count that does not split into whole
    // elements. Callers then store their defaults again.
    static std::vector<std::int32_t> Decode(std::string_view text);

    static void SetIntArray(const std::string& key, const std::vector<std::int32_t>& values);
    // Empty when the key is absent or its value does not decode.
    static std::vector<std::int32_t> GetIntArray(const std::string& key);
};
