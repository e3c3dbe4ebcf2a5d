#pragma once

#include <optional>

#include "core/GameEnumerations.h"
#include "platform/scene/Signal.h"

namespace tl {
class Collider;
class GameObject;
}  // namespace tl

// What the race's components ask of the level around them: the kind of a zone a train met,
// the light of a race signal, the bodies and speed of a train, the progress bar and the level
// controller's race fields. The race scene says how to find the current one; outside the race
// there is none and the race's components do nothing.
struct RaceLevel : tl::Provided<RaceLevel> {
    virtual ~RaceLevel() = default;

    // The kind of a train zone, and its speed limit; nothing for a zone without one.
    struct Zone {
        eTRIGGER_STATE kind = eTRIGGER_STATE::None;
        int speedLimit = 0;
    };
    virtual std::optional<Zone> ZoneOf(const tl::Collider* zone) const = 0;
    // The light signal standing with a race signal's alert zone turns red (or green, which also
    // switches its breach zone off).
    virtual void SetSignalRed(tl::GameObject* signal) = 0;
    virtual void SetSignalGreen(tl::GameObject* signal) = 0;
    // The level controller's reaction to a race signal run red ("Signal broke.").
    virtual void SignalBrokeMP() = 0;
    // The level controller's IsGameResult.
    virtual void SetGameResult() = 0;
    // The speed limit a train keeps to from a speed-limit zone.
    virtual void SetSpeedLimit(tl::GameObject* train, int limit) = 0;
    // A crashed train's bodies lose their constraints.
    virtual void ReleaseBodies(tl::GameObject* train) = 0;
    // A train's displayed speed and its top speed, in the speedometer's units.
    virtual float Speed(const tl::GameObject* train) const = 0;
    virtual float TopSpeed(const tl::GameObject* train) const = 0;
    // The front of a train's engine, metres along the line.
    virtual float FrontAt(const tl::GameObject* train) const = 0;
    // True while a train stands against something solid across its track.
    virtual bool Blocked(const tl::GameObject* train) const = 0;
    // The progress bar follows the opponent from now on.
    virtual void StartPointer(tl::GameObject* opponent) = 0;
    // Gives a train its race handler on `holder` (the opponent's root, or an object of the
    // player's train's own), and the train's parts that hand it what they meet: the engine's
    // probe its zones, each body what it runs into.
    virtual void AddRaceHandler(tl::GameObject* train, tl::GameObject* holder, bool isAI) = 0;
};
