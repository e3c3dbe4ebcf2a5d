#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/render/BoundingBox.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Object.h"

namespace tl {

class GameObject;
class MeshRenderer;

// Renderers merged into one mesh in world space: same material, layer and lightmap, and close
// to each other (one cell of the ground grid), so a whole level draws in a few calls while far
// cells are still culled. Each source keeps its own range of triangles, so deactivating,
// disabling or destroying a source simply stops drawing its range.
class StaticBatch {
public:
    struct Source {
        MeshRenderer* renderer;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer = 0;
    int lightmapIndex = -1;
    glm::vec2 lodRange{0.0f, std::numeric_limits<float>::infinity()};  // as its sources'
    BoundingBox bounds;
    std::vector<Source> sources;  // in index order
};

class StaticBatching {
public:
    // Merges every static renderer (isStatic) under `root`, and root itself, that is visible
    // now. Cells are `cellSize` metres square in the ground plane. Answers how many renderers
    // were merged. Sources must not move afterwards.
    static int Combine(GameObject* root, float cellSize = 80.0f);
    static const std::vector<std::unique_ptr<StaticBatch>>& Batches();
    // A source that is going away or changing its material draws on its own from now on.
    static void Forget(MeshRenderer* renderer);
};

}  // namespace tl
