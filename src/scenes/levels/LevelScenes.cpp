/*
 * Reads level files from a list of folders and registers one scene for each level number, keeping
 * the parsed level so that loading a scene never goes back to the disk. Registration has two
 * passes: the first settles which file wins each number, the second hands the winners to
 * SceneManager and to the map that RegisteredLevelFile looks in.
 */
#include "scenes/levels/LevelScenes.h"

#include <map>
#include <memory>
#include <string>

#include "core/GlobalVariables.h"
#include "data/levels/LevelFileReader.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"

namespace tl {

namespace {
// Created on first use and kept until the program ends. Registering again overwrites the numbers
// it finds and leaves other entries in place.
std::map<int, std::shared_ptr<const LevelFile>>& Registered() {
    static std::map<int, std::shared_ptr<const LevelFile>> files;
    return files;
}
}  // namespace

std::shared_ptr<const LevelFile> RegisteredLevelFile(int number) {
    auto it = Registered().find(number);
    if (it == Registered().end() || !SceneManager::Has(it->second->SceneName())) return nullptr;
    return it->second;
}

void RegisterLevelScenes(const std::filesystem::path& assetLevels, const std::vector<std::filesystem::path>& extraDirs) {
    std::vector<std::filesystem::path> folders{assetLevels};
    folders.insert(folders.end(), extraDirs.begin(), extraDirs.end());

    struct Found {
        std::filesystem::path file;
        std::shared_ptr<const LevelFile> level;
    };
    std::map<int, Found> levels;  // by level number, so scenes register in level order
    for (const auto& folder : folders) {
        // With an error code, is_directory reports failure as false where it would otherwise
        // throw, so a bad folder costs a warning and the rest are still read.
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            Log::Warning("Level folder " + folder.string() + " does not exist");
            continue;
        }
        for (const auto& file : LevelFileReader::ListFolder(folder)) {
            LevelFileReader::Result result = LevelFileReader::Load(file);
            if (!result.ok()) {
                for (const LevelProblem& p : result.problems) Log::Error(p.Format(file.string()));
                Log::Error(file.string() + ": level refused");
                continue;
            }
            // The number is taken before the level is moved into the map below.
            const int number = result.level->level.number;
            auto it = levels.find(number);
            if (it != levels.end())
                Log::Info(result.level->SceneName() + ": " + file.string() + " replaces " + it->second.file.string());
            levels[number] = Found{file, std::make_shared<const LevelFile>(std::move(*result.level))};
        }
    }
    for (const auto& [number, found] : levels) {
        std::shared_ptr<const LevelFile> level = found.level;
        // The scene's function holds its own shared pointer, so the level outlives the local map
        // and can be built from as often as the scene loads.
        SceneManager::Register(level->SceneName(), [level] {
            // A career level after the endless line plays by the career's rules.
            GlobalVariables::isEndlessMode = false;
            LevelSceneBuilder::Build(*level);
        });
        Registered()[number] = level;
    }
    Log::Info("Level scenes: " + std::to_string(levels.size()));
}

}  // namespace tl
