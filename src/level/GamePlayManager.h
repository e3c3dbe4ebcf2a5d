#pragma once

#include <string>

#include "level/ButtonDispatcher.h"
#include "level/DrivingControls.h"
#include "level/EndlessRun.h"
#include "level/LevelCameras.h"
#include "level/LevelExits.h"
#include "level/LevelFailure.h"
#include "level/LevelPause.h"
#include "level/LevelScoring.h"
#include "level/LevelScreen.h"
#include "level/LevelTutorial.h"
#include "level/SoundController.h"
#include "level/StationRun.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The level controller: one per level scene, on the object "GamePlayManager". It owns the
// in-level state (GlobalVariables::mGameState) and is made of parts with one concern each,
// lowest first (a part uses only those above it in this list):
//
//   screen    the head-up display, canvases, pop-ups, messages and weather effects
//   pause     the pause pop-up and the hold before time stops
//   tutorial  the tutorial step and the zone hints
//   scoring   experience points, stars, and the completed level with its rewards
//   cameras   the camera button's cycle, station, crash, fixed and tunnel views
//   controls  throttle, track switches, the immediate stop and reverse run, horn, lights
//   failure   crashes, the continue, the failed level
//   stations  the opening, the door routine, station stops and passengers
//   endless   the endless line's station stops and the crossing into its next piece
//   exits     retry, home, next, and the exit, share and rate pop-ups
//   buttons   the dispatcher that answers every level button by state and name
//
// The controller itself finds the level's objects when the level starts, runs the parts'
// frame work in a fixed order, and answers what the trains, the zones, the cameras and the
// services report through LevelEvents. Nothing below the level calls it.
class GamePlayManager : public tl::Component, public tl::LazySingleton<GamePlayManager> {
public:
    // The names the game uses for values that live in the parts; they keep their values from
    // one level to the next.
    static inline bool& goingSlow = SoundController::goingSlow;
    static inline bool& goingSpeed = SoundController::goingSpeed;
    static inline bool& crowdSnd = SoundController::crowdSnd;
    static inline bool& InPlayArea = LevelScreen::InPlayArea;
    static inline int& coinsColledted = LevelScoring::coinsColledted;
    static inline int& GAinedXp = LevelScoring::GAinedXp;
    static inline const std::string& kBackKeyName = ButtonDispatcher::kBackKeyName;

    LevelScreen screen{*this};
    LevelPause pause{*this, screen};
    LevelTutorial tutorial{*this, pause};
    LevelScoring scoring{*this, screen};
    LevelCameras cameras;
    DrivingControls controls{*this, screen, tutorial, scoring};
    LevelFailure failure{*this, screen, pause, scoring, controls, cameras};
    StationRun stations{*this, screen, tutorial, scoring, cameras};
    EndlessRun endless{*this, screen, cameras, controls, failure, stations};
    LevelExits exits{*this, screen, pause, failure};
    ButtonDispatcher buttons{*this, screen, pause, tutorial, cameras, controls, stations, exits};

    void Awake() override;
    void Start() override;
    void Update() override;

    // Finds the level's interface and records and puts the screen in its starting state.
    void SetDataOnStart();
    // Every level button goes through here.
    void OnButtonClick(const std::string& name) { buttons.OnButtonClick(name); }

    static void AddToCoinBalance(int coins) { LevelScoring::AddToCoinBalance(coins); }
};
