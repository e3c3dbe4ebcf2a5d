/*
 * Gathers static renderers under a root, groups them by shared drawing state and ground cell, and
 * bakes each group into one or more world-space meshes. The finished batches live in one
 * process-wide list, which owns them, while each merged renderer holds a plain pointer back to its
 * batch. Forgetting a renderer undoes that link from both sides and destroys the batch once its
 * last source has gone.
 */
#include "platform/render/StaticBatching.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {
namespace {

std::vector<std::unique_ptr<StaticBatch>>& All() {
    static auto* batches = new std::vector<std::unique_ptr<StaticBatch>>();  // outlives every renderer
    return *batches;
}

// Large merged meshes stay below this many vertices each, so one change never re-uploads a level.
constexpr std::size_t kMaxBatchVertices = 65000 * 4;

}  // namespace

// This is the live list: Combine can reallocate it and Forget can erase from it, so hold no
// iterator across either call.
const std::vector<std::unique_ptr<StaticBatch>>& StaticBatching::Batches() { return All(); }

int StaticBatching::Combine(GameObject* root, float cellSize) {
    if (!root) return 0;
    if (cellSize <= 0.0f) cellSize = 80.0f;
    auto renderers = root->GetComponentsInChildren<MeshRenderer>(false);
    // Material, layer, lightmap, detail range, cell x, cell z.
    using Key = std::tuple<std::uint64_t, int, int, float, float, int, int>;
    std::map<Key, std::vector<MeshRenderer*>> groups;
    for (MeshRenderer* r : renderers) {
        // Skipping renderers that already have a batch lets Combine run again over the same tree
        // without merging anything twice.
        if (!r->isStatic || r->batch_ || !r->visible() || r->mesh->indices.empty()) continue;
        const BoundingBox b = r->worldBounds();
        const glm::vec3 c = b.center();
        // Floor keeps cells equal on both sides of zero: with 80, x = -10 gives cell -1, where a
        // bare cast would give 0 and join it to x = 10.
        const int cx = static_cast<int>(std::floor(c.x / cellSize));
        const int cz = static_cast<int>(std::floor(c.z / cellSize));
        groups[Key{r->sharedMaterial->id(), r->gameObject()->layer, r->lightmapIndex, r->lodRange.x, r->lodRange.y, cx, cz}].push_back(r);
    }
    int merged = 0;
    for (auto& [key, list] : groups) {
        std::size_t i = 0;
        while (i < list.size()) {
            auto batch = std::make_unique<StaticBatch>();
            batch->mesh = std::make_shared<Mesh>();
            batch->mesh->name = "Static batch " + list[i]->sharedMaterial->name;
            batch->material = list[i]->sharedMaterial;
            batch->layer = std::get<1>(key);
            batch->lightmapIndex = std::get<2>(key);
            batch->lodRange = {std::get<3>(key), std::get<4>(key)};
            Mesh& m = *batch->mesh;
            for (; i < list.size(); ++i) {
                MeshRenderer* r = list[i];
                // The first source is taken whatever its size; otherwise an oversized mesh would
                // never advance i and the outer loop would not end.
                if (!batch->sources.empty() && m.vertexCount() + r->mesh->vertexCount() > kMaxBatchVertices) break;
                const auto first = static_cast<std::uint32_t>(m.indices.size());
                const std::size_t firstVertex = m.vertexCount();
                m.Append(*r->mesh, r->gameObject()->transform().localToWorldMatrix());
                // The renderer's lightmap scale-offset is baked into the merged coordinates.
                if (r->lightmapIndex >= 0) {
                    if (m.uv2.empty()) m.uv2 = m.uv;
                    m.uv2.resize(m.vertexCount(), glm::vec2(0.0f));
                    const glm::vec4 so = r->lightmapScaleOffset;
                    // Starts at this source's first vertex, since earlier ones are already scaled.
                    // With scale 0.5 and offset 0.25, 1 becomes 0.75.
                    for (std::size_t v = firstVertex; v < m.uv2.size(); ++v) m.uv2[v] = m.uv2[v] * glm::vec2(so.x, so.y) + glm::vec2(so.z, so.w);
                }
                batch->sources.push_back({r, first, static_cast<std::uint32_t>(m.indices.size()) - first});
                r->batch_ = batch.get();
                ++merged;
            }
            batch->bounds = m.bounds();
            All().push_back(std::move(batch));
        }
    }
    return merged;
}

void StaticBatching::Forget(MeshRenderer* renderer) {
    StaticBatch* b = renderer->batch_;
    renderer->batch_ = nullptr;
    if (!b) return;
    auto& s = b->sources;
    // Only the range entry goes; the merged vertices, indices and bounds stay, so the other
    // sources' offsets remain valid.
    s.erase(std::remove_if(s.begin(), s.end(), [renderer](const StaticBatch::Source& x) { return x.renderer == renderer; }), s.end());
    if (s.empty()) {
        auto& all = All();
        all.erase(std::remove_if(all.begin(), all.end(), [b](const std::unique_ptr<StaticBatch>& p) { return p.get() == b; }), all.end());
    }
}

}  // namespace tl
