#pragma once

namespace tl {
class GameObject;
}

// Puts the games service's parts (the sign-in handler) on the services object.
void AddGamesComponents(tl::GameObject* services);
