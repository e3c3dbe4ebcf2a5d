#pragma once

namespace tl {
// A small scene for trying the runtime and the automation driver: "Demo" (a controller that
// starts play after half a second and ticks once a second) and "DemoQuiet" (one idle object).
void RegisterDemoScene();
}  // namespace tl
