/*
 * Paints the arrows unlit, then gives the one matching the offer zone's direction a private copy
 * of its lit material. Blinking recolours that copy alone, so other users of the source material
 * keep their colour. If no arrow qualifies, the copy stays null and the later methods do nothing.
 */
#include "world/TrackChangerIndicator.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Time.h"
#include "world/TriggerPropertiesForTrain.h"

void TrackChangerIndicator::Paint(tl::GameObject* arrow, const std::shared_ptr<tl::Material>& material) {
    if (!arrow || !material) return;
    for (tl::MeshRenderer* r : arrow->GetComponentsInChildren<tl::MeshRenderer>(true)) r->SetMaterial(material);
}

void TrackChangerIndicator::Start() {
    _script = GetComponent<TriggerPropertiesForTrain>();
    for (std::size_t i = 0; i < _PathIndicator.size(); ++i) Paint(_PathIndicator[i].get(), _RedMaterial[i]);
    if (!_script || _script->mTriggerState != eTRIGGER_STATE::DirectionChangeEnable) return;
    // The arrow of the junction's own direction: a trick junction's other swipe does not
    // change the sign.
    const int k = static_cast<int>(_script->mDirection);
    // The direction doubles as the array index, so a value outside 0 to 2 leaves the whole sign
    // unlit.
    if (k < 0 || k >= static_cast<int>(_PathIndicator.size())) return;
    const auto i = static_cast<std::size_t>(k);
    tl::GameObject* arrow = _PathIndicator[i].get();
    if (!arrow || !_GreenMaterial[i]) return;
    glm::vec3 p = arrow->transform().localPosition();
    p.x = -0.2f;
    arrow->transform().SetLocalPosition(p);
    _MaterialForEnabled = _GreenMaterial[i]->Clone();
    Paint(arrow, _MaterialForEnabled);
}

void TrackChangerIndicator::Update() {
    if (!_MaterialForEnabled) return;
    f_timer += tl::Time::deltaTime();
    if (f_timer < f_Targettimer) return;
    // The tag starts at 0, so the first change shows _color2; at 0.5 s a change, a full blink
    // takes about one second.
    colorTag = colorTag == 0 ? 1 : 0;
    _MaterialForEnabled->color = colorTag == 1 ? _color2 : _color1;
    f_timer = 0.0f;
}

void TrackChangerIndicator::OnDisable() {
    if (_MaterialForEnabled) _MaterialForEnabled->color = _color1;
}
