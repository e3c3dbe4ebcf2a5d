// The small animations placed on scenery and markers: turning, scrolling textures, a colour
// that comes and goes, and a glowing interface image.
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "world/AnimatedUVs.h"
#include "world/CenterBaseRotation.h"
#include "world/StationPointAnimation.h"
#include "world/UVMapping.h"
#include "world/glowingA.h"

#include <glm/gtc/quaternion.hpp>

void CenterBaseRotation::Update() {
    tl::Transform& t = *transform();
    // The turn is multiplied on the right, so it goes about the object's own Y axis even when the
    // object is tilted. The speed is in degrees per second: 90 over a 0.02 s frame turns it 1.8
    // degrees.
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(f_RotationSpeed * tl::Time::deltaTime()), glm::vec3(0, 1, 0)));
}

void UVMapping::Start() {
    if (!_Material) {
        if (auto* renderer = GetComponent<tl::MeshRenderer>()) {
            // This renderer's own copy, so that other users of the material stay still.
            renderer->material();
            // Read only after the call above, so that it picks up the renderer's own copy and not
            // the material shared with others.
            _Material = renderer->sharedMaterial;
        }
    }
    // Scrolling carries on from the offset already set, so the texture does not jump on the first
    // frame.
    if (_Material) Val = _Material->mainTextureOffset;
}

void UVMapping::Update() {
    if (!mb_IsXMovement && !mb_IsYMovement) return;
    const float dt = tl::Time::deltaTime();
    if (mb_IsXMovement) Val.x += mf_XSpeed * dt;
    if (mb_IsYMovement) Val.y += mf_YSpeed * dt;
    if (_Material) _Material->mainTextureOffset = Val;
}

void AnimatedUVs::LateUpdate() {
    // The offset advances even while the renderer is off, so the texture reappears where
    // continuous scrolling would have brought it.
    uvOffset += uvAnimationDirection * (tl::Time::deltaTime() * uvSpeed);
    auto* renderer = GetComponent<tl::MeshRenderer>();
    if (renderer && renderer->isActiveAndEnabled()) {
        if (tl::Material* m = renderer->material()) m->mainTextureOffset = uvOffset;
    }
}

void StationPointAnimation::Start() {
    tl::Tween::ColorTo(gameObject(), _ToColor, _Time).setEase(tl::Ease::Linear).setLoopPingPong();
}

void glowingA::Update() {
    timer_ += tl::Time::deltaTime();
    if (timer_ < f_Targettimer) return;
    // The overshoot is dropped, not carried over: with a target of 0.5 and frames of 0.2 s, the
    // colour changes every third frame, after 0.6 s.
    timer_ = 0.0f;
    second_ = !second_;
    if (auto* image = GetComponent<tl::Graphic>()) image->color = second_ ? _color2 : _color1;
}
