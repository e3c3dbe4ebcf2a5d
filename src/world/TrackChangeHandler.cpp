#include "world/TrackChangeHandler.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RailJunction.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

bool TrackChangeHandler::RoutesSet() const { return _CurrentTrack && _NewTrack; }

void TrackChangeHandler::SwitchColliders(tl::GameObject* route, bool on) {
    tl::Transform& parent = route->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        for (tl::Collider* c : parent.GetChild(i)->gameObject()->GetComponents<tl::Collider>()) c->SetEnabled(on);
    }
}

void TrackChangeHandler::OnChangeTrackClick() {
    if (!RoutesSet()) {
        tl::Log::Warning("TrackChangeHandler: " + name() + " lacks a route to switch between; not thrown");
        return;
    }
    SwitchColliders(_CurrentTrack.get(), false);
    SwitchColliders(_NewTrack.get(), true);
    if (auto* junction = GetComponent<tl::RailJunction>()) junction->Throw();
    else tl::Log::Warning("TrackChangeHandler: no rail junction on " + name());
}

void TrackChangeHandler::OnResetChangeTrack() {
    if (!RoutesSet()) return;
    SwitchColliders(_CurrentTrack.get(), true);
    SwitchColliders(_NewTrack.get(), false);
    if (auto* junction = GetComponent<tl::RailJunction>()) junction->Restore();
    // Reset when the junction is laid or laid again ahead of the train, out of the
    // player's hearing: the blades are put straight back, silently, unless a train is on them.
    if (!occupied()) {
        bladePosition = 0.0f;
        moving_ = false;
        PlaceBlades();
    }
}

bool TrackChangeHandler::thrown() const {
    const auto* junction = GetComponent<tl::RailJunction>();
    return junction && junction->thrown();
}

bool TrackChangeHandler::occupied() const {
    const auto* junction = GetComponent<tl::RailJunction>();
    // The blades reach a little past their own length: a wheel on the heel still holds them.
    return junction && junction->Occupied(kBladeLength + 0.5f);
}

void TrackChangeHandler::Start() { OnResetChangeTrack(); }

void TrackChangeHandler::Update() {
    const float target = thrown() ? 1.0f : 0.0f;
    if (bladePosition == target) {
        moving_ = false;
        return;
    }
    // Blades never move under a wheel; a throw started before the train came on them ends.
    if (!moving_) {
        if (occupied()) return;
        moving_ = true;
        if (tl::AudioSource* source = _PointsSource.get(); source && source->isActiveAndEnabled()) source->Play();
    }
    const float step = tl::Time::deltaTime() / kThrowSeconds;
    bladePosition = target > bladePosition ? std::min(target, bladePosition + step) : std::max(target, bladePosition - step);
    PlaceBlades();
}

void TrackChangeHandler::PlaceBlades() {
    // Set for the normal route, the blade on the diverging side lies against its rail and
    // the other stands open; thrown, both tips move across towards the diverging side.
    const float shift = divergingSide * kBladeThrow * (0.5f - bladePosition);
    // A blade turning about its heel (its object's origin), tip towards -Z.
    const float yaw = -std::asin(std::clamp(shift / kBladeLength, -1.0f, 1.0f));
    for (const auto& blade : _Blades) {
        if (blade) blade->transform().SetLocalRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}
