#pragma once

#include <cstdint>
#include <vector>

namespace tl {

// Meshes and textures tell the device when they die so it can free their copies on the
// graphics side at the start of the next frame. They die on the game thread; so does drawing.
class GpuResources {
public:
    static std::uint64_t NextId();
    static void Released(std::uint64_t id);
    // The ids released since the last call.
    static std::vector<std::uint64_t> TakeReleased();
};

}  // namespace tl
