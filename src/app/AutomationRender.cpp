#include "app/AutomationRender.h"

#include <filesystem>

#include "app/AutomationDriver.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"

namespace tl {

void RegisterRenderAutomation(AutomationDriver& driver) {
    driver.AddCommand("screenshot", [](const AutomationDriver::Json& r, AutomationDriver::Json& a) {
        const std::string path = AutomationDriver::RequireString(r, "path");
        if (path.empty()) throw AutomationDriver::Refused("\"path\" must name a file");
        Renderer& renderer = Renderer::Get();
        if (!renderer.hasDevice()) {
            throw AutomationDriver::Refused("screenshot needs a renderer: run with --offscreen (or in a window), not --headless");
        }
        std::string error;
        if (!renderer.Screenshot(path, &error)) throw AutomationDriver::Refused("screenshot failed: " + error);
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(path, ec);
        a["path"] = ec ? path : absolute.string();
        a["width"] = Screen::width();
        a["height"] = Screen::height();
        a["drawCalls"] = renderer.stats().drawCalls;
        a["triangles"] = renderer.stats().triangles;
    });
}

}  // namespace tl
