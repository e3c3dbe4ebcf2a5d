#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace tl {
class Camera;
class MeshRenderer;
class Transform;
}  // namespace tl

// Stretches a sprite (a flat picture drawn by a mesh renderer) to fill an orthographic
// camera's view, once, at the end of its first frame. With `ratio` 2 the sprite fills the
// view exactly; `offset` is added to the computed scales.
class SpriteScaleController : public tl::Component {
public:
    enum class StretchDirection : int32_t { Horizontal = 0, Vertical = 1, Both = 2, SpriteObject = 3 };

    StretchDirection stretchDirection = StretchDirection::Both;
    // The camera to fill; the main camera when not set.
    tl::Ref<tl::Camera> _mCamera;
    float ratio = 2.0f;
    glm::vec2 offset{0.0f, 0.0f};
    // Its own sprite and transform, taken at the first tick.
    tl::Ref<tl::MeshRenderer> sprite;
    tl::Transform* _thisTransform = nullptr;

    void Start() override;
    // Applies the fit now (the first tick does it at the end of its frame).
    void Fit();

private:
    tl::Routine FitAtEndOfFrame();
};

TL_ENUM_NAMES(SpriteScaleController::StretchDirection,
              {SpriteScaleController::StretchDirection::Horizontal, "Horizontal"},
              {SpriteScaleController::StretchDirection::Vertical, "Vertical"},
              {SpriteScaleController::StretchDirection::Both, "Both"},
              {SpriteScaleController::StretchDirection::SpriteObject, "SpriteObject"})
