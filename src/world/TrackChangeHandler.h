#pragma once

#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class AudioSource;
class RailJunction;
}  // namespace tl

// A junction of the line. Throwing it sends the next train from the trunk onto the
// diverging route; the rail junction on the same object keeps the thrown state, and changes
// it only through these two operations.
//
// The switch blades follow the setting: thrown, they swing across in kThrowSeconds, with the
// point machine's sound, but never under a train; reset (as the junction is laid, or laid again
// ahead of the train), they are put straight back without a sound. A junction thrown while a train is on its points
// is set at once for whatever comes next from the trunk (the train on it keeps the route it
// is on: nothing jumps, nothing derails), and its blades stay locked under the wheels and
// move, with their sound, only once the last wheel has left the points.
class TrackChangeHandler : public tl::Component {
public:
    // Parents of the rail segments of the normal route and of the diverging route. Any
    // collider on their children is switched on with its route and off with the other.
    tl::Ref<tl::GameObject> _CurrentTrack;
    tl::Ref<tl::GameObject> _NewTrack;
    // The two switch blades, left and right, each turning about its heel.
    std::array<tl::Ref<tl::GameObject>, 2> _Blades;
    // The side the diverging route leaves to: 1 right, -1 left.
    float divergingSide = 1.0f;
    // The point machine.
    tl::Ref<tl::AudioSource> _PointsSource;
    // Where the blades stand: 0 set for the normal route, 1 for the diverging route.
    float bladePosition = 0.0f;

    static constexpr float kBladeLength = 6.0f;
    // How far the blade tips move across.
    static constexpr float kBladeThrow = 0.11f;
    static constexpr float kThrowSeconds = 0.6f;

    // The junction starts set for the normal route.
    void Start() override;
    void Update() override;

    // Onto the diverging route.
    void OnChangeTrackClick();
    // Back onto the normal route.
    void OnResetChangeTrack();

    // The setting trains follow (false while the junction has no rail junction).
    bool thrown() const;
    // A train is on the points.
    bool occupied() const;

private:
    bool RoutesSet() const;
    void SwitchColliders(tl::GameObject* route, bool on);
    void PlaceBlades();

    bool moving_ = false;
};
