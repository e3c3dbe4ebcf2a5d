/*
 * Turns the distance each train has covered along Z into the height of its marker. StartToProcess
 * has to run first: it records the start positions, run lengths and marker bases that
 * UpdateToProcess reads on every call. UpdateToProcess scales the covered distance to a fraction
 * from 0 to 1 and lifts the marker by that share of pointerToTravel. Without a player object the
 * update moves neither marker; without an opponent it moves the player's alone.
 */
#include "train/PointerHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Log.h"
#include "platform/ui/RectTransform.h"
#include "train/TrainMovementScript.h"

namespace {

// A run whose finish lies at its start has no length: its marker stays at the start rather
// than jumping about on a division by nothing.
float Progress(float travelled, float total) {
    // Written as a negated test so that a NaN length also gives 0.
    if (!(total > 0.0f)) return 0.0f;
    // The clamp holds the marker at the top once a train overruns its finish: 450 travelled of 400
    // gives 1, not 1.125.
    return std::clamp(travelled / total, 0.0f, 1.0f);
}

void Anchor(tl::Image* marker, const glm::vec3& position) {
    if (!marker) return;
    if (tl::RectTransform* rt = marker->rectTransform()) {
        rt->SetAnchoredPosition3D(position);
    } else {
        marker->transform()->SetLocalPosition(position);
    }
}

}  // namespace

void PointerHandler::StartToProcess() {
    if (tl::Image* marker = _pointerPlayer.get()) _pointerInitialPos = marker->transform()->localPosition();
    if (tl::GameObject* player = _player.get()) {
        startPlayerPosition = player->transform().position();
        totalDistance = finalPosition ? std::abs(startPlayerPosition.z - finalPosition->transform().position().z) : 0.0f;
        if (!(totalDistance > 0.0f)) tl::Log::Warning("PointerHandler: the finish is where the train starts; the marker stays put");
    }
    if (!_opponent) return;
    if (tl::Image* marker = _pointerOpponent.get()) {
        _pointerOppInitPos = marker->transform()->localPosition();
        // Both markers share the opponent marker's base.
        _pointerInitialPos = _pointerOppInitPos;
    }
    startOppPosition = _opponent->transform().position();
    totalDistanceOpp =
        finalPositionOpp ? std::abs(startOppPosition.z - finalPositionOpp->transform().position().z) : 0.0f;
    // From here on the opponent is tracked by its engine body.
    const TrainMovementScript* train = _opponent->GetComponentInChildren<TrainMovementScript>();
    if (!train) train = _opponent->GetComponentInParent<TrainMovementScript>();
    if (train && train->_EngineRigidBody) _opponent = tl::Ref<tl::GameObject>(train->_EngineRigidBody->gameObject());
}

void PointerHandler::UpdateToProcess() {
    tl::GameObject* player = _player.get();
    if (!player) return;
    // Absolute distances let the finish lie at a higher or a lower Z than the start. With a start
    // at Z 100 and a finish at Z 500 the total is 400; a train at Z 200 has progress 0.25, which
    // lifts the marker by 150 when pointerToTravel is 600.
    const float progress = Progress(std::abs(player->transform().position().z - startPlayerPosition.z), totalDistance);
    _currentPointerPosition = _pointerInitialPos + _diffPointer + glm::vec3(0.0f, progress * pointerToTravel, 0.0f);
    Anchor(_pointerPlayer.get(), _currentPointerPosition);
    tl::GameObject* opponent = _opponent.get();
    if (!opponent) return;
    oppDistanceTravelled = std::abs(opponent->transform().position().z - startOppPosition.z);
    opponentProgress = Progress(oppDistanceTravelled, totalDistanceOpp);
    _currentOppPointPos = _pointerOppInitPos + _diffPointer + glm::vec3(0.0f, opponentProgress * pointerToTravel, 0.0f);
    Anchor(_pointerOpponent.get(), _currentOppPointPos);
}
