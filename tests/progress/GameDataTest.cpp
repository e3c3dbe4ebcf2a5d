/*
 * Checks the two stored forms of a GameData record, the JSON text and the binary file bytes.
 * Sample records are written out, read back and compared with the original, so that writer and
 * reader are held against each other. Fixed strings and byte sequences then pin the formats
 * themselves, since a round trip alone would not notice both sides changing together. Damaged or
 * foreign input must give no record, and the binary decoder must also name the problem in text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "progress/GameData.h"
#include "progress/GameDataFile.h"

namespace {

using namespace std::string_literals;

GameData Filled() {
    GameData d;
    d.isPromoCodeApplied = true;
    d.isRated = true;
    d.miniMoregames = {"com.example.rails", "com.example.metro"};
    d.miniMoregamesVersion = 7;
    return d;
}

// Records that stress every field of the encodings.
std::vector<GameData> Records() {
    // The vector starts with one default record, so the initial values are covered too.
    std::vector<GameData> records(1);
    records.push_back(Filled());
    GameData odd;
    odd.isRated = true;
    // The s suffix keeps all ten characters of the last entry; as a plain literal it would end at
    // the zero byte and become "nul".
    odd.miniMoregames = {"", "Zürich 東京", "quote \" back\\slash", "tab\tnew\nline", "nul\0inside"s};
    odd.miniMoregamesVersion = INT_MIN;
    records.push_back(odd);
    GameData big;
    big.isPromoCodeApplied = true;
    big.miniMoregamesVersion = INT_MAX;
    for (int i = 0; i < 500; ++i) big.miniMoregames.push_back("com.example.game" + std::to_string(i));
    // Longer than 65535 bytes, so a 16-bit length field could not carry this entry.
    big.miniMoregames.push_back(std::string(70000, 'x'));
    records.push_back(big);
    return records;
}

TEST(GameDataJson, WritesMembersInFieldOrderWithoutSpaces) {
    EXPECT_EQ(GameData{}.ToJson(),
              R"({"isPromoCodeApplied":false,"isRated":false,"miniMoregames":[],"miniMoregamesVersion":0})");
    EXPECT_EQ(Filled().ToJson(),
              R"({"isPromoCodeApplied":true,"isRated":true,"miniMoregames":["com.example.rails","com.example.metro"],"miniMoregamesVersion":7})");
}

TEST(GameDataJson, TextIsPlainAsciiSoTheCloudCopyKeepsEveryCharacter) {
    GameData d;
    d.miniMoregames = {"Zürich"};
    const std::string text = d.ToJson();
    // The cast matters where char is signed: the UTF-8 byte 0xC3 of ü would be negative there and
    // slip through the check against 0x80.
    for (char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << text;
    for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << text;
    EXPECT_EQ(GameData::FromJson(text), d);
}

TEST(GameDataJson, RecordsRoundTrip) {
    for (const GameData& d : Records()) {
        const auto back = GameData::FromJson(d.ToJson());
        ASSERT_TRUE(back.has_value()) << d.ToJson().substr(0, 200);
        EXPECT_EQ(*back, d);
    }
}

TEST(GameDataJson, ReadsMissingMembersAsInitialValuesAndIgnoresUnknownOnes) {
    EXPECT_EQ(GameData::FromJson("{}"), GameData{});
    GameData rated;
    rated.isRated = true;
    EXPECT_EQ(GameData::FromJson(R"({"isRated":true,"somethingNew":[1,2]})"), rated);
    GameData versioned;
    versioned.miniMoregamesVersion = 3;
    // A whole number written as 3.0 is accepted, while 1.5 is refused in the next test.
    EXPECT_EQ(GameData::FromJson(R"( { "miniMoregamesVersion" : 3.0 } )"), versioned);
}

TEST(GameDataJson, RefusesTextThatIsNotARecord) {
    // The last three numbers do not fit an int: 2147483648 is one above INT_MAX, -2147483649 is
    // one below INT_MIN, and 18446744073709551615 would turn into -1 if it were narrowed
    // unchecked.
    const std::vector<std::string> bad = {
        "",
        "null",
        "[]",
        "\"text\"",
        "{",
        R"({"isRated":1})",
        R"({"isPromoCodeApplied":"true"})",
        R"({"miniMoregames":"com.example"})",
        R"({"miniMoregames":["ok",3]})",
        R"({"miniMoregamesVersion":"7"})",
        R"({"miniMoregamesVersion":1.5})",
        R"({"miniMoregamesVersion":2147483648})",
        R"({"miniMoregamesVersion":-2147483649})",
        R"({"miniMoregamesVersion":18446744073709551615})",
    };
    for (const auto& text : bad) EXPECT_FALSE(GameData::FromJson(text).has_value()) << text;
}

TEST(GameDataFileFormat, StartsWithMagicAndVersionAndRoundTrips) {
    for (const GameData& d : Records()) {
        const std::string bytes = GameDataFile::Encode(d);
        EXPECT_EQ(bytes.substr(0, 4), "TLGD");
        EXPECT_EQ(bytes.substr(4, 4), "\x01\x00\x00\x00"s);
        const auto decoded = GameDataFile::Decode(bytes);
        ASSERT_TRUE(decoded.record.has_value()) << decoded.problem;
        EXPECT_EQ(*decoded.record, d);
        EXPECT_TRUE(decoded.problem.empty());
    }
}

TEST(GameDataFileFormat, EveryTruncationAndEveryFlippedBitIsRefused) {
    const std::string bytes = GameDataFile::Encode(Filled());
    // The loop stops one short of the full length, which is the one size that must decode.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const auto decoded = GameDataFile::Decode(bytes.substr(0, n));
        EXPECT_FALSE(decoded.record.has_value()) << "cut to " << n << " bytes";
        EXPECT_FALSE(decoded.problem.empty());
    }
    // A CRC-32 detects a single flipped bit wherever it sits, the stored checksum included.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
            EXPECT_FALSE(GameDataFile::Decode(damaged).record.has_value()) << "byte " << i << " bit " << bit;
        }
    }
    EXPECT_FALSE(GameDataFile::Decode(bytes + "x").record.has_value()) << "a stray byte at the end";
}

// Bytes with a correct header and checksum but contents no writer produces: the checks
// behind the checksum must hold on their own.
std::string Sealed(std::uint32_t version, const std::string& payload) {
    // Least significant byte first: 7 becomes 07 00 00 00.
    auto u32 = [](std::uint32_t v) {
        std::string s;
        for (int shift = 0; shift < 32; shift += 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
        return s;
    };
    // The size field counts the payload alone, while the checksum covers magic, version, size and
    // payload.
    std::string out = "TLGD" + u32(version) + u32(static_cast<std::uint32_t>(payload.size())) + payload;
    return out + u32(GameDataFile::Crc32(out));
}

TEST(GameDataFileFormat, RefusesWellSealedNonsense) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    };
    // Two flag bytes, the second being isRated, then the version 7 in four bytes, then an entry
    // count of zero in four bytes.
    const std::string okPayload = "\x00\x01\x07\x00\x00\x00\x00\x00\x00\x00"s;
    // The huge count announces 4294967295 entries with nothing behind it. In the last case the
    // magic is replaced after sealing, so the checksum is stale as well; expecting "magic" there
    // requires the decoder to report the magic first.
    const std::vector<Case> cases = {
        {"a newer format", Sealed(2, okPayload), "unknown format version 2"},
        {"a flag of 2", Sealed(1, "\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00"s), "flag"},
        {"a huge entry count", Sealed(1, "\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff"s), "entry count"},
        {"an entry longer than the file", Sealed(1, "\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x09\x00\x00\x00ab"s), "cut short"},
        {"bytes after the list", Sealed(1, okPayload + "zz"), "stray bytes"},
        {"a short payload", Sealed(1, "\x00\x01"s), "cut short"},
        {"another magic", "XXXX" + Sealed(1, okPayload).substr(4), "magic"},
    };
    for (const auto& c : cases) {
        const auto decoded = GameDataFile::Decode(c.bytes);
        EXPECT_FALSE(decoded.record.has_value()) << c.what;
        EXPECT_NE(decoded.problem.find(c.problem), std::string::npos) << c.what << ": " << decoded.problem;
    }
    // The unaltered payload must decode, which shows that the cases above fail because of what was
    // changed in them.
    const auto ok = GameDataFile::Decode(Sealed(1, okPayload));
    ASSERT_TRUE(ok.record.has_value()) << ok.problem;
    EXPECT_TRUE(ok.record->isRated);
    EXPECT_EQ(ok.record->miniMoregamesVersion, 7);
}

TEST(GameDataFileFormat, ChecksumIsTheStandardCrc32) {
    EXPECT_EQ(GameDataFile::Crc32(""), 0u);
    // 0xCBF43926 is the well-known CRC-32 result for these nine digits, so a different polynomial
    // or bit order would show here.
    EXPECT_EQ(GameDataFile::Crc32("123456789"), 0xCBF43926u);
}

}  // namespace
