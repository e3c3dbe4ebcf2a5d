#pragma once

#include <optional>

#include "core/GameEnumerations.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"

// What happens in a level that the level answers: raised by the trains, the zones along the
// line, the cameras and the services, none of which knows who listens. The level controller,
// its sound and the motion model connect when they wake and are let go when destroyed.
struct LevelEvents {
    LevelEvents() = delete;

    // ---- The player's train.
    // The speed limit the train now keeps to, for the driving screen.
    static inline tl::Signal<int> SpeedLimitChanged;
    // The train came to rest inside an armed stop zone (not while it backs away after a crash).
    static inline tl::Signal<> StationStop;
    // The same at a station of the endless line.
    static inline tl::Signal<> EndlessStationStop;

    // ---- Zones along the line, as the engine's collision handler meets them.
    // A speed-limit zone: the motion model takes the limit.
    static inline tl::Signal<int> SpeedLimitZone;
    // A tutorial zone: the hint to show.
    static inline tl::Signal<e_INSTRUCTION_STATE> HintZone;
    // A horn zone was entered (true) or left (false).
    static inline tl::Signal<bool> HornZone;
    // The track switch now on offer (None: the offer is withdrawn).
    static inline tl::Signal<eDIRECTION_TO_CHANGE> SwitchOffer;
    // The train ran past a signal's breach point.
    static inline tl::Signal<> SignalPassed;
    // A zone telling which side the next platform is on (true: left), with the station's
    // camera point when the zone knows it.
    static inline tl::Signal<bool, std::optional<tl::Ref<tl::GameObject>>> StationSide;
    // A fixed camera takes over (with its viewpoint), or gives back the chase view.
    static inline tl::Signal<e_CAMERA_MODE, tl::GameObject*> FixedCameraEntered;
    static inline tl::Signal<> FixedCameraLeft;
    // The train went into (true) or came out of (false) a tunnel.
    static inline tl::Signal<bool> TunnelZone;
    // Snow or rain starts (true) or stops (false).
    static inline tl::Signal<bool> SnowZone;
    static inline tl::Signal<bool> RainZone;
    // The train crashed into something (for its sound).
    static inline tl::Signal<> TrainCrashed;
    // The level is lost: the state is already LevelFailed.
    static inline tl::Signal<> LevelFailed;
    // The player's train reached the race's finish first.
    static inline tl::Signal<> RaceWon;

    // ---- The race opponent.
    // Its brake goes on (true) or comes off (false).
    static inline tl::Signal<bool> OpponentBrake;
    // It takes a junction.
    static inline tl::Signal<eDIRECTION_TO_CHANGE> OpponentSwitch;
    // It drives on with this throttle.
    static inline tl::Signal<float> OpponentThrottle;

    // ---- The follow camera.
    // The opening sweep over the level has ended.
    static inline tl::Signal<> OpeningFinished;

    // ---- The services.
    // A rewarded video for a continue after a crash was watched to the end.
    static inline tl::Signal<> ContinueWatched;
};
