/*
 * Moves the camera in two phases: tweens carry it to the menu anchor, then LateUpdate copies the
 * current anchor's pose each frame. Start sets up both, and the delayed EndIntro call switches
 * between them through isStartMovement.
 */
#include "menus/MenuPageCamera.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "widgets/ButtonAnims.h"

void MenuPageCamera::Start() {
    if (tl::Camera* camera = GetComponent<tl::Camera>()) {
        // Layers 8 to 11 are cut off at the small scenery distance, the others at the far plane.
        for (int layer = 0; layer < tl::Camera::kLayerCount; ++layer)
            camera->layerCullDistances[static_cast<std::size_t>(layer)] =
                layer >= 8 && layer <= 11 ? kSmallSceneryDistance : camera->farClipPlane;
    }
    FadeFromLoading();
    _posTransform = _MenuposTransform;
    if (tl::GameObject* anchor = _posTransform.get()) {
        tl::Tween::Move(gameObject(), anchor->transform().position(), timer).setEase(_easetype);
        tl::Tween::Rotate(gameObject(), anchor->transform().eulerAngles(), timer).setEase(_easetype);
    }
    // Changes the field itself, after the tweens have taken the flight time: 3.0 becomes 3.5.
    timer += 0.5f;
    Invoke("EndIntro", timer, [this] {
        isStartMovement = true;
        if (tl::Component* next = _scr.get()) next->SetEnabled(true);
        tl::Log::Info("setToMenuPage");
    });
}

void MenuPageCamera::LateUpdate() {
    // Until the intro ends the tweens own the transform; copying the anchor now would override
    // them.
    if (!isStartMovement) return;
    if (const tl::GameObject* anchor = _posTransform.get()) {
        transform()->SetPosition(anchor->transform().position());
        transform()->SetRotation(anchor->transform().rotation());
    }
}

void MenuPageCamera::ChangeCamera(int cameraID) {
    // Only the anchor is swapped. The camera jumps there at the next LateUpdate once riding; a
    // flight under way keeps its target.
    if (cameraID == 1) _posTransform = _SettingsTransform;
    else if (cameraID == 0) _posTransform = _MenuposTransform;
}

void MenuPageCamera::FadeFromLoading() {
    if (ButtonAnims* group = _FadeAnimation.get()) group->CallAllAnims();
    Fade(0.0f);
}

void MenuPageCamera::FadeToLoading() {
    if (ButtonAnims* group = _FadeAnimation.get()) group->ReverseAll();
    Fade(1.0f);
}

void MenuPageCamera::Fade(float to) {
    tl::Image* overlay = fadeOverlay.get();
    if (!overlay) return;
    // Ends a fade still running, so that two tweens do not pull the alpha in different directions.
    tl::Tween::Cancel(overlay->gameObject());
    tl::Tween::Alpha(overlay->gameObject(), to, kFadeTime);
}
