/*
 * Builds WAV files in memory, parses them and compares the clips with expected samples, then
 * checks damaged input, saving and loading, and the clip registry. Wav and Bytes make the input,
 * so a test can choose each header field and cut the file at a known byte. The tables in the tests
 * hold such files next to the result the parser must give. The registry is static state, so the
 * test that redirects it also has to restore it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/Log.h"
#include "platform/storage/Files.h"
#include "support/TempFolder.h"

namespace {

// A WAV file put together by hand: a format chunk and a data chunk of raw bytes.
std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                const std::string& data, bool extensible = false) {
    auto u16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string fmt;
    // The extensible form puts 0xFFFE here and moves the real format code to the start of the
    // sub-format below.
    u16(fmt, extensible ? 0xFFFE : format);
    u16(fmt, channels);
    u32(fmt, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    u32(fmt, rate * channels * bits / 8);
    u16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
    u16(fmt, bits);
    if (extensible) {
        // The 22 bytes that follow are 2 for the valid bits, 4 for the channel mask and 16 for the
        // sub-format, which makes this chunk 40 bytes instead of 16.
        u16(fmt, 22);
        u16(fmt, bits);
        u32(fmt, 0);
        u16(fmt, format);
        // The length is passed because the bytes contain zeros, at which a plain C string would
        // end.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVE";
    body += "fmt ";
    u32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";  // a chunk readers must step over, odd-sized
    // The size says 3 but four bytes follow: RIFF chunks start on even offsets, and the pad byte
    // isn't counted. A reader that skips only 3 bytes misses the data chunk.
    u32(body, 3);
    body += std::string("abc\0", 4);
    body += "data";
    u32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string out = "RIFF";
    // The RIFF size counts from "WAVE" on, without the 8 bytes of "RIFF" and the size itself.
    u32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

TEST(WavFile, ReadsEveryEncodingAsSixteenBitSamples) {
    const float half = 0.5f, minusOne = -1.0f;
    std::string floats(8, '\0');
    // The floats are copied in the host's byte order, which matches the file only on a
    // little-endian machine.
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &minusOne, 4);
    struct Case {
        const char* what;
        std::string file;
        int channels;
        std::vector<std::int16_t> samples;
    };
    // Wider samples keep their top 16 bits: 00 34 12 is 0x123400 and becomes 0x1234. 8-bit samples
    // are unsigned around 0x80, so 0xFF gives 127 * 256. Floats scale by 32767: 0.5 gives 16383.5,
    // rounded to 16384, and -1 gives -32767. In the cut file the data starts at byte 56, so 59
    // bytes leave three, and only the whole sample 2 is read.
    const std::vector<Case> cases = {
        {"8-bit", Wav(1, 1, 8000, 8, Bytes({0x80, 0xFF, 0x00})), 1, {0, 127 * 256, -32768}},
        {"16-bit stereo", Wav(1, 2, 44100, 16, Bytes({0x01, 0x00, 0xFF, 0xFF})), 2, {1, -1}},
        {"24-bit", Wav(1, 1, 48000, 24, Bytes({0x00, 0x34, 0x12})), 1, {0x1234}},
        {"32-bit", Wav(1, 1, 48000, 32, Bytes({0x00, 0x00, 0x00, 0x80})), 1, {-32768}},
        {"float", Wav(3, 1, 22050, 32, floats), 1, {16384, -32767}},
        {"extensible", Wav(1, 1, 22050, 16, Bytes({0x10, 0x00}), true), 1, {16}},
        {"data cut short", Wav(1, 1, 8000, 16, Bytes({0x02, 0x00, 0x03, 0x00})).substr(0, 59), 1, {2}},
    };
    for (const Case& c : cases) {
        std::string why;
        auto clip = tl::WavFile::Parse(c.file, c.what, &why);
        ASSERT_TRUE(clip) << c.what << ": " << why;
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
        EXPECT_EQ(clip->pcm(), c.samples) << c.what;
    }
}

TEST(WavFile, RefusesDamagedOrUnsupportedFilesWithTheReason) {
    struct Case {
        std::string file;
        const char* reason;
    };
    // With the plain 16-byte format chunk, a cut at 24 leaves 4 bytes of it, and a cut at 44 ends
    // right after the LIST header, before any data chunk.
    const std::vector<Case> cases = {
        {"", "not a RIFF/WAVE file"},
        {"RIFF\x04\0\0\0WAVX", "not a RIFF/WAVE file"},
        {Wav(1, 1, 8000, 16, "").substr(0, 24), "damaged format chunk"},
        {Wav(1, 3, 8000, 16, std::string(6, '\0')), "unsupported channel count 3"},
        {Wav(1, 1, 0, 16, std::string(2, '\0')), "unsupported sample rate 0"},
        {Wav(2, 1, 8000, 4, std::string(2, '\0')), "unsupported encoding"},
        {Wav(1, 1, 8000, 16, "").substr(0, 44), "no data chunk"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(tl::WavFile::Parse(c.file, "x", &why)) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << "got: " << why;
    }
}

TEST(WavFile, WhatIsSavedLoadsBackTheSame) {
    const test_support::TempFolder temp("trackline-wav");
    const std::filesystem::path& folder = temp.path();
    // Six samples in two channels are three frames, hence the length of 3 / 22050 s below. The
    // values include both ends of the 16-bit range, so clamping or scaling on the way would show.
    auto stereo = tl::AudioClip::Create("S", 2, 22050, {0, 1, -1, 32767, -32768, 12345});
    ASSERT_TRUE(stereo);
    ASSERT_TRUE(tl::WavFile::Save(folder / "S.wav", *stereo));
    auto back = tl::WavFile::Load(folder / "S.wav", "S");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pcm(), stereo->pcm());
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 22050);
    EXPECT_DOUBLE_EQ(back->length(), 3.0 / 22050.0);

    // The registry loads a name once, refuses names that could leave its folder, and says
    // once when a sound is missing.
    tl::AudioClips::SetFolder(folder);
    EXPECT_EQ(tl::AudioClips::Get("S"), tl::AudioClips::Get("S"));
    // Five new lines are expected: one for each of the four bad names and one for "Missing", whose
    // second lookup adds none.
    const std::size_t before = tl::Log::LineCount();
    for (const char* bad : {"../S", "a/b", "", "S.wav"}) EXPECT_FALSE(tl::AudioClips::Get(bad)) << bad;
    EXPECT_FALSE(tl::AudioClips::Get("Missing"));
    EXPECT_FALSE(tl::AudioClips::Get("Missing"));
    EXPECT_EQ(tl::Log::LineCount() - before, 5u);
    EXPECT_EQ(tl::AudioClips::Names(), std::vector<std::string>{"S"});
    // The registry outlives this test, so it must not keep pointing at the temporary folder. No
    // ASSERT stands between the two SetFolder calls, so a failed check still gets here.
    tl::AudioClips::SetFolder(TRACKLINE_SOURCE_DIR "/assets/sounds");
}

TEST(AudioClip, RefusesShapesNoDeviceCanPlay) {
    EXPECT_FALSE(tl::AudioClip::Create("x", 3, 22050, {}));
    EXPECT_FALSE(tl::AudioClip::Create("x", 1, 0, {}));
    // Three samples don't divide into two channels, while the two samples below make one whole
    // frame.
    EXPECT_FALSE(tl::AudioClip::Create("x", 2, 22050, {1, 2, 3}));
    EXPECT_TRUE(tl::AudioClip::Create("x", 2, 22050, {1, 2}));
}

}  // namespace
