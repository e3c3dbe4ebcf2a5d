#pragma once

#include <vector>

#include "core/LeaveCharacters.h"
#include "core/StationCharacter.h"
#include "core/StationCharacterInfo.h"
#include "core/TrackInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The lists of a career level: its stations, its track switches and its passengers, all in
// driving order. Filled when the scene is built; the level controller reads them.
class LevelManager : public tl::Component, public tl::LazySingleton<LevelManager> {
public:
    // The stations the train stops at, indexed by the controller's station index.
    std::vector<StationCharacterInfo> _stationCharacterInfo;
    // The track switches, used strictly in this order.
    std::vector<TrackInfo> _scrTrackChange;
    // Passengers at the first station, who board when the level starts.
    std::vector<StationCharacter> _characterInStation;
    // Passengers who get off at every station stop.
    std::vector<LeaveCharacters> _Characters;

    // The first tick has nothing to do: the lists are complete once the scene is built.
    void Start() override {}
};
