/*
 * Turns a sparse table of layer distances into the camera's cull distances once, in Start, and can
 * log the names of the listed positions.
 */
#include "menus/MenuCameraRenderer.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/Log.h"

std::array<float, 32> MenuCameraRenderer::LayerDistances() {
    std::array<float, 32> d{};
    d[9] = 150.0f;
    d[11] = 250.0f;
    d[21] = 500.0f;
    d[31] = 752.0f;
    return d;
}

void MenuCameraRenderer::Awake() { SetInstance(this); }

void MenuCameraRenderer::Start() {
    tl::Camera* camera = GetComponent<tl::Camera>();
    if (!camera) return;
    const auto distances = LayerDistances();
    // The table's zeros are replaced here: layer 9 gets 150, while layer 10 gets the far plane as
    // it stands at Start, so a later change of farClipPlane isn't picked up.
    for (std::size_t layer = 0; layer < distances.size(); ++layer)
        camera->layerCullDistances[layer] = distances[layer] > 0.0f ? distances[layer] : camera->farClipPlane;
}

void MenuCameraRenderer::RequestToSetPosition(int cameraIndex) {
    std::string names;
    for (const auto& p : cameraPositions) names += (names.empty() ? "" : ", ") + (p ? p->name : std::string("none"));
    tl::Log::Info("MenuCameraRenderer.RequestToSetPosition " + std::to_string(cameraIndex) + ": " + names);
}
