/*
 * Registers a screenshot command that settles where the image may go, makes sure there is a
 * renderer to draw it, and answers with the picture's size and drawing counts.
 */
#include "app/AutomationRender.h"

#include <filesystem>

#include "app/AutomationDriver.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"

namespace tl {

void RegisterRenderAutomation(AutomationDriver& driver) {
    driver.AddCommand("screenshot", [&driver](const AutomationDriver::Json& r, AutomationDriver::Json& a) {
        const std::string asked = AutomationDriver::RequireString(r, "path");
        if (asked.empty()) throw AutomationDriver::Refused("\"path\" must name a file");
        // WritablePath throws for a folder that is not allowed, so a refused path never reaches
        // the renderer; the answer carries the absolute path it returns.
        const std::string path = driver.WritablePath(asked, "screenshot").string();
        Renderer& renderer = Renderer::Get();
        if (!renderer.hasDevice()) {
            throw AutomationDriver::Refused("screenshot needs a renderer: run with --offscreen (or in a window), not --headless");
        }
        std::string error;
        if (!renderer.Screenshot(path, &error)) throw AutomationDriver::Refused("screenshot failed: " + error);
        a["path"] = path;
        a["width"] = Screen::width();
        a["height"] = Screen::height();
        a["drawCalls"] = renderer.stats().drawCalls;
        a["triangles"] = renderer.stats().triangles;
    });
}

}  // namespace tl
