#pragma once

namespace tl {

class AutomationDriver;

// The renderer's automation commands: {"cmd":"screenshot","path":"out.png"} draws the current
// moment and writes it as a PNG (answers path, width, height, drawCalls, triangles). Without a
// renderer (headless runs) the command answers an error saying so.
void RegisterRenderAutomation(AutomationDriver& driver);

}  // namespace tl
