// Stations, speed rules, scoring and failure of the level controller. Placeholders that
// compile while that work is under way; it replaces them and splits them by concern.
#include "level/GamePlayManager.h"

#include "platform/scene/Log.h"

// Leaves a log line and changes no state of the controller.
void GamePlayManager::OnStationStopLevelBase() { tl::Log::Info("GamePlayManager.OnStationStopLevelBase"); }
void GamePlayManager::OnStationLeaveTrain() {}
void GamePlayManager::OnStationReached() {}
void GamePlayManager::OnStationCatchTrain() {}
void GamePlayManager::RequestToHideStationObject(int /*stationTriggerVal*/) {}
void GamePlayManager::GoAgain() {}
// The co_return is what makes this a coroutine: without it the function would be an ordinary one
// that ends without returning its Routine. The body never waits, so it finishes the first time it
// runs. The list is taken by value, which gives the coroutine its own copy that outlives the
// caller's.
tl::Routine GamePlayManager::ieRequestToDisableCharacter(std::vector<CharacterInfo> /*list*/) { co_return; }
tl::Routine GamePlayManager::ieRequestToDisableStationCharacter(std::vector<StationCharacter> /*list*/) { co_return; }
void GamePlayManager::OnTargetComplete() {}
void GamePlayManager::SetSpeedLimit(int /*speedLimit*/) {}
void GamePlayManager::SetWarningText(const std::string& /*str*/, tl::Color /*color*/, int /*delay*/) {}
void GamePlayManager::disableWaringingText() {}
void GamePlayManager::OnSignalBroke() {}
void GamePlayManager::OnSignalBrokeMP() {}
// Has no co_await, so it spans no frames; a wait added here must come before the co_return to have
// an effect.
tl::Routine GamePlayManager::ieRequestToFailLevel() { co_return; }
void GamePlayManager::OnUpdatedXPValues() {}
void GamePlayManager::calculateStarsCountInUpdate() {}
void GamePlayManager::CheckForLevelComplete() {}
void GamePlayManager::OnLevelCompleted() {}
void GamePlayManager::LevelCompleteMultiplayer() {}
void GamePlayManager::calculateStarsAndCoinsGained() {}
void GamePlayManager::EnabledLevelCompletePopUp() {}
void GamePlayManager::SetXPandStarsCount() {}
void GamePlayManager::OnStar2_Case2() {}
void GamePlayManager::OnStar2_Case3() {}
void GamePlayManager::OnStar3_Case3() {}
void GamePlayManager::CheckForRateOrSharePopUp() {}
void GamePlayManager::Btn_DoubleReward() {}
void GamePlayManager::showrateandshare() {}
void GamePlayManager::delaysaves() {}
void GamePlayManager::OnLevelFailed() {}
void GamePlayManager::OnLevelCrashed() {}
void GamePlayManager::EnableLevelFailedPopUp() {}
// The parameter types must repeat the class declaration exactly or the definition will not
// compile; the names are commented out because the body uses none of them.
void GamePlayManager::RequestToCounter(tl::GameObject* /*textObject*/, float /*from*/, float /*to*/, float /*time*/, float /*delay*/, const std::string& /*OnUpdateProcess*/) {}
void GamePlayManager::OnUpdateInGame(float /*value*/) {}
void GamePlayManager::OnUpdateDistance(float /*value*/) {}
void GamePlayManager::OnUpdateTotalCoin(float /*value*/) {}
void GamePlayManager::VWatchedContinue() {}
