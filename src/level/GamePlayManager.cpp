#include "level/GamePlayManager.h"

#include "platform/scene/Log.h"

void GamePlayManager::Start() {}
void GamePlayManager::Update() {}
void GamePlayManager::OnStationStopEndless() { tl::Log::Info("GamePlayManager.OnStationStopEndless"); }
void GamePlayManager::SetDataOnStart() {}
void GamePlayManager::SetToVisibleLayer(tl::GameObject* /*node*/) {}
void GamePlayManager::SetToInVisibleLayer(tl::GameObject* /*node*/) {}
void GamePlayManager::UpdatedSpeed() {}
void GamePlayManager::TouchHandler() {}
void GamePlayManager::CheckSoundImage() {}
void GamePlayManager::DoorAfterInitialCameraPos() {}
void GamePlayManager::doorclose() {}
tl::Routine GamePlayManager::ieRequestToDoorButton(float /*time*/, bool /*isSetToGamePlay*/, eGAME_STATE /*currentState*/) { co_return; }
void GamePlayManager::StartGamePlayAfterInitialCameraPos() {}
void GamePlayManager::OnPauseClick() {}
void GamePlayManager::EnablePausePopUp() {}
void GamePlayManager::SetDelayOnPause() {}
void GamePlayManager::makedelaypause() {}
void GamePlayManager::ClosePausePopUp() {}
void GamePlayManager::OnRetryClick() {}
void GamePlayManager::OnHomeClick() {}
void GamePlayManager::OnNextLevelClick() {}
void GamePlayManager::RetryClicked() {}
void GamePlayManager::HomeClicked() {}
void GamePlayManager::NextClicked() {}
void GamePlayManager::CloseExit() {}
void GamePlayManager::ShowFailRef() {}
void GamePlayManager::OnExitClick() {}
void GamePlayManager::OnPlayOnClick() {}
void GamePlayManager::OnSharePopUp() {}
void GamePlayManager::OnShareCancelClick() {}
void GamePlayManager::OnShareButtonInPopUpClick() {}
void GamePlayManager::OnShowRatePopUp() {}
void GamePlayManager::CloseRatePopUp() {}
void GamePlayManager::OnRateClick() {}
void GamePlayManager::OnCancelRateClick() {}
void GamePlayManager::OnLaterClick() {}
void GamePlayManager::ShowAdsOnGameStart() {}
void GamePlayManager::ShowAdsOnLevelComplete() {}
void GamePlayManager::ShowAdsOnLevelFailed() {}
void GamePlayManager::OnAccelerometerSlider() {}
void GamePlayManager::OnDirectionChangeSlider() {}
void GamePlayManager::OnDirectionChnageSliderClick() {}
void GamePlayManager::CalculateDirectionChange(eDIRECTION_TO_CHANGE /*swipedDirection*/, bool /*fromAI*/) {}
void GamePlayManager::ChangeAIDirection(eDIRECTION_TO_CHANGE /*dir*/) {}
void GamePlayManager::ResetDirectionChangeValue(eDIRECTION_TO_CHANGE /*direction*/) {}
void GamePlayManager::RequestToSwipe() {}
void GamePlayManager::StopTrainImediatly() {}
void GamePlayManager::TakeReverseDirection() {}
void GamePlayManager::ChangeToNormalDirection() {}
void GamePlayManager::freezeRigidBodies() {}
void GamePlayManager::UnFreezeRigidBodies() {}
void GamePlayManager::OnHornClick() {}
void GamePlayManager::OnResetHornBool(bool /*isEnable*/) {}
void GamePlayManager::OnLightClick() {}
void GamePlayManager::OnChangeCameraButtonClick() {}
void GamePlayManager::SetCameraBasedOnTag(int /*tag*/) {}
void GamePlayManager::OnStaticCameraEntry(e_CAMERA_MODE /*cameraMode*/, tl::GameObject* /*target*/) {}
void GamePlayManager::OnStaticCameraExit() {}
void GamePlayManager::OnTunnelEnterTrain(bool /*isOnTunnel*/) {}
void GamePlayManager::OnButtonClick(const std::string& /*name*/) {}
void GamePlayManager::CheckForInputs(glm::vec2 /*position*/, tl::TouchPhase /*phase*/) {}
void GamePlayManager::OnAccelSliderClick() {}
void GamePlayManager::ChangeInstructionState(e_INSTRUCTION_STATE /*mState*/) {}
void GamePlayManager::SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE /*insState*/) {}
void GamePlayManager::OnInstructionOkButtonClick(e_INSTRUCTION_STATE /*mNextState*/) {}
void GamePlayManager::ContinueLevelAfterTutorial() {}
void GamePlayManager::RequestToResetDirectionChangeValue() {}
