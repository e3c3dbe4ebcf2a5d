#pragma once

#include <filesystem>
#include <vector>

namespace tl {

class AutomationDriver;

// Everything the game registers before its first frame: inspector paths, templates, scenes.
// `themeDirs` and `levelDirs` add to or override the asset folder's themes and levels.
void RegisterEverything(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& levelDirs,
                        const std::vector<std::filesystem::path>& themeDirs = {});
// Commands and wait conditions beyond the driver's own (interface, renderer, services).
void RegisterAutomationCommands(AutomationDriver& driver);

}  // namespace tl
