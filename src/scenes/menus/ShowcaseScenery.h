#pragma once

namespace tl {

class GameObject;

// The scenery behind the menu pages: a line through a theme's land with the player's chosen
// train rolling along it, and the cameras that watch it.
struct Showcase {
    GameObject* train = nullptr;
    // The menu camera (Camera, MenuPageCamera, MenuCameraRenderer).
    GameObject* camera = nullptr;
};

// Builds it inside a scene builder; the looks only where something draws.
Showcase BuildShowcase();

}  // namespace tl
