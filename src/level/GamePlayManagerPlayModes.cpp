// What the endless mode changes in the level controller. The endless station stop arrives
// with the endless mode; until then it only leaves a log line.
#include "level/GamePlayManager.h"
#include "platform/scene/Log.h"

void GamePlayManager::OnStationStopEndless() { tl::Log::Info("GamePlayManager.OnStationStopEndless"); }

void GamePlayManager::RequestToResetDirectionChangeValue() {
    // The next piece's junctions count from its first.
    mi_DirectionChangeArrayVal = 0;
}
