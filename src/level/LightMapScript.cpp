/*
 * Adds a level's own lightmaps to those already loaded and points its renderers at them.
 * CollectTilings gathers the renderer entries from the Tiling components; Awake appends the
 * textures and has ApplyLights shift each entry's index past the maps that were there before.
 */
#include "level/LightMapScript.h"

#include "level/Tiling.h"
#include "platform/render/LightmapSettings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

void LightMapScript::ApplyLights(const std::vector<RendererInfo>& entries, int offset) {
    for (const RendererInfo& entry : entries) {
        tl::MeshRenderer* renderer = entry.renderer.get();
        if (!renderer) continue;  // a renderer removed since the level was authored
        // Entry indices count within J_Lightmap: with 3 maps already loaded, entry index 1 becomes
        // 4.
        renderer->lightmapIndex = offset + entry.lightmapIndex;
        renderer->lightmapScaleOffset = entry.lightmapOffsetScale;
    }
}

void LightMapScript::CollectTilings() {
    // FillData is a one-shot request: it is cleared at the end, so later calls keep the collected
    // list.
    if (!FillData) return;
    J_renderer.clear();
    for (Tiling* tiling : tl::FindObjectsOfType<Tiling>(true)) {
        RendererInfo entry;
        entry.renderer = tiling->GetComponent<tl::MeshRenderer>();
        entry.lightmapIndex = tiling->LightMapIndexNumber;
        entry.lightmapOffsetScale = tiling->LightMapOffset;
        J_renderer.push_back(entry);
    }
    FillData = false;
}

void LightMapScript::Awake() {
    // Without entries the textures are not added either.
    if (J_renderer.empty()) return;
    std::vector<tl::LightmapData> maps = tl::LightmapSettings::lightmaps();
    const int existing = static_cast<int>(maps.size());
    for (const auto& texture : J_Lightmap) {
        tl::LightmapData data;
        data.lightmapColor = texture;
        maps.push_back(data);
    }
    ApplyLights(J_renderer, existing);
    for (const RendererInfo& entry : J_renderer) {
        // With 2 textures, 0 and 1 pass and 2 is logged; the entry has already been applied by
        // then.
        if (entry.lightmapIndex < 0 || entry.lightmapIndex >= static_cast<int>(J_Lightmap.size()))
            tl::Log::WarningLine("LightMapScript: a renderer asks for lightmap ", entry.lightmapIndex, " of ",
                          static_cast<int>(J_Lightmap.size()));
    }
    tl::LightmapSettings::SetLightmaps(std::move(maps));
}
