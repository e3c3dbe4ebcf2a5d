// The traffic of a level scene: computer-driven trains on their own tracks, road crossings
// with their gates, lamps and bell, the road vehicles and people on foot that use them, and
// the crash effect's template.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "data/levels/LevelValidator.h"
#include "models/CrashBurst.h"
#include "models/LevelLook.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/tween/WaypointMover.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "world/AIWayPointMovement.h"
#include "world/AutoDestruct.h"
#include "world/CarAIEnableOnTrigger.h"
#include "world/CharAIEnableOnTrigger.h"
#include "world/CrossingClearZone.h"
#include "world/GateWaitingVehicle.h"
#include "world/OnTriggerFunctionalities.h"
#include "world/TrainAIEnableOnTrigger.h"
#include "world/TrainMoveForthAndBack.h"

namespace tl {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The crash effect's template, which every handler of the player's train makes a copy of.
constexpr const char* kCrashTemplate = "CrashBurst";
// The gates' barriers stand this far from the track's centre; a waiting vehicle's front stops
// a little before that.
constexpr float kBarrierLateral = 5.0f;
constexpr float kStopShort = 2.0f;

float SideSign(LineSide side) { return side == LineSide::Left ? -1.0f : 1.0f; }

glm::quat Heading(const glm::vec3& direction) {
    return glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0));
}

// Something moved by code, with its solid box on a child tagged "Obstacle": it reports
// triggers (a signal's release zone) and stops the player's train at contact, but nothing
// pushes it. A crash finds the mover on the box's parent.
void MakeMovingObstacle(GameObject* g, const glm::vec3& size) {
    g->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* body = GameObject::Create("Body", g);
    body->tag = "Obstacle";
    auto* box = body->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(glm::vec3(0.0f, size.y / 2.0f, 0.0f));
}

}  // namespace

void LevelSceneBuilder::RegisterCrashEffect() {
    Templates::Register(kCrashTemplate, [](GameObject* parent) {
        GameObject* burst = CrashBurst::Build(parent);
        // The continue after a crash clears whatever is tagged so; otherwise it goes by itself.
        burst->tag = "Explosions";
        burst->AddComponent<AutoDestruct>()->aliveTime = CrashBurst::kLifetime;
        return burst;
    });
}

void LevelSceneBuilder::BuildTraffic() {
    RegisterCrashEffect();
    BuildAiTrains();
    BuildCrossings();
}

void LevelSceneBuilder::BuildAiTrains() {
    for (const LevelAiTrain& t : level_.aiTrains) {
        GameObject* path = Root("AITrainPath_" + t.id);
        std::vector<glm::vec3> points;
        std::vector<Ref<GameObject>> waypoints;
        for (std::size_t k = 0; k < t.waypoints.size(); ++k) {
            GameObject* w = Place("Waypoint_" + std::to_string(k), path, t.waypoints[k]);
            points.push_back(w->transform().position());
            waypoints.emplace_back(w);
        }
        // Each waypoint faces the next one, so a train put back on its first waypoint faces
        // the way it will run.
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
            waypoints[k]->transform().SetRotation(Heading(points[k + 1] - points[k]));
        if (points.size() > 1) waypoints.back()->transform().SetRotation(Heading(points.back() - points[points.size() - 2]));
        // Rails under its path, for the look.
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            GameObject* rails = GameObject::Create("AITrack_" + t.id + "_" + std::to_string(k), path_);
            rails->transform().SetPosition(points[k]);
            rails->transform().SetRotation(Heading(points[k + 1] - points[k]));
            Look(rails, "track." + level_.scenery.track, glm::vec3(0.0f, 0.0f, glm::length(points[k + 1] - points[k])));
        }
        const float length = 16.0f * static_cast<float>(t.cars + 1);
        GameObject* train = Root("AITrain_" + t.id);
        train->transform().SetPosition(points.front());
        if (points.size() > 1) train->transform().SetRotation(Heading(points[1] - points[0]));
        MakeMovingObstacle(train, glm::vec3(3.0f, 4.2f, length));
        Look(train, "train." + t.look, glm::vec3(3.0f, 4.2f, length), t.cars);
        if (t.shuttle) {
            // Scenery: there and back along its track for as long as the level lasts.
            auto* shuttle = train->AddComponent<TrainMoveForthAndBack>();
            shuttle->waypoint = waypoints;
            shuttle->speed = t.speed;
            shuttle->currentWaypoint = 1;
            aiTrains_.push_back({t.id, train});
            continue;
        }
        auto* movement = train->AddComponent<AIWayPointMovement>();
        movement->mb_IsStart = t.running;
        movement->mb_IsOrientToPath = t.orientToPath;
        movement->mf_Speed = t.speed;
        movement->_fWayPointRadius = t.radius;
        movement->_WayPoints = waypoints;
        aiTrains_.push_back({t.id, train});
        if (t.startAt) {
            GameObject* zone = PointZone("AITrainStart_" + t.id, zones_, *t.startAt, eTRIGGER_STATE::AITrainStart);
            zone->AddComponent<TrainAIEnableOnTrigger>()->_TrainAIScript = movement;
        }
    }
}

