/*
 * Works out the scale at which a mesh covers an orthographic camera's view, from the camera's
 * size, the screen's shape and the mesh's bounds. Start takes the sprite and transform and leaves
 * the fit to the end of the frame; Fit can also be called directly, as it looks up what is not
 * set. Missing or flat input logs a warning and keeps the old scale.
 */
#include "widgets/SpriteScaleController.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Screen.h"

void SpriteScaleController::Start() {
    if (!sprite) sprite = tl::Ref<tl::MeshRenderer>(GetComponent<tl::MeshRenderer>());
    _thisTransform = transform();
    // The camera's size may still be set by other components during the first frame.
    StartCoroutine(FitAtEndOfFrame());
}

tl::Routine SpriteScaleController::FitAtEndOfFrame() {
    co_await tl::WaitForEndOfFrame{};
    Fit();
}

void SpriteScaleController::Fit() {
    if (!_thisTransform) _thisTransform = transform();
    tl::Camera* camera = _mCamera ? _mCamera.get() : tl::Camera::main();
    tl::MeshRenderer* renderer = sprite ? sprite.get() : GetComponent<tl::MeshRenderer>();
    const std::string& name = gameObject()->name;
    if (!camera) {
        tl::Log::Warning("SpriteScaleController on " + name + " has no camera to fill");
        return;
    }
    if (!renderer || !renderer->mesh || renderer->mesh->bounds().empty()) {
        tl::Log::Warning("SpriteScaleController on " + name + " has no sprite to stretch");
        return;
    }
    const glm::vec3 size = renderer->mesh->bounds().max - renderer->mesh->bounds().min;
    const int w = tl::Screen::width();
    const int h = tl::Screen::height();
    // These values are divisors below, so zero must be ruled out first.
    if (size.x <= 0.0f || size.y <= 0.0f || h <= 0) {
        tl::Log::Warning("SpriteScaleController on " + name + ": a flat sprite or screen cannot be fitted");
        return;
    }
    // The orthographic size is half the view's height, so size 5 with ratio 2 gives k = 10. On a
    // 1920 x 1080 screen the view is then about 17.78 wide, and a 2 x 2 mesh gets sx 8.89 and sy 5
    // before the offset.
    const float k = camera->orthographicSize * ratio;
    const float sx = offset.x + (k / static_cast<float>(h)) * static_cast<float>(w) / size.x;
    const float sy = offset.y + k / size.y;
    const glm::vec3 now = _thisTransform->localScale();
    glm::vec3 next = now;
    switch (stretchDirection) {
        case StretchDirection::Horizontal: next = {sx, now.y, now.z}; break;
        case StretchDirection::Vertical: next = {now.x, sy, now.z}; break;
        case StretchDirection::Both: next = {sx, sy, now.z}; break;
        // The width's scale goes on both axes, which keeps the picture's proportions.
        case StretchDirection::SpriteObject: next = {sx, sx, now.z}; break;
    }
    _thisTransform->SetLocalScale(next);
}
