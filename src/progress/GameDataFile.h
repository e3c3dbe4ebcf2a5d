#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "progress/GameData.h"

// The save-data file's bytes. All numbers little-endian:
//
//   magic "TLGD" | format version (u32) | payload size (u32) | payload | CRC-32 (u32)
//
// The checksum (CRC-32, the zlib polynomial) covers everything before it. Payload of
// format 1: isPromoCodeApplied (u8, 0 or 1), isRated (u8, 0 or 1), miniMoregamesVersion
// (i32), the entry count of miniMoregames (u32), then each entry as its byte length (u32)
// and its bytes.
//
// Reading is strict: a file that is short, long, carries another magic or an unknown
// format, fails its checksum or holds a value a writer could not have written is refused
// with the reason, never half-read.
class GameDataFile {
public:
    GameDataFile() = delete;

    static constexpr std::string_view kMagic = "TLGD";
    static constexpr std::uint32_t kFormatVersion = 1;

    static std::string Encode(const GameData& record);

    struct Decoded {
        std::optional<GameData> record;
        std::string problem;  // why the bytes were refused; empty when `record` is set
    };
    static Decoded Decode(std::string_view bytes);

    static std::uint32_t Crc32(std::string_view bytes);
};
