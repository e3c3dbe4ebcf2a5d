#pragma once

#include <vector>

#include "core/CharacterInfo.h"
#include "core/CrowdCrossingInfo.h"
#include "core/RoadCrossingInfo.h"
#include "core/StationInfo.h"
#include "core/TrackInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class RailTrack;
class WaypointMover;
}
class AIWayPointMovement;
class TrainSignalHandler;

// One piece of the endless line, on the piece's root. The piece's line is laid from the
// root along its +Z and ends at `head`, where the next piece is attached; everything that
// stands along it (junctions, crossings, traffic, signals, the station and its passengers)
// is listed here so that the piece can be made as new whenever it is used again.
class PatternScript : public tl::Component {
public:
    // The front end (where the next piece's root goes) and the rear end of the piece.
    tl::Ref<tl::GameObject> head;
    tl::Ref<tl::GameObject> tail;
    // The zone near the head that places the next piece (it carries a PatternController).
    tl::Ref<tl::GameObject> nextPatternGenerate;
    // The piece's junctions, in driving order.
    std::vector<TrackInfo> _scrTrackChange;
    std::vector<tl::Ref<AIWayPointMovement>> _AIWayPointMovement;
    std::vector<tl::Ref<TrainSignalHandler>> _AISignalHandler;
    std::vector<CrowdCrossingInfo> _CrowdCrossingInfo;
    std::vector<RoadCrossingInfo> _RoadCrossingInfo;
    StationInfo _stationInfo;
    std::vector<CharacterInfo> _characterInfo;
    // Road vehicles and people crossing the line, and the piece's zones: all back to where
    // they started, switched on.
    std::vector<tl::Ref<tl::WaypointMover>> _roadTraffic;
    std::vector<tl::Ref<tl::GameObject>> _zones;
    // Weather that comes with the piece's theme (it falls around the camera): shown only while
    // the train is on the piece.
    std::vector<tl::Ref<tl::GameObject>> _themeWeather;

    // The first and last track of the piece's main line: the piece before runs into the
    // first, the last runs on into the piece after.
    tl::Ref<tl::RailTrack> firstTrack;
    tl::Ref<tl::RailTrack> lastTrack;

    // Remembers where every passenger stands, so that a reused piece puts them back.
    void Start() override;

    // Makes the piece as new, in this order: its zones switched on; junctions back on the
    // normal route with their offer zones on; crowd and road crossings with their horn zones
    // on and the gates raised and armed; road traffic back at its start; computer-driven
    // trains back at their first waypoint, waiting; signals red and armed; the station's stop
    // zone, marker and barrier back; the passengers back on the platform.
    void OnRequestToResetTrack();
};
