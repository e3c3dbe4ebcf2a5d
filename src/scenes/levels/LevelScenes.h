#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace tl {

struct LevelFile;

// Registers the scene "Level" + n for every valid level file in `assetLevels` and then in
// each of `extraDirs` in order; a later file replaces an earlier one with the same level
// number. An invalid file is refused: every problem goes to the log as
// "file: field: reason", and its scene is not registered (an earlier valid file of the
// same level, if any, stays). Files are read once, here; loading a level builds its scene
// from what was read.
void RegisterLevelScenes(const std::filesystem::path& assetLevels, const std::vector<std::filesystem::path>& extraDirs);

// The file read for level `number` by the last registration, while its scene is still the
// one registered under that name; nothing otherwise (level selection shows what it holds).
std::shared_ptr<const LevelFile> RegisteredLevelFile(int number);

}  // namespace tl
