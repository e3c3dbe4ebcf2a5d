#pragma once

#include <array>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

// The render distances of a menu camera: far scenery layers drawn further than the small
// things near the line.
class MenuCameraRenderer : public tl::Component, public tl::LazySingleton<MenuCameraRenderer> {
public:
    std::vector<tl::Ref<tl::GameObject>> cameraPositions;

    // The distance for each of the 32 layers; 0 means the camera's far plane.
    static std::array<float, 32> LayerDistances();

    // Writes the camera positions to the log and does nothing else.
    void RequestToSetPosition(int cameraIndex);

    void Awake() override;
    void Start() override;
};
