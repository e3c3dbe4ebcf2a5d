#include "scenes/endless/EndlessSceneBuilder.h"

#include <memory>
#include <string>

#include "core/GlobalVariables.h"
#include "data/endless/EndlessFileReader.h"
#include "data/levels/LineGeometry.h"
#include "level/GameTimerHandler.h"
#include "level/LevelManager.h"
#include "models/LevelLook.h"
#include "models/LevelModels.h"
#include "models/WeatherParticles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailTrack.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/WaypointMover.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "world/AIWayPointMovement.h"
#include "world/OnTriggerFunctionalities.h"
#include "world/PatternController.h"
#include "world/PatternInspectorPaths.h"
#include "world/PatternManager.h"
#include "world/PatternScript.h"
#include "world/TrainSignalHandler.h"
#include "world/ValueHandler.h"

namespace tl {

namespace {

// The models are built piece by piece: a look that has its model is marked so that the next
// piece's pass leaves it alone.
constexpr const char* kBuiltLook = "built.";
// The land of a piece ends where the piece does.
constexpr float kPieceLandMargin = 100.0f;

void MarkLooksBuilt() {
    for (const auto& o : Engine::Get().objects()) {
        if (o->destroyed()) continue;
        if (LevelLook* look = o->GetComponent<LevelLook>(); look && look->kind.rfind(kBuiltLook, 0) != 0)
            look->kind = kBuiltLook + look->kind;
    }
}

GameObject* Zone(const std::string& name, GameObject* parent, const LineGeometry& line, float at) {
    GameObject* g = GameObject::Create(name, parent);
    const LinePose pose = line.At(at);
    g->transform().SetPosition(pose.position + glm::vec3(0.0f, LevelSceneBuilder::kZoneLift, 0.0f));
    g->transform().SetRotation(pose.Rotation());
    auto* box = g->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(glm::vec3(8.0f, LevelSceneBuilder::kZoneHeight, LevelSceneBuilder::kPointZoneDepth));
    box->SetCenter(glm::vec3(0.0f, LevelSceneBuilder::kZoneHeight / 2.0f - LevelSceneBuilder::kZoneLift, 0.0f));
    return g;
}

GameObject* Child(GameObject* parent, const std::string& name) {
    Transform* t = parent ? parent->transform().Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

GameObject* EndlessSceneBuilder::BuildPiece(const EndlessPiece& piece, int index) {
    GameObject* root = GameObject::Create("Pattern_" + std::to_string(index));
    auto* script = root->AddComponent<PatternScript>();

    LevelSceneBuilder b(piece.level);
    b.root_ = root;
    b.world_ = GameObject::Create("World", root);
    b.zones_ = GameObject::Create("Zones", root);
    b.theme_ = GameObject::Create("Theme_" + piece.level.scenery.theme, root);
    LevelSceneBuilder::Look(b.theme_, "theme." + piece.level.scenery.theme, glm::vec3(0.0f, 0.0f, b.line_.length()));
    b.path_ = GameObject::Create("Path_" + piece.level.scenery.track, root);
    // The steps file the piece's stations and junctions in a level manager of their own; the
    // piece keeps them, and the scene's own level manager stays the one the level finds.
    GameObject* records = GameObject::Create("PieceRecords", root);
    auto* manager = records->AddComponent<LevelManager>();
    b.levelManager_ = records;

    b.BuildWorld();
    // The stand-in start platform that let the piece be read as a level is no part of it.
    if (GameObject* standIn = Child(b.world_, "Station_0")) {
        standIn->SetActive(false);
        for (LevelLook* look : standIn->GetComponentsInChildren<LevelLook>(true)) look->kind = std::string(kBuiltLook) + "stand-in";
        Engine::Get().Destroy(standIn);
    }

    const float length = b.line_.length();
    GameObject* head = GameObject::Create("Head", root);
    head->transform().SetPosition(b.line_.At(length).position);
    head->transform().SetRotation(b.line_.At(length).Rotation());
    GameObject* tail = GameObject::Create("Tail", root);
    script->head = head;
    script->tail = tail;
    // Crossing into the piece, and placing the one after it.
    Zone("PieceEntry", root, b.line_, 4.0f)->AddComponent<ValueHandler>();
    GameObject* generate = Zone("NextPatternGenerate", root, b.line_, EndlessFile::kGenerateAt);
    generate->AddComponent<PatternController>();
    generate->GetComponent<BoxCollider>()->SetEnabled(false);
    script->nextPatternGenerate = generate;

    // The main line's tracks are Track_0, Track_1, ... in driving order.
    GameObject* line = Child(b.world_, "Line");
    for (int k = 0;; ++k) {
        GameObject* t = Child(line, "Track_" + std::to_string(k));
        if (!t) break;
        if (k == 0) script->firstTrack = t->GetComponent<RailTrack>();
        script->lastTrack = t->GetComponent<RailTrack>();
    }

    script->_scrTrackChange = manager->_scrTrackChange;
    if (!manager->_stationCharacterInfo.empty()) {
        const StationCharacterInfo& station = manager->_stationCharacterInfo.front();
        script->_stationInfo._StationTrigger = station._StationTrigger;
        script->_stationInfo._StationStopPoint = station._StationStopPoint;
        script->_stationInfo._StationRoadBlocker = station._StationRoadBlocker;
        script->_characterInfo = station._characterInStation;
    }
    for (const auto& t : b.aiTrains_)
        if (auto* movement = t.train->GetComponent<AIWayPointMovement>()) script->_AIWayPointMovement.emplace_back(movement);
    for (TrainSignalHandler* signal : root->GetComponentsInChildren<TrainSignalHandler>(true)) script->_AISignalHandler.emplace_back(signal);
    for (std::size_t i = 0; i < piece.level.crossings.size(); ++i) {
        GameObject* crossing = Child(b.world_, "Crossing_" + std::to_string(i));
        if (!crossing) continue;
        RoadCrossingInfo info;
        info.hornCollider = Child(crossing, "Horn_Crossing_" + std::to_string(i));
        if (GameObject* gate = Child(crossing, "HornGateClose_" + std::to_string(i)))
            info.onTrigger = gate->GetComponent<OnTriggerFunctionalities>();
        script->_RoadCrossingInfo.push_back(info);
    }
    for (WaypointMover* mover : root->GetComponentsInChildren<WaypointMover>(true)) {
        // A road's path is laid as points of the world; the piece moves, so the path becomes
        // points of the piece that move with it.
        if (mover->waypoints.empty() && !mover->points.empty()) {
            GameObject* holder = mover->gameObject()->transform().parent()->gameObject();
            for (std::size_t k = 0; k < mover->points.size(); ++k) {
                GameObject* p = GameObject::Create(mover->name() + "_Point" + std::to_string(k), holder);
                p->transform().SetPosition(mover->points[k]);
                mover->waypoints.emplace_back(p);
            }
            mover->points.clear();
        }
        script->_roadTraffic.emplace_back(mover);
    }
    for (Transform* zone : b.zones_->transform().children()) script->_zones.emplace_back(zone->gameObject());
    Engine::Get().Destroy(records);
    return root;
}

void EndlessSceneBuilder::Build(const EndlessFile& file) {
    GlobalVariables::isEndlessMode = true;
    const EndlessPiece& start = file.pieces[EndlessFile::kStartPiece];
    // The level's own parts, laid along the start piece (which stays where it is built).
    LevelFile shellLevel = start.level;
    shellLevel.name = "Endless";
    shellLevel.startAt = file.startAt;
    shellLevel.intro.clear();
    shellLevel.stations.resize(1);
    shellLevel.stations[0].waiting.clear();
    shellLevel.weather.clear();
    LevelSceneBuilder shell(shellLevel);
    shell.BuildLevelComponents();
    // The land comes with each piece.
    shell.theme_->GetComponent<LevelLook>()->kind = std::string(kBuiltLook) + "theme";
    shell.BuildIntroAndWeather();
    shell.BuildTrainStart();
    shell.BuildCamera();
    shell.BuildInterface();
    for (const auto& o : Engine::Get().objects())
        if (auto* clock = o->GetComponent<GameTimerHandler>()) clock->mf_LevelCompleteTimer = static_cast<float>(file.seconds);

    auto* patterns = GameObject::Create("PatternManager")->AddComponent<PatternManager>();
    patterns->PatternsGeneration = file.order == "Queue" ? ePATTERN_GENERATION::Queue : ePATTERN_GENERATION::Random;
    patterns->particles = {GameObject::Find("Snow"), GameObject::Find("Rain_Drop")};
    Light* lastSun = nullptr;
    for (std::size_t k = 0; k < file.pieces.size(); ++k) {
        const EndlessPiece& piece = file.pieces[k];
        GameObject* root = BuildPiece(piece, static_cast<int>(k));
        patterns->Patterns.emplace_back(root->GetComponent<PatternScript>());
        patterns->weatherOfPattern.push_back(piece.effect == "snow" ? 0 : piece.effect == "rain" ? 1 : -1);
        RenderSettings::Current() = RenderSettings{};
        // Land along the piece alone: its neighbours bring their own up to its ends.
        LevelModels::Build(piece.level, LineGeometry(piece.level.line), kPieceLandMargin);
        for (WeatherParticles* weather : root->GetComponentsInChildren<WeatherParticles>(true))
            root->GetComponent<PatternScript>()->_themeWeather.emplace_back(weather->gameObject());
        MarkLooksBuilt();
        // The piece's sun is the one its theme set; without models (headless) a plain one.
        Light* sun = RenderSettings::Current().sun.get();
        if (!sun || sun == lastSun) {
            GameObject* g = GameObject::Create("Directional Light");
            sun = g->AddComponent<Light>(Light::Type::Directional);
            RenderSettings::Current().sun = sun;
        }
        lastSun = sun;
        patterns->lights.emplace_back(sun->gameObject());
        patterns->skyboxes.push_back(RenderSettings::Current());
        // Pieces move: nothing of theirs may be merged or kept as standing still.
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) r->isStatic = false;
    }
    patterns->ApplyLook(EndlessFile::kStartPiece);
}

void RegisterEndlessScene(const std::filesystem::path& folder) {
    RegisterPatternInspectorPaths();
    const std::filesystem::path path = folder / "Endless.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::Warning("No endless line: " + path.string() + " does not exist");
        return;
    }
    EndlessFileReader::Result result = EndlessFileReader::Load(path);
    if (!result.ok()) {
        for (const FileProblem& p : result.problems) Log::Error(p.Format(path.string()));
        Log::Error(path.string() + ": endless line refused");
        return;
    }
    auto file = std::make_shared<const EndlessFile>(std::move(*result.file));
    SceneManager::Register(EndlessSceneBuilder::kSceneName, [file] { EndlessSceneBuilder::Build(*file); });
}

}  // namespace tl
