/*
 * Keeps one settings object for the whole program and resets it at the first request after the
 * active scene's handle changes.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/scene/Engine.h"

namespace tl {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    static int handle = 0;
    const int now = Engine::Get().currentSceneHandle();
    if (now != handle) {
        settings = RenderSettings{};
        handle = now;
    }
    return settings;
}

}  // namespace tl
