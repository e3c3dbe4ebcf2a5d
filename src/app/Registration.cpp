#include "app/Registration.h"

#include "app/App.h"
#include "app/AutomationDriver.h"
#include "content/DemoScene.h"
#include "core/CoreInspectorPaths.h"
#include "progress/ProgressInspectorPaths.h"

namespace tl {

void RegisterEverything(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& levelDirs) {
    RegisterCoreInspectorPaths();
    RegisterProgressInspectorPaths();
    RegisterDemoScene();
}

void RegisterAutomationCommands(AutomationDriver& driver) {}

const char* App::FirstSceneName() { return "Demo"; }

}  // namespace tl
