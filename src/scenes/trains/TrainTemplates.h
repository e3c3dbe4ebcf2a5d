#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Registers the ten train templates "Train_1" ... "Train_10" with the stored templates, each
// built from its description in the trains folder (Train_<n>.json). Without a folder the
// game's asset folder is used (platform/storage/Assets.h). A damaged file is logged and its
// train built from the standard values; a missing file is an error: its template is not
// registered, so the game says "no train template" rather than spawning a train nobody
// described. Safe to call more than once.
void RegisterTrainTemplates();
void RegisterTrainTemplates(const std::filesystem::path& trainsFolder);

struct TrainDescription;

// The description train `index` was registered with (read from the default folder when it
// has not been registered).
TrainDescription TrainDescriptionOf(int index);

// Where RegisterTrainTemplates() looks when given no folder.
std::filesystem::path DefaultTrainsFolder();

// The template files missing from `trainsFolder` ("Train_4.json"), for start-up checks.
std::vector<std::string> MissingTrainTemplates(const std::filesystem::path& trainsFolder);
