/*
 * Keeps one list of lightmaps for the whole program and empties it when the current scene changes.
 */
#include "platform/render/LightmapSettings.h"

#include "platform/scene/Engine.h"

namespace tl {
namespace {
std::vector<LightmapData>& Maps() {
    static std::vector<LightmapData> maps;
    static int handle = 0;
    const int now = Engine::Get().currentSceneHandle();
    // The list is emptied on the first access after the scene handle changes, so maps set while
    // the old scene was still current are lost.
    if (now != handle) {
        maps.clear();
        handle = now;
    }
    return maps;
}
}  // namespace

const std::vector<LightmapData>& LightmapSettings::lightmaps() { return Maps(); }
void LightmapSettings::SetLightmaps(std::vector<LightmapData> maps) { Maps() = std::move(maps); }

const Texture* LightmapSettings::At(int index) {
    const auto& m = Maps();
    if (index < 0 || static_cast<std::size_t>(index) >= m.size()) return nullptr;
    return m[static_cast<std::size_t>(index)].lightmapColor.get();
}

}  // namespace tl
