#pragma once

#include <vector>

#include "core/CharacterInfo.h"
#include "core/GameEnumerations.h"
#include "core/StationCharacter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

class LevelCameras;
class LevelScoring;
class LevelScreen;
class LevelTutorial;
namespace tl {
class Component;
}

// The run from station to station: the opening hands the train to the door buttons, the door
// routine sets the driver off, each stop in a stop zone lets passengers off and on, and after
// the last one the level completes.
class StationRun {
public:
    StationRun(tl::Component& host, LevelScreen& screen, LevelTutorial& tutorial, LevelScoring& scoring,
               LevelCameras& cameras)
        : host_(host), screen_(screen), tutorial_(tutorial), scoring_(scoring), cameras_(cameras) {}

    // The platform of the next station is on the train's left.
    bool mb_IsStationLeftSide = true;
    // Index of the next station in the level manager's station list.
    int _iCurrentStationIndex = 0;

    // The door buttons found when the level started, for a level without a catch-train
    // handler to list them.
    void FindDoorButtons();
    // Door button 0 ("DoorOpen") or 1 ("DoorClose"): the catch-train handler's, else the
    // ones found by name when the level started.
    tl::GameObject* DoorButton(int index) const;
    void PlayDoorButtonSound(int index) const;

    // The opening sweep has ended: the door buttons come up.
    void DoorAfterInitialCameraPos();
    // Automatic start: doors close and driving begins 1 s later.
    void doorclose();
    // The door routine: door button 0 hides, `time` seconds later door button 1 shows unless
    // the routine leads to gameplay, and then the state moves on.
    tl::Routine ieRequestToDoorButton(float time, bool isSetToGamePlay, eGAME_STATE currentState);
    void StartGamePlayAfterInitialCameraPos();

    // The train has come to rest inside a station's stop zone (career levels).
    void OnStationStopLevelBase();
    void OnStationLeaveTrain();
    void OnStationReached();
    void OnStationCatchTrain();
    tl::Routine ieRequestToDisableCharacter(std::vector<CharacterInfo> list);
    tl::Routine ieRequestToDisableStationCharacter(std::vector<StationCharacter> list);
    void RequestToHideStationObject(int stationTriggerVal);
    void GoAgain();
    void OnTargetComplete();
    // After a station's door routine: on to the next station, or the level is complete.
    void CheckForLevelComplete();

private:
    tl::Component& host_;
    LevelScreen& screen_;
    LevelTutorial& tutorial_;
    LevelScoring& scoring_;
    LevelCameras& cameras_;
    std::vector<tl::Ref<tl::GameObject>> doorButtonsFound_;
};
