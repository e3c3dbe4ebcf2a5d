/*
 * Registers each renderer for as long as it lives and withdraws it from its static batch when its
 * material is copied or set through these methods, or when it is destroyed.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/StaticBatching.h"
#include "platform/scene/GameObject.h"

namespace tl {

MeshRenderer::MeshRenderer() { ComponentRegistry<MeshRenderer>::Add(this); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
    : mesh(std::move(m)), sharedMaterial(std::move(mat)) {
    ComponentRegistry<MeshRenderer>::Add(this);
}

MeshRenderer::~MeshRenderer() {
    if (batch_) StaticBatching::Forget(this);
    ComponentRegistry<MeshRenderer>::Remove(this);
}

// Later calls return the same copy until SetMaterial clears the flag. With no shared material, a
// new one named "Default" takes its place.
Material* MeshRenderer::material() {
    if (!ownsMaterialCopy_) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>("Default");
        ownsMaterialCopy_ = true;
        // A renderer with its own material no longer draws with its batch.
        if (batch_) StaticBatching::Forget(this);
    }
    return sharedMaterial.get();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    ownsMaterialCopy_ = false;
    if (batch_) StaticBatching::Forget(this);
}

BoundingBox MeshRenderer::worldBounds() const {
    if (!mesh) return {};
    // Worked out on each call from the current transform, so it follows a moving object.
    return mesh->bounds().Transformed(gameObject()->transform().localToWorldMatrix());
}

bool MeshRenderer::visible() const { return mesh && sharedMaterial && isActiveAndEnabled(); }

}  // namespace tl
