#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace tl {

// RIFF/WAVE files. Reading takes PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or
// stereo (also in the extensible layout), and turns it into 16-bit samples; anything else,
// or a damaged file, is refused with the reason. Writing always produces 16-bit PCM.
class WavFile {
public:
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string name,
                                           std::string* error = nullptr);
    // The same from bytes already in memory.
    static std::shared_ptr<AudioClip> Parse(const std::string& bytes, std::string name, std::string* error = nullptr);
    static bool Save(const std::filesystem::path& file, const AudioClip& clip, std::string* error = nullptr);
    static std::string Encode(const AudioClip& clip);
};

}  // namespace tl
