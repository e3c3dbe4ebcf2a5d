/*
 * Converts between WAV bytes and 16-bit clips. Parse walks the chunks, noting the format fields
 * and where the samples lie, and checks and converts them only after the walk, so the two chunks
 * may come in either order. Load and Save wrap Parse and Encode with file access. Failures come
 * back as a null clip or false, with the reason in the caller's string if one was given.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/storage/Files.h"

namespace tl {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// Marks a header whose real format code sits further on, in the sub-format field.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the little-endian value byte by byte, so neither the alignment of p nor the byte order of
// the machine matters.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Returns false so that a caller with a bool result can report and return in one statement.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::int16_t FromFloat(float f) {
    // NaN would pass through the clamp and has no meaningful rounded value, so it becomes silence,
    // as do infinities.
    if (!std::isfinite(f)) return 0;
    f = std::clamp(f, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
    return static_cast<std::int16_t>(std::lround(f * 32767.0f));
}

}  // namespace

std::shared_ptr<AudioClip> WavFile::Parse(const std::string& bytes, std::string name, std::string* error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    // The RIFF size at bytes 4 to 7 is not consulted; the bounds below come from the real byte
    // count.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF/WAVE file");
        return nullptr;
    }
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    // A full 8-byte chunk header must fit, which also keeps the subtraction for available from
    // wrapping below zero.
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        const std::uint32_t length = U32(chunk + 4);
        const std::size_t body = pos + 8;
        // A data chunk cut short (a download that stopped) still holds usable samples; any
        // other chunk must be whole.
        const std::size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below take up the first 16 bytes.
            if (length < 16 || length > available) {
                Fail(error, "damaged format chunk");
                return nullptr;
            }
            format = U16(data + body);
            channels = U16(data + body + 2);
            rate = U32(data + body + 4);
            blockAlign = U16(data + body + 12);
            bits = U16(data + body + 14);
            if (format == kFormatExtensible) {
                if (length < 40) {
                    Fail(error, "damaged extensible format chunk");
                    return nullptr;
                }
                format = U16(data + body + 24);  // the first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = data + body;
            sampleBytes = std::min<std::size_t>(length, available);
        }
        // A chunk that runs past the end is the last one there can be.
        if (length > available) break;
        // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 bytes after
        // the body.
        pos = body + length + (length & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        Fail(error, "no format chunk");
        return nullptr;
    }
    if (!samples) {
        Fail(error, "no data chunk");
        return nullptr;
    }
    if (channels < 1 || channels > 2) {
        Fail(error, "unsupported channel count " + std::to_string(channels));
        return nullptr;
    }
    if (rate < 1 || rate > 384000) {
        Fail(error, "unsupported sample rate " + std::to_string(rate));
        return nullptr;
    }
    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFormatFloat && bits == 32;
    if (!pcm && !flt) {
        Fail(error, "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)");
        return nullptr;
    }
    const std::size_t bytesPerSample = bits / 8u;
    // Ensures that samples are tightly packed and that the division below is not by zero.
    if (blockAlign != bytesPerSample * channels) {
        Fail(error, "inconsistent block size");
        return nullptr;
    }
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
    // frames.
    const std::size_t frames = sampleBytes / blockAlign;
    std::vector<std::int16_t> out(frames * channels);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned char* s = samples + i * bytesPerSample;
        if (flt) {
            float f;
            // Copied rather than read through a float pointer, since the sample may lie at any
            // alignment.
            std::memcpy(&f, s, 4);
            out[i] = FromFloat(f);
        } else if (bits == 8) {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            out[i] = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) * 256);
        } else if (bits == 16) {
            out[i] = static_cast<std::int16_t>(U16(s));
        } else if (bits == 24) {
            // Keeps the upper two of the three bytes; the lowest is cut off without rounding. The
            // 32-bit case below likewise skips its two low bytes.
            out[i] = static_cast<std::int16_t>(U16(s + 1));
        } else {
            out[i] = static_cast<std::int16_t>(U16(s + 2));
        }
    }
    auto clip = AudioClip::Create(std::move(name), channels, static_cast<int>(rate), std::move(out));
    if (!clip) Fail(error, "unusable sound");
    return clip;
}

std::shared_ptr<AudioClip> WavFile::Load(const std::filesystem::path& file, std::string name, std::string* error) {
    const auto bytes = Files::ReadAll(file);
    if (!bytes) {
        Fail(error, "cannot read " + file.string());
        return nullptr;
    }
    // The reason is collected locally so that the path can be put in front of it.
    std::string why;
    auto clip = Parse(*bytes, std::move(name), &why);
    if (!clip) Fail(error, file.string() + ": " + why);
    return clip;
}

std::string WavFile::Encode(const AudioClip& clip) {
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto dataBytes = static_cast<std::uint32_t>(clip.pcm().size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
    // header. With 200 bytes of samples it is 236.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, channels);
    Put32(out, static_cast<std::uint32_t>(clip.frequency()));
    // Bytes per second: 44100 Hz stereo gives 44100 x 2 x 2 = 176400.
    Put32(out, static_cast<std::uint32_t>(clip.frequency()) * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : clip.pcm()) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WavFile::Save(const std::filesystem::path& file, const AudioClip& clip, std::string* error) {
    if (!Files::WriteAtomically(file, Encode(clip))) return Fail(error, "cannot write " + file.string());
    return true;
}

}  // namespace tl
