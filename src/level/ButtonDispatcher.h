#pragma once

#include <string>

class DrivingControls;
class LevelCameras;
class LevelExits;
class LevelPause;
class LevelScreen;
class LevelTutorial;
class StationRun;
namespace tl {
class Component;
}

// The level's buttons: a button passes its own name, and the dispatcher answers it by the
// level's state, then by the name. Names a state does not list do nothing.
class ButtonDispatcher {
public:
    ButtonDispatcher(tl::Component& host, LevelScreen& screen, LevelPause& pause, LevelTutorial& tutorial,
                     LevelCameras& cameras, DrivingControls& controls, StationRun& stations, LevelExits& exits)
        : host_(host), screen_(screen), pause_(pause), tutorial_(tutorial), cameras_(cameras), controls_(controls),
          stations_(stations), exits_(exits) {}

    // The name the share pop-up receives when the device's back key closes it.
    static inline const std::string kBackKeyName = "Back";

    void OnButtonClick(const std::string& name);

private:
    // The rows for each state.
    void OnStationButton(const std::string& name);
    void OnGamePlayButton(const std::string& name);
    void OnLevelCompleteButton(const std::string& name);
    void OnLevelFailedButton(const std::string& name);
    void OnPauseButton(const std::string& name);
    void OnInstructionButton(const std::string& name);
    void OnShareButton(const std::string& name);
    void OnRateButton(const std::string& name);

    tl::Component& host_;
    LevelScreen& screen_;
    LevelPause& pause_;
    LevelTutorial& tutorial_;
    LevelCameras& cameras_;
    DrivingControls& controls_;
    StationRun& stations_;
    LevelExits& exits_;
};
