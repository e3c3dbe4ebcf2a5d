#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/levels/LevelFile.h"
#include "data/levels/LineGeometry.h"
#include "core/GameEnumerations.h"

namespace tl {

class Collider;
class GameObject;
class RailTrack;
}  // namespace tl

class GamePlayManager;
class TrainSignalHandler;
class LevelEnabler;
class TrainManager;

namespace tl {

// Turns a level file into the objects of its level scene: the line with its tracks and
// junctions, the stations, every trigger zone, signals, crossings, traffic and scenery, the
// train's start point, the level's components and the whole interface (head-up display,
// driving controls, door buttons, tutorial panel and every pop-up). Run inside a scene
// builder: the objects wake once the scene is complete.
class LevelSceneBuilder {
public:
    static void Build(const LevelFile& level);

    // The objects that the level's components look up by name, for a level with `introViews`
    // opening viewpoints ("Pos1" ... ).
    static std::vector<std::string> NamedObjects(int introViews);
    // Every button of the level scene, by name.
    static const std::vector<std::string>& ButtonNames();
    // The crash effect's template ("CrashBurst"), which the player's train copies where it
    // hits an obstacle; every level scene registers it.
    static void RegisterCrashEffect();

    // How zones are laid: the zone object sits this high above the rail, with its box
    // reaching from the rail to kZoneHeight above it.
    static constexpr float kZoneLift = 1.0f;
    static constexpr float kZoneHeight = 6.0f;
    static constexpr float kPointZoneDepth = 4.0f;
    // How far a platform's edge and its waiting passengers stand from the line.
    static constexpr float kPlatformOffset = 3.9f;
    static constexpr float kPassengerOffset = 4.0f;

private:
    // The endless line builds each of its pieces with the same steps, under a root of its own.
    friend class EndlessSceneBuilder;
    // The race adds its tracks, signals and finish with the same helpers.
    friend class RaceSceneBuilder;
    explicit LevelSceneBuilder(const LevelFile& level);

    // World.
    void BuildLevelComponents();
    // The line and everything along it, in order: the steps below up to the scenery.
    void BuildWorld();
    void BuildLine();
    void BuildStations();
    // JunctionPlacement.cpp: each junction with its routes, blades and arrow sign.
    void LayJunctions(GameObject* lineRoot, const std::function<std::vector<RailTrack*>(float)>& segmentFrom,
                      const std::function<RailTrack*(float)>& segmentEndingAt);
    void BuildJunctionZones();
    void BuildZones();
    // Computer-driven trains, shuttles, crossings with their gates and road users, and the
    // crash effect's template (LevelSceneTraffic.cpp).
    void BuildTraffic();
    void BuildCrossings();
    void BuildAiTrains();
    void BuildSignals();
    void BuildScenery();
    void BuildIntroAndWeather();
    void BuildTrainStart();
    void BuildCamera();

    // Interface.
    void BuildInterface();
    void BuildHud();
    void BuildDrivingControls();
    void BuildDoorButtons();
    void BuildTutorialPanel();
    void BuildPopUps();

    // Helpers.
    GameObject* Root(const std::string& name);
    GameObject* Place(const std::string& name, GameObject* parent, const LinePoint& point);
    GameObject* PointZone(const std::string& name, GameObject* parent, float at, eTRIGGER_STATE kind);
    GameObject* StretchZone(const std::string& name, GameObject* parent, float from, float to, eTRIGGER_STATE kind);
    // A track of one piece, laid from `pose`.
    static RailTrack* LayTrack(const std::string& name, GameObject* parent, const LinePose& pose, const LinePiece& piece);
    static GameObject* Look(GameObject* object, const std::string& kind, glm::vec3 size = glm::vec3(0.0f), int variant = 0);
    static GameObject* Figure(const std::string& name, GameObject* parent, const glm::vec3& position, int figure,
                              const std::string& pose = "idle");
    glm::vec3 SideOffset(LineSide side, float distance) const;
    // A light signal's two lights (red above green) under `signal`, named and drawn as asked.
    static std::pair<GameObject*, GameObject*> SignalLights(GameObject* signal, const std::string& red,
                                                            const std::string& green, const std::string& look);
    // The light signal's lamps and its handler, with its glows, alert zone and breach zone.
    static TrainSignalHandler* LightSignal(GameObject* signal, e_TRAIN_SIGNAL aspect, std::pair<GameObject*, GameObject*> glows,
                                           Collider* alert, GameObject* breach);

    const LevelFile& level_;
    LineGeometry line_;
    // What Root makes goes under this (the scene itself when null).
    GameObject* root_ = nullptr;
    GameObject* world_ = nullptr;
    GameObject* zones_ = nullptr;
    GameObject* theme_ = nullptr;
    GameObject* path_ = nullptr;
    GameObject* levelManager_ = nullptr;
    GameObject* finishPoint_ = nullptr;
    GameObject* firstView_ = nullptr;
    GamePlayManager* gamePlay_ = nullptr;
    TrainManager* trainManager_ = nullptr;
    LevelEnabler* enabler_ = nullptr;
    struct AiTrainBuilt {
        std::string id;
        GameObject* train = nullptr;
    };
    std::vector<AiTrainBuilt> aiTrains_;
};

}  // namespace tl
