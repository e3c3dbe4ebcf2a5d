#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tl {

// The sounds shipped with the game, by name: Get("Horn") loads "<folder>/Horn.wav" the
// first time and hands out the same clip afterwards. A name that is missing, damaged or
// not a plain name (letters, digits, '_' and '-') answers nullptr with one log line.
class AudioClips {
public:
    // The folder the app points at its sound assets (until then "assets/sounds").
    static void SetFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& Folder();

    static std::shared_ptr<AudioClip> Get(const std::string& name);
    // Makes `clip` answer to its name (sounds made in code, tests).
    static void Add(std::shared_ptr<AudioClip> clip);
    // The names of the sound files in the folder, sorted.
    static std::vector<std::string> Names();
    // Forgets every loaded clip (and every failure), so the next Get reads the files again.
    static void Clear();
};

}  // namespace tl
