#include "level/GamePlayManager.h"

#include "platform/scene/Log.h"

void GamePlayManager::SetSpeedLimit(int speedLimit) {}

void GamePlayManager::OnStationStopLevelBase() { tl::Log::Info("GamePlayManager.OnStationStopLevelBase"); }

void GamePlayManager::OnStationStopEndless() { tl::Log::Info("GamePlayManager.OnStationStopEndless"); }

void GamePlayManager::OnHornClick() {}
