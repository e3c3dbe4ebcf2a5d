/*
 * Converts bytes to Base64 text and back by way of a 24-bit number that holds three bytes or four
 * 6-bit values. Encode looks characters up in the alphabet; Decode uses a reverse table made from
 * that same alphabet at compile time, so the two cannot disagree.
 */
#include "progress/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The entry -1 marks a byte outside the alphabet, "=" included; Decode relies on the sign to tell
// it from the values 0 to 63.
constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr std::array<std::int8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                                (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back(kAlphabet[n & 63]);
    }
    // One or two bytes may be left over. The missing low bits stay zero and "=" fills the group:
    // "M" becomes "TQ==" and "Ma" becomes "TWE=".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    // Empty text passes this test and decodes to an empty string, which differs from the refusal
    // value.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is counted in the last group only, so "=" elsewhere reaches the table and is
        // refused. For "TQ==" pad is 2, n becomes 0x4D0000 and just the top byte, "M", is written.
        int pad = 0;
        if (last) {
            if (text[i + 3] == '=') ++pad;
            if (pad == 1 && text[i + 2] == '=') ++pad;
        }
        std::uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            if (k >= 4 - pad) {
                n <<= 6;
                continue;
            }
            // The cast to unsigned char keeps bytes above 127 from becoming negative indexes.
            const std::int8_t v = kReverse[static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)])];
            if (v < 0) return std::nullopt;  // outside the alphabet, or "=" in the middle
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out.push_back(static_cast<char>((n >> 16) & 0xFF));
        if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(n & 0xFF));
    }
    return out;
}