void LevelSceneBuilder::BuildCrossings() {
    for (std::size_t i = 0; i < level_.crossings.size(); ++i) {
        const LevelCrossing& c = level_.crossings[i];
        const std::string n = std::to_string(i);
        GameObject* root = Place("Crossing_" + n, world_, LinePoint{c.at, 0.0f, 0.0f});
        const LinePose pose = line_.At(c.at);
        const float a = c.angle * kPi / 180.0f;
        const glm::vec3 road = glm::normalize(pose.Forward() * std::cos(a) + pose.Right() * std::sin(a));
        float reach = 30.0f;
        for (const LevelVehicle& v : c.vehicles) reach = std::max(reach, v.distance + 20.0f);
        for (const LevelPedestrian& p : c.pedestrians) reach = std::max(reach, p.distance + 10.0f);
        GameObject* roadLook = GameObject::Create("Road", theme_);
        roadLook->transform().SetPosition(pose.position - road * reach);
        roadLook->transform().SetRotation(Heading(road));
        Look(roadLook, "road", glm::vec3(7.0f, 0.0f, 2.0f * reach));

        OnTriggerFunctionalities* gate = nullptr;
        if (c.gateCloseAt) {
            GameObject* zone = PointZone("HornGateClose_" + n, root, *c.gateCloseAt, eTRIGGER_STATE::HornGateClose);
            gate = zone->AddComponent<OnTriggerFunctionalities>();
            // Two arms beside the road, raised (x angle 310) until the train closes them, each
            // on a post with two lamps that blink in turn.
            for (int k = 0; k < 2; ++k) {
                const float x = k == 0 ? -kBarrierLateral : kBarrierLateral;
                const float z = k == 0 ? -4.5f : 4.5f;
                GameObject* arm = GameObject::Create("GateArm" + std::to_string(k + 1), root);
                arm->transform().SetLocalPosition(glm::vec3(x, 1.0f, z));
                arm->transform().SetLocalEulerAngles(glm::vec3(OnTriggerFunctionalities::kRaisedAngle, k == 0 ? 0.0f : 180.0f, 0.0f));
                Look(arm, "gate.arm", glm::vec3(0.2f, 0.2f, 6.0f));
                gate->_ArrayOfGameObjects[static_cast<std::size_t>(k)] = arm;
                const float postZ = z - (z < 0.0f ? 0.6f : -0.6f);
                for (int side = 0; side < 2; ++side) {
                    GameObject* lamp = GameObject::Create("GateLamp" + std::to_string(k + 1) + (side == 0 ? "L" : "R"), root);
                    lamp->transform().SetLocalPosition(glm::vec3(x + (side == 0 ? -0.3f : 0.3f), 1.9f, postZ));
                    Look(lamp, "gate.lamp");
                    gate->lamps.emplace_back(lamp);
                }
            }
            auto* bell = zone->AddComponent<AudioSource>();
            bell->clip = AudioClips::Get("CrossingBell");
            bell->loop = true;
            gate->bell = bell;
            // The road over the line: the arms rise once the whole train has crossed it.
            GameObject* clear = Place("CrossingClear_" + n, root, LinePoint{c.at, 0.0f, kZoneLift});
            auto* box = clear->AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize(glm::vec3(LevelValidator::kZoneWidth, kZoneHeight, 9.0f / std::max(std::sin(a), 0.5f)));
            box->SetCenter(glm::vec3(0.0f, kZoneHeight / 2.0f - kZoneLift, 0.0f));
            clear->AddComponent<CrossingClearZone>()->_gate = gate;
        }
        if (c.hornZone) StretchZone("Horn_Crossing_" + n, root, c.hornZone->from, c.hornZone->to, eTRIGGER_STATE::Horn);

        auto across = [&](LineSide from, float distance, float lane) {
            const glm::vec3 lanePoint = pose.position + glm::cross(glm::vec3(0, 1, 0), road) * lane;
            const glm::vec3 start = lanePoint - road * (SideSign(from) * -distance);
            const glm::vec3 end = lanePoint - road * (SideSign(from) * distance);
            return std::pair{start, end};
        };
        std::vector<Ref<WaypointMover>> vehicles;
        for (std::size_t k = 0; k < c.vehicles.size(); ++k) {
            const LevelVehicle& v = c.vehicles[k];
            // Vehicles keep to the right of the road, so two coming from opposite sides pass.
            const float lane = v.from == LineSide::Left ? -1.8f : 1.8f;
            const auto [start, end] = across(v.from, v.distance, lane);
            GameObject* vehicle = GameObject::Create("Vehicle_" + n + "_" + std::to_string(k), root);
            vehicle->transform().SetPosition(start);
            vehicle->transform().SetRotation(Heading(end - start));
            const glm::vec3 size = v.kind == "bus" || v.kind == "truck" ? glm::vec3(2.6f, 3.4f, 10.0f)
                                                                        : glm::vec3(1.9f, 1.6f, 4.5f);
            MakeMovingObstacle(vehicle, size);
            auto* mover = vehicle->AddComponent<WaypointMover>();
            mover->points = {start, end};
            mover->speed = v.speed;
            if (gate) {
                auto* heed = vehicle->AddComponent<GateWaitingVehicle>();
                heed->_gate = gate;
                heed->_mover = mover;
                // Its front short of the barrier on its side of the line.
                const float toBarrier = (kBarrierLateral + kStopShort) / std::max(std::sin(a), 0.5f) + size.z * 0.5f;
                heed->stopPoint = across(v.from, toBarrier, lane).first;
            }
            Look(vehicle, "vehicle." + v.kind, size);
            vehicles.emplace_back(mover);
        }
        if (c.vehiclesStartAt) {
            GameObject* zone = PointZone("AICarStart_" + n, zones_, *c.vehiclesStartAt, eTRIGGER_STATE::AICarStart);
            zone->AddComponent<CarAIEnableOnTrigger>()->_CarsAIScript = vehicles;
        }
        std::vector<Ref<GameObject>> walkers;
        for (std::size_t k = 0; k < c.pedestrians.size(); ++k) {
            const LevelPedestrian& p = c.pedestrians[k];
            const auto [start, end] = across(p.from, p.distance, 4.5f);
            GameObject* figure = Figure("Pedestrian_" + n + "_" + std::to_string(k), root, start, p.figure);
            walkers.emplace_back(figure);
            figure->transform().SetRotation(Heading(end - start));
            auto* mover = figure->AddComponent<WaypointMover>();
            mover->points = {start, end};
            mover->speed = p.speed;
        }
        if (c.pedestriansStartAt) {
            GameObject* zone =
                PointZone("AICharacterStart_" + n, zones_, *c.pedestriansStartAt, eTRIGGER_STATE::AICharacterStart);
            zone->AddComponent<CharAIEnableOnTrigger>()->_CharsAIScript = walkers;
        }
    }
}

}  // namespace tl
