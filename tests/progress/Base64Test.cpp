/*
 * Checks the Base64 codec and the integer array format stored on top of it. The codec is tried
 * alone first, with known texts, all byte values and malformed input. The array tests then build
 * many of their expected and damaged values with Base64::Encode, so a codec failure shows up in
 * them as well. The last tests go through PlayerPrefs, including a restart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/Base64.h"
#include "progress/IntArrayPrefs.h"
#include "progress/ProgressTestSupport.h"

namespace {

using namespace std::string_literals;

// Both sides are std::string because the raw bytes may contain zeros; the s suffix in the table
// keeps all three of them, where a plain literal would end at the first.
struct Vector {
    std::string bytes;
    std::string text;
};

// The test vectors of RFC 4648, plus bytes that need every bit of the alphabet.
const std::vector<Vector> kVectors = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf"s, "+/+/"},
    {"\0\0\0"s, "AAAA"},
};

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(Base64::Encode(v.bytes), v.text);
        const auto back = Base64::Decode(v.text);
        ASSERT_TRUE(back.has_value()) << v.text;
        EXPECT_EQ(*back, v.bytes) << v.text;
    }
}

// Takes the last n bytes, so a length of 1 is the byte 0xff and a length of 256 holds every value.
// Going up one at a time passes through all three padding cases again and again.
TEST(Base64, RoundTripsEveryByteValueAtEveryLength) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    for (std::size_t n = 0; n <= bytes.size(); n += 1) {
        const std::string part = bytes.substr(bytes.size() - n);
        EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part) << n << " bytes";
    }
}

TEST(Base64, RefusesMalformedText) {
    // Covers wrong lengths, misplaced or excess padding, text after padding, white space, and
    // characters outside the standard alphabet, such as the - and _ of the URL variant. The
    // entries with a zero byte and with non-ASCII bytes are four bytes long, so a length check
    // alone would let them through.
    const std::vector<std::string> malformed = {
        "A", "AQ", "AQ=", "AQ===", "====", "=AAA", "A=AA", "AQ==AQ==", "AQ==\n", " AQ==", "AQ-_", "AQ*=", "AQ\0="s,
        "\xc3\xa9\xc3\xa9",
    };
    for (const auto& text : malformed) EXPECT_FALSE(Base64::Decode(text).has_value()) << '"' << text << '"';
}

TEST(IntArrayPrefs, EncodesTypeByteThenLittleEndianElements) {
    EXPECT_EQ(IntArrayPrefs::Encode({}), "AQ==");  // the single byte 1
    // 01 | 01 00 00 00 | ff ff ff ff
    EXPECT_EQ(IntArrayPrefs::Encode({1, -1}), Base64::Encode("\x01\x01\x00\x00\x00\xff\xff\xff\xff"s));
    // The lowest byte comes first, so 0x12345678 is stored as 78 56 34 12 whatever the machine's
    // own byte order.
    EXPECT_EQ(IntArrayPrefs::Encode({0x12345678}), Base64::Encode("\x01\x78\x56\x34\x12"s));
}

TEST(IntArrayPrefs, ArraysRoundTrip) {
    const std::vector<std::vector<std::int32_t>> arrays = {
        {}, {0}, {7}, {-1}, {INT_MIN, INT_MAX}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, std::vector<std::int32_t>(1000, -42),
    };
    for (const auto& a : arrays) EXPECT_EQ(IntArrayPrefs::Decode(IntArrayPrefs::Encode(a)), a) << a.size() << " elements";
}

TEST(IntArrayPrefs, MalformedValuesReadAsEmpty) {
    // A value is good only if its first byte is 1 and the bytes after it divide into groups of
    // four. With five element bytes the whole array is refused; the complete first element is not
    // returned.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty text", ""},
        {"not Base64", "not base64!"},
        {"bad padding", "AQ="},
        {"type byte 0", Base64::Encode("\x00\x01\x00\x00\x00"s)},
        {"type byte 2", Base64::Encode("\x02\x01\x00\x00\x00"s)},
        {"type byte only 0", Base64::Encode("\x00"s)},
        {"one element byte", Base64::Encode("\x01\x01"s)},
        {"three element bytes", Base64::Encode("\x01\x01\x00\x00"s)},
        {"five element bytes", Base64::Encode("\x01\x01\x00\x00\x00\x02"s)},
        {"no bytes at all", Base64::Encode("")},
    };
    for (const auto& [what, text] : cases) EXPECT_TRUE(IntArrayPrefs::Decode(text).empty()) << what;
}

class IntArrayPrefsStore : public progress_test::ProgressTest {};

TEST_F(IntArrayPrefsStore, StoresUnderTheKeyAndReadsBack) {
    IntArrayPrefs::SetIntArray(PreferenceKeys::CollectedCounts, {3, 0, 12});
    EXPECT_EQ(tl::PlayerPrefs::GetString(PreferenceKeys::CollectedCounts), IntArrayPrefs::Encode({3, 0, 12}));
    Restart();
    EXPECT_EQ(IntArrayPrefs::GetIntArray(PreferenceKeys::CollectedCounts), (std::vector<std::int32_t>{3, 0, 12}));
}

TEST_F(IntArrayPrefsStore, AbsentDamagedOrWronglyTypedKeysReadAsEmpty) {
    // An absent key is the normal state of a new game, so it reads as empty without a log line.
    EXPECT_TRUE(IntArrayPrefs::GetIntArray("objCollectedCount").empty());
    EXPECT_FALSE(Logged("malformed"));

    // Valid Base64 for 01 01 00 00: the right type byte but only three element bytes, so it is the
    // array check that fails and logs.
    tl::PlayerPrefs::SetString("objCollectedCount", "AQEAAA==");
    EXPECT_TRUE(IntArrayPrefs::GetIntArray("objCollectedCount").empty());
    EXPECT_TRUE(Logged("Stored integer array \"objCollectedCount\" is malformed"));

    tl::PlayerPrefs::SetInt("objCollectedCount", 5);
    EXPECT_TRUE(IntArrayPrefs::GetIntArray("objCollectedCount").empty());
}

}  // namespace
