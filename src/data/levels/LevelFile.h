#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/EnumNames.h"

namespace tl {

// A level file as read from disk: the line and everything placed along it, in plain values.
// Distances are metres along the line from its start; "lateral" offsets are metres to the
// right of the line (negative: to the left), "height" metres above it. docs/level-format.md
// describes every field.

// The names a file uses for the game's own choices. They are the format's, not the game's: the
// scene builder maps each to what the game uses, so the format stays put when the game changes.

// The swipe that throws a junction.
enum class SwipeDirection { None, Left, Right };
// What a signal shows.
enum class SignalAspect { Red, Green, Yellow };
// The views a fixed-camera stretch can hand the camera to.
enum class CameraView { OnPlaceView, BridgeView_1, DriverView };
// The hint a tutorial zone stops the game for.
enum class TutorialHint {
    SpeedTrigger,
    ChangeDirectionLeft_Trigger,
    ChangeDirectionRight_Trigger,
    HornTrigger,
    StationStopTrigger,
    AITrainSignalTrigger,
    NoTrigger,
};

// The level record: what the level controller knows of the level besides its line.
struct LevelRecord {
    int number = 1;      // the scene is "Level" + this
    int seconds = 0;     // the time allowance
    int stops = 0;       // station stops, the last one included
    int minRewards = 0;  // experience points for three stars
    int maxRewards = 0;  // coins for three stars
};

// One piece of track: a straight of `length` metres, or a curve of `radius` turning by `turn`
// degrees (positive to the right).
struct LinePiece {
    enum class Kind { Straight, Curve };
    Kind kind = Kind::Straight;
    float length = 0.0f;
    float radius = 0.0f;
    float turn = 0.0f;

    // The length along the rail (a curve's arc).
    float Length() const;
};

// The side of the line something stands on, seen in the driving direction.
enum class LineSide { Left, Right };

// A place beside (or on) the line.
struct LinePoint {
    float at = 0.0f;
    float lateral = 0.0f;
    float height = 0.0f;
};

// A zone that covers a stretch of the line.
struct LineStretch {
    float from = 0.0f;
    float to = 0.0f;
};

struct LevelJunction {
    std::string id;
    float at = 0.0f;
    // The swipe that throws the junction, and the one shown instead when given.
    SwipeDirection direction = SwipeDirection::None;
    std::optional<SwipeDirection> fakeDirection;
    // Where the switch is offered and where the offer is withdrawn.
    float offerAt = 0.0f;
    float withdrawAt = 0.0f;
    // The diverging route, laid from the junction point.
    std::vector<LinePiece> route;
    // Where the diverging route runs back into the line; none for a siding that ends.
    std::optional<float> rejoinAt;
};

struct LevelPassenger {
    float at = 0.0f;
    std::optional<float> lateral;  // default: on the platform, at its edge
    int figure = 0;
    std::string pose = "idle";  // one of LevelKinds::Poses
    // At the first station only: the side of the train the passenger boards from
    // (default: the platform's side).
    std::optional<LineSide> side;
};

struct LevelStation {
    std::string name;
    float at = 0.0f;
    float platformLength = 150.0f;
    LineSide side = LineSide::Left;
    // Every station but the first (where the train starts):
    std::optional<LineStretch> stopZone;
    std::optional<float> stopMarker;   // default: 5 m before the stop zone's end
    std::optional<float> roadBlocker;  // default: 2 m past the stop zone's end
    std::optional<float> sideZoneAt;   // default: the platform's start
    std::optional<LinePoint> camera;   // default: beside the stop marker
    std::vector<LevelPassenger> waiting;
};

// A passenger who gets off at every stop and walks to the end point.
struct LevelLeavingPassenger {
    LineSide side = LineSide::Left;
    LinePoint end;
    int figure = 0;
};

struct LevelSpeedLimit {
    float at = 0.0f;
    int limit = 0;
};

struct LevelVehicle {
    std::string kind;  // one of LevelKinds::Vehicles
    LineSide from = LineSide::Left;
    float distance = 60.0f;  // how far from the line it sets off (and ends beyond it)
    float speed = 10.0f;
};

struct LevelPedestrian {
    LineSide from = LineSide::Left;
    float distance = 15.0f;
    float speed = 1.4f;
    int figure = 0;
};

struct LevelCrossing {
    float at = 0.0f;
    float angle = 90.0f;  // the road's angle to the line
    std::optional<float> gateCloseAt;
    std::optional<LineStretch> hornZone;
    std::optional<float> vehiclesStartAt;
    std::vector<LevelVehicle> vehicles;
    std::optional<float> pedestriansStartAt;
    std::vector<LevelPedestrian> pedestrians;
};

struct LevelSignalRelease {
    std::string train;
    LinePoint point;
};

struct LevelSignal {
    enum class Kind { Light, Semaphore };
    std::string id;
    Kind kind = Kind::Light;
    float at = 0.0f;
    LineSide side = LineSide::Right;
    SignalAspect aspect = SignalAspect::Green;
    float alertAt = 0.0f;           // light signals
    std::optional<float> breachAt;  // default: at the signal
    std::optional<LevelSignalRelease> release;  // light signals
    float raceClearAfter = 10.0f;               // light signals in the race
    float clearAfter = 100.0f;                  // semaphores
};

// A signal of the race: it stands beside both tracks, one light for each train. A train that
// enters its alert zone turns its own light red for `clearAfter` seconds; passing the breach
// point while that light is red loses the race for whoever did it.
struct LevelRaceSignal {
    std::string id;
    float at = 0.0f;
    float alertAt = 0.0f;
    std::optional<float> breachAt;  // default: at the signal
    float clearAfter = 10.0f;
};

// What makes a level file a race: the opponent's track laid beside the line, the finish
// across both tracks and the race's own signals.
struct LevelRace {
    // Metres to the right of the line (negative: left) of the opponent's track.
    float opponentLateral = -6.0f;
    // Where the finish stands across both tracks.
    float finishAt = 0.0f;
    std::vector<LevelRaceSignal> signals;
};

struct LevelAiTrain {
    std::string id;
    std::string look = "freight";  // one of LevelKinds::TrainLooks
    int cars = 3;
    float speed = 12.0f;
    float radius = 1.0f;
    bool orientToPath = true;
    std::vector<LinePoint> waypoints;
    std::optional<float> startAt;  // the start zone; none: it stands (or runs) from the start
    bool running = false;
    // A scenery train that shuttles along its waypoints and back again for as long as the
    // level lasts, from the start.
    bool shuttle = false;
};

struct LevelCameraZone {
    LineStretch stretch;
    CameraView mode = CameraView::OnPlaceView;
    std::optional<LinePoint> point;
};

struct LevelWeather {
    enum class Kind { Snow, Rain };
    Kind kind = Kind::Snow;
    float from = 0.0f;
    std::optional<float> to;
};

struct LevelTutorialZone {
    float at = 0.0f;
    TutorialHint kind = TutorialHint::NoTrigger;
};

struct LevelSceneryItem {
    std::string kind;  // one of LevelKinds::Scenery
    LinePoint place;
    float yaw = 0.0f;
    float scale = 1.0f;
};

struct LevelSceneryRow {
    std::string kind;
    float from = 0.0f;
    float to = 0.0f;
    LineSide side = LineSide::Left;
    float lateral = 20.0f;  // distance from the line
    float spacing = 40.0f;
};

struct LevelScenery {
    std::string theme = "plains";  // the name of a theme the game has loaded
    std::string track = "ballast";  // one of LevelKinds::TrackStyles
    // The theme picture level selection shows for the level (0 to kPictureCount - 1); without
    // it, the picture the game gives the level's number.
    std::optional<int> picture;
    static constexpr int kPictureCount = 10;
    std::vector<LevelSceneryItem> items;
    std::vector<LevelSceneryRow> rows;
};

struct LevelFile {
    int format = 1;
    std::string name;
    // How the level starts: the player opens and closes the doors, or the passengers board
    // and the train sets off by itself.
    enum class Boarding { Buttons, Automatic };
    Boarding boarding = Boarding::Buttons;
    LevelRecord level;
    std::vector<LinePiece> line;
    float startAt = 0.0f;
    std::vector<LinePoint> intro;
    std::vector<LevelStation> stations;
    std::vector<LevelLeavingPassenger> leaving;
    std::vector<LevelJunction> junctions;
    std::vector<LevelSpeedLimit> speedLimits;
    std::vector<LineStretch> hornZones;
    std::vector<LevelCrossing> crossings;
    std::vector<LevelSignal> signals;
    std::vector<LevelAiTrain> aiTrains;
    std::vector<LevelCameraZone> cameras;
    std::vector<LineStretch> tunnels;
    std::vector<LevelWeather> weather;
    std::vector<LevelTutorialZone> tutorial;
    LevelScenery scenery;
    // Only in the race's file.
    std::optional<LevelRace> race;

