#include "demo/RenderDemoScene.h"

#include "models/PlatformModel.h"
#include "models/SkyModel.h"
#include "models/TerrainModel.h"
#include "models/TrackModel.h"
#include "models/TrainModel.h"
#include "models/TreeModel.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/StaticBatching.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace tl {

void RegisterRenderDemoScene() {
    SceneManager::Register("RenderDemo", [] {
        using L = RenderDemoLayout;
        SkyModel::Apply(SkyModel::ClearDay());

        GameObject* world = GameObject::Create("World");
        const auto line = TrackModel::StraightLine({0.0f, 0.0f, L::kTrackStartZ}, {0.0f, 0.0f, L::kTrackEndZ});
        TrackModel::Build(line, "Track", world);
        TerrainModel::Build(line, L::kTrackStartZ - 60.0f, L::kTrackEndZ + 60.0f, 300.0f, TerrainModel::Plains(), "Terrain", world);
        GameObject* platform = PlatformModel::Build(L::kPlatformLength, -1.0f, "Platform", world);
        platform->transform().SetPosition({0.0f, 0.0f, L::kPlatformStartZ});
        TreeModel::Scatter(line, L::kTrackStartZ, L::kTrackEndZ, 220.0f, 16.0f, 420, 77u, world);
        // The land, the line and the station never move: merge them into a few big meshes.
        StaticBatching::Combine(world);

        TrainModel::BuildTrain(TrainModel::Classic(), 2, {0.0f, TrackModel::kRailTopHeight, L::kTrainFrontZ});

        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        // Behind the last carriage and above the platform side, like the game's chase view.
        cam->transform().SetPosition({-2.9f, 4.9f, L::kPlatformStartZ - 20.0f});
        cam->transform().LookAt({0.7f, 1.0f, L::kTrainFrontZ - 8.0f});
        auto* camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 55.0f;
        camera->nearClipPlane = 0.3f;
        camera->farClipPlane = 1200.0f;
        // As in the levels: small scenery layers only near the camera.
        for (int layer : {8, 9, 10, 11}) camera->layerCullDistances[static_cast<std::size_t>(layer)] = 200.0f;
        auto* blur = cam->AddComponent<MotionBlur>();
        blur->blurAmount = 0.0f;
    });
}

}  // namespace tl
