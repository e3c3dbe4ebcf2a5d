/*
 * Keeps the table of fuzz targets, finds one by name, and points the process's storage at a new
 * temporary folder.
 */
#include "FuzzTargets.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/scene/Log.h"
#include "platform/storage/AppData.h"
#include "platform/storage/PlayerPrefs.h"

namespace tl::fuzz {

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"level", LevelFile},
        {"save-data", SaveData},
        {"train-template", TrainTemplate},
        {"driver-command", DriverCommand},
    };
    return targets;
}

// Answers null for an unknown name, so check before calling.
Entry Find(const std::string& name) {
    for (const Target& t : Targets()) {
        if (t.name == name) return t.run;
    }
    return nullptr;
}

void SetUpProcess() {
    std::string folder = (std::filesystem::temp_directory_path() / "trackline-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so folder then holds the real path.
    if (::mkdtemp(folder.data()) != nullptr) {
        AppData::SetFolder(folder);
        PlayerPrefs::Open(std::filesystem::path(folder) / "prefs.sqlite3");
    }
    Log::SetLimits({.bufferBytes = 1u << 20, .fileBytes = Log::GetLimits().fileBytes});
}

}  // namespace tl::fuzz
