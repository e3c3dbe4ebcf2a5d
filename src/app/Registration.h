#pragma once

#include <filesystem>
#include <vector>

namespace tl {

class AutomationDriver;

// Everything the game registers before its first frame: inspector paths, templates, scenes.
void RegisterEverything(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& levelDirs);
// Commands and wait conditions beyond the driver's own (interface, renderer, services).
void RegisterAutomationCommands(AutomationDriver& driver);

}  // namespace tl
