#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "app/AutomationDriver.h"
#include "app/Registration.h"
#include "core/CoreInspectorPaths.h"
#include "demo/DemoScene.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/AppData.h"
#include "progress/ProgressInspectorPaths.h"

namespace tl::fuzz {

// Lines on the automation driver's stdin, each answered in a fresh world with the demo scene
// loaded: every line gets exactly one answer, one line of JSON that starts with "ok".
int DriverCommand(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        RegisterCoreInspectorPaths();
        RegisterProgressInspectorPaths();
        RegisterDemoScene();
        return true;
    }();
    (void)registered;
    Engine::Get().Reset();
    SceneManager::LoadSceneNow("Demo");
    AutomationDriver driver(1.0 / 60.0);
    RegisterAutomationCommands(driver);
    driver.AllowWritesIn(AppData::Folder());
    // A few seconds of game per command keeps the inputs quick; the bound itself is tested.
    driver.SetMaxFrames(300);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t from = 0;
    while (from <= input.size()) {
        std::size_t end = input.find('\n', from);
        if (end == std::string_view::npos) end = input.size();
        const std::string line(input.substr(from, end - from));
        from = end + 1;
        if (line.empty()) continue;
        const std::string answer = driver.HandleLine(line);
        if (answer.find('\n') != std::string::npos || answer.rfind("{\"ok\":", 0) != 0) std::abort();
        const auto parsed = nlohmann::json::parse(answer, nullptr, false);
        if (parsed.is_discarded() || !parsed.contains("ok") || !parsed["ok"].is_boolean()) std::abort();
        if (parsed["ok"] == false && !parsed.value("error", nlohmann::json()).is_string()) std::abort();
    }
    Engine::Get().Reset();
    return 0;
}

}  // namespace tl::fuzz
