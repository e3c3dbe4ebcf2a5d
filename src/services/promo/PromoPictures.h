#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The cross-promotion's pictures in the data folder: their file names, the caps a picture must
// keep, and the one way a downloaded picture reaches its file. A picture is kept only when it
// decodes completely and stays within the caps; anything else is thrown away, so a slot either
// shows a whole picture or nothing.
class PromoPictures {
public:
    // Bigger than any promotional picture we ship (they are a few hundred kilobytes).
    static constexpr std::size_t kMaxBytes = 2u << 20;
    // Each side, and the whole picture: enough for a full-screen card on a large phone.
    static constexpr int kMaxSide = 2048;
    static constexpr long long kMaxPixels = 2048LL * 1536LL;

    // "velmora_ad.jpg": the start-up menu ad.
    static std::filesystem::path MenuAdFile();
    // "AD<i>.jpg" and "AD<i>_I.png": the slide and the icon of the i-th promoted game.
    static std::filesystem::path SlideFile(int index);
    static std::filesystem::path IconFile(int index);
    // "ExitGame.jpg": the game promoted on the exit page.
    static std::filesystem::path ExitGameFile();
    // The image name a picture of the data folder is drawn by.
    static std::string Sprite(const std::filesystem::path& file);

    // Why `bytes` may not be kept as a picture (empty when it may): not a picture, cut short,
    // too many bytes or pixels.
    static std::string Refusal(const std::string& bytes);
    // Checks `bytes` and writes them to `file` through a temporary file renamed over it, so a
    // run killed half way never leaves half a picture under the real name. A refused picture
    // removes whatever `file` held before. Answers the refusal or the write error; empty when
    // the picture is in place.
    static std::string Store(const std::filesystem::path& file, const std::string& bytes);
    // A cached picture that may be shown: present, within the caps (checked from its header,
    // which is cheap enough for every screen that opens).
    static bool Usable(const std::filesystem::path& file);
};
