#pragma once

namespace tl {
class Component;
}
class LevelCameras;
class DrivingControls;
class LevelFailure;
class LevelScreen;
class StationRun;

// What the endless line changes in a level: a station stop is never the last one, pays 500
// coins when the train is on time and lasts 6 s; crossing into the next piece starts its
// junctions from the first and brings its sky and light.
class EndlessRun {
public:
    EndlessRun(tl::Component& host, LevelScreen& screen, LevelCameras& cameras, DrivingControls& controls,
               LevelFailure& failure, StationRun& stations)
        : host_(host), screen_(screen), cameras_(cameras), controls_(controls), failure_(failure), stations_(stations) {}

    static constexpr int kStationCoins = 500;
    static constexpr float kStopSeconds = 6.0f;

    // The train has come to rest at the station of the piece it is on.
    void OnStationStopEndless();
    // The train has crossed into the piece placed ahead of it.
    void RequestToResetDirectionChangeValue();

private:
    tl::Component& host_;
    LevelScreen& screen_;
    LevelCameras& cameras_;
    DrivingControls& controls_;
    LevelFailure& failure_;
    StationRun& stations_;
};
