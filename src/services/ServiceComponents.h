#pragma once

namespace tl {
class GameObject;
}

// Puts the start-up's parts (the main-thread queue, the configuration loader, the probe, the
// install count, the start-up chain) on the services object beside the facade.
void AddStartupComponents(tl::GameObject* services);
