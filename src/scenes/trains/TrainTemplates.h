#pragma once

#include <filesystem>

// Registers the ten train templates "Train_1" ... "Train_10" with the stored templates, each
// built from its description in the trains folder (Train_<n>.json). Without a folder the
// assets are looked for beside the program, then in ./assets. A missing or damaged file is
// logged and its train built from the standard values. Safe to call more than once.
void RegisterTrainTemplates();
void RegisterTrainTemplates(const std::filesystem::path& trainsFolder);

// Where RegisterTrainTemplates() looks when given no folder.
std::filesystem::path DefaultTrainsFolder();