    // The race's scene name.
    static constexpr const char* kRaceScene = "Multiplayer_Scenes";
    // The scene this file builds: "Level" followed by the level number, or the race's scene.
    std::string SceneName() const;
    // The length of the line.
    float LineLength() const;
    // The stations the train stops at (all but the first).
    int StopCount() const { return stations.empty() ? 0 : static_cast<int>(stations.size()) - 1; }
};

}  // namespace tl

TL_ENUM_NAMES(tl::SwipeDirection, {tl::SwipeDirection::None, "None"}, {tl::SwipeDirection::Left, "Left"},
              {tl::SwipeDirection::Right, "Right"})
TL_ENUM_NAMES(tl::SignalAspect, {tl::SignalAspect::Red, "Red"}, {tl::SignalAspect::Green, "Green"},
              {tl::SignalAspect::Yellow, "Yellow"})
TL_ENUM_NAMES(tl::CameraView, {tl::CameraView::OnPlaceView, "OnPlaceView"}, {tl::CameraView::BridgeView_1, "BridgeView_1"},
              {tl::CameraView::DriverView, "DriverView"})
TL_ENUM_NAMES(tl::TutorialHint, {tl::TutorialHint::SpeedTrigger, "SpeedTrigger"},
              {tl::TutorialHint::ChangeDirectionLeft_Trigger, "ChangeDirectionLeft_Trigger"},
              {tl::TutorialHint::ChangeDirectionRight_Trigger, "ChangeDirectionRight_Trigger"},
              {tl::TutorialHint::HornTrigger, "HornTrigger"}, {tl::TutorialHint::StationStopTrigger, "StationStopTrigger"},
              {tl::TutorialHint::AITrainSignalTrigger, "AITrainSignalTrigger"}, {tl::TutorialHint::NoTrigger, "NoTrigger"})
