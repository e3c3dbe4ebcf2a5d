#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace tl {
class GameObject;
class Image;
}  // namespace tl
class ButtonAnims;

// The menu scene's camera: at the start it flies to the menu anchor (a fade clears the
// picture meanwhile); once there it rides the anchor, and the settings page moves it to
// another one.
class MenuPageCamera : public tl::Component {
public:
    tl::Ref<tl::GameObject> _MenuposTransform;
    tl::Ref<tl::GameObject> _SettingsTransform;
    tl::Ref<tl::GameObject> _posTransform;
    // The flight's time; the ride starts half a second after it ends.
    float timer = 3.0f;
    tl::Ease _easetype = tl::Ease::Linear;
    bool isStartMovement = false;
    // Switched on when the flight is over (the showcase's follow camera).
    tl::Ref<tl::Component> _scr;
    // The fade overlay's page group, when the scene animates it so.
    tl::Ref<ButtonAnims> _FadeAnimation;
    // The fade overlay itself: a picture over the whole screen, faded by its alpha.
    tl::Ref<tl::Image> fadeOverlay;
    // How long a fade takes.
    static constexpr float kFadeTime = 1.0f;
    // Small scenery is drawn this near only.
    static constexpr float kSmallSceneryDistance = 200.0f;

    // 1: the settings anchor; 0: the menu anchor; anything else changes nothing.
    void ChangeCamera(int cameraID);
    // The overlay clears / darkens the picture.
    void FadeFromLoading();
    void FadeToLoading();

    void Start() override;
    void LateUpdate() override;

private:
    void Fade(float to);
};
