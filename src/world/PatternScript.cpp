/*
 * Puts a reused piece of the line back into its starting condition. The first tick records where
 * the passengers stand; each reset then walks the piece's lists, switching plain zones on directly
 * and handing parts with state of their own to the PieceRearm hooks. The recording has to come
 * before the first reset, which writes those positions back.
 */
#include "world/PatternScript.h"

#include "platform/physics/Collider.h"
#include "platform/tween/WaypointMover.h"
#include "world/AIWayPointMovement.h"
#include "world/PieceRearm.h"
#include "world/TrainSignalHandler.h"

void PatternScript::Start() {
    for (CharacterInfo& c : _characterInfo)
        if (tl::GameObject* figure = c._Character.get()) c._InitialPosition = figure->transform().localPosition();
}

void PatternScript::OnRequestToResetTrack() {
    for (auto& zone : _zones) {
        tl::GameObject* g = zone.get();
        if (!g) continue;
        // A used zone may be inactive as a whole or have lost only its collider, depending on its
        // kind, so both switches are restored.
        g->SetActive(true);
        if (auto* box = g->GetComponent<tl::Collider>()) box->SetEnabled(true);
    }
    for (TrackInfo& junction : _scrTrackChange) PieceRearm::Junction(junction);
    for (CrowdCrossingInfo& crossing : _CrowdCrossingInfo)
        if (tl::GameObject* horn = crossing.hornCollider.get()) horn->SetActive(true);
    for (RoadCrossingInfo& crossing : _RoadCrossingInfo) {
        if (tl::GameObject* horn = crossing.hornCollider.get()) horn->SetActive(true);
        if (OnTriggerFunctionalities* gate = crossing.onTrigger.get()) PieceRearm::Gate(*gate);
    }
    for (auto& mover : _roadTraffic)
        if (tl::WaypointMover* m = mover.get()) PieceRearm::Traffic(*m);
    for (auto& train : _AIWayPointMovement)
        if (AIWayPointMovement* t = train.get()) PieceRearm::AiTrain(*t);
    for (auto& signal : _AISignalHandler)
        if (TrainSignalHandler* s = signal.get()) PieceRearm::Signal(*s);
    // A station left without stopping has only its collider switched off, so the collider is what
    // comes back here.
    if (tl::Collider* trigger = _stationInfo._StationTrigger.get()) trigger->SetEnabled(true);
    if (tl::GameObject* stop = _stationInfo._StationStopPoint.get()) stop->SetActive(true);
    if (tl::GameObject* blocker = _stationInfo._StationRoadBlocker.get()) blocker->SetActive(true);
    for (CharacterInfo& c : _characterInfo) {
        tl::GameObject* figure = c._Character.get();
        if (!figure) continue;
        // The position is relative to the figure's parent, so it still fits after the whole piece
        // has been moved along the line.
        figure->transform().SetLocalPosition(c._InitialPosition);
        figure->SetActive(true);
    }
}
