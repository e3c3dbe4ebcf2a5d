/*
 * Answers a station stop and a piece crossing on the endless line by calling the level's other
 * parts in a set order. A stop saves the view, changes camera and state, holds the train, opens
 * its doors and starts the station work before it looks at the clock. The completion check follows
 * after the stop time.
 */
#include "level/EndlessRun.h"

#include "core/GlobalVariables.h"
#include "level/DrivingControls.h"
#include "level/GameTimerHandler.h"
#include "level/LevelCameras.h"
#include "level/LevelFailure.h"
#include "level/LevelScoring.h"
#include "level/LevelScreen.h"
#include "level/StationRun.h"
#include "localization/LanguageHandler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/ui/Color.h"
#include "train/TrainMovementScript.h"
#include "world/PatternManager.h"

void EndlessRun::OnStationStopEndless() {
    tl::Log::Info("GamePlayManager.OnStationStopEndless");
    // Saved before SetCameraBasedOnTag changes the view, or the driver's earlier choice would be
    // lost.
    cameras_.cameraOldTag = cameras_.iCameraCurrentView;
    screen_.SetWarningText(LanguageHandler::GetCurrentLanguageText("Station Reached"), tl::Color::green(), 0);
    cameras_.SetCameraBasedOnTag(4);
    GlobalVariables::mGameState = eGAME_STATE::Station;
    if (TrainMovementScript* train = TrainMovementScript::Instance()) {
        train->RequestToRigiDrag(100.0f);
        train->OpenDoor();
    }
    stations_.OnStationReached();
    GameTimerHandler* timer = GameTimerHandler::Instance();
    if (timer && timer->isTimmerUpdate) {
        tl::Log::Info("Reached in Time");
        failure_.InGameCoins += kStationCoins;
        screen_.SetWarningText(LanguageHandler::GetCurrentLanguageText("+500 Coins"), tl::Color::white(), 0);
        LevelScoring::AddToCoinBalance(kStationCoins);
        // Lowering the flag also means that another stop pays nothing until the clock is set
        // running again.
        timer->isTimmerUpdate = false;
    }
    host_.Invoke("CheckForLevelComplete", kStopSeconds, [this] { stations_.CheckForLevelComplete(); });
}

void EndlessRun::RequestToResetDirectionChangeValue() {
    // RequestToSwipe counts junctions within the piece under the train, so the old index would
    // point past or into the wrong junction.
    controls_.RequestToResetDirectionChangeValue();
    if (PatternManager* patterns = PatternManager::Instance()) patterns->OnTrainEnteredNextPiece();
}
