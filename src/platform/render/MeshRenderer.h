#pragma once

#include <limits>
#include <memory>

#include <glm/vec2.hpp>

#include <glm/vec4.hpp>

#include "platform/render/BoundingBox.h"
#include "platform/render/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace tl {

class StaticBatch;

// Draws a mesh with a material at its object's transform, in its object's layer.
class MeshRenderer : public Component {
public:
    MeshRenderer();
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    // Shared with every renderer that uses it: changing it changes them all.
    std::shared_ptr<Material> sharedMaterial;
    // This renderer's own material: the first call replaces the shared material with a copy,
    // so that changing it affects this renderer alone.
    Material* material();
    void SetMaterial(std::shared_ptr<Material> m);

    // Baked light: index into the scene's lightmap list (-1: none) and the scale (xy) and
    // offset (zw) applied to the mesh's lightmap coordinates.
    int lightmapIndex = -1;
    glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

    // Static renderers never move once built and may be merged with their neighbours
    // (StaticBatching::Combine).
    bool isStatic = false;

    // Drawn only while the camera's distance to the nearest point of the renderer's box lies in
    // [x, y): a coarse copy of a model stands in for the fine one further away. Two copies whose
    // ranges meet are never both drawn, nor both missing.
    glm::vec2 lodRange{0.0f, std::numeric_limits<float>::infinity()};

    // The mesh's box in world space (empty without a mesh).
    BoundingBox worldBounds() const;
    bool visible() const;  // enabled, active, with a mesh and a material

    StaticBatch* batch() const { return batch_; }

private:
    friend class ComponentRegistry<MeshRenderer>;
    friend class StaticBatching;
    std::size_t registryIndex_ = 0;
    bool ownsMaterialCopy_ = false;
    StaticBatch* batch_ = nullptr;
};

}  // namespace tl
