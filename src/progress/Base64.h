#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard Base64 (the RFC 4648 alphabet, "=" padding to a multiple of four characters).
// Stored strings are decoded strictly: anything a correct encoder could not have written
// is refused rather than guessed at, so a damaged value is noticed instead of misread.
class Base64 {
public:
    Base64() = delete;

    static std::string Encode(std::string_view bytes);
    // The bytes, or nothing when `text` is not well-formed Base64: a length that is not a
    // multiple of four, a character outside the alphabet, or padding anywhere but the end.
    static std::optional<std::string> Decode(std::string_view text);
};
