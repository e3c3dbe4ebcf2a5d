#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "level/LevelManager.h"
#include "models/JunctionModel.h"
#include "models/TrackModel.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RailJunction.h"
#include "platform/physics/RailTrack.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "scenes/levels/LevelFileToGame.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "world/TrackChangeHandler.h"
#include "world/TrackChangerIndicator.h"
#include "world/TriggerPropertiesForTrain.h"

// The junctions of a level scene: the rail junction and its switch, the diverging route laid
// as track, the switch blades and point machine, where the route rejoins or ends, and the
// offer zone with its arrow sign.

namespace tl {

void LevelSceneBuilder::LayJunctions(GameObject* lineRoot, const std::function<std::vector<RailTrack*>(float)>& segmentFrom,
                                     const std::function<RailTrack*(float)>& segmentEndingAt) {
    for (const LevelJunction& j : level_.junctions) {
        GameObject* junction = Place("Junction_" + j.id, lineRoot, LinePoint{j.at, 0.0f, 0.0f});
        auto* rail = junction->AddComponent<RailJunction>();
        // The switch the level controller throws; it sets the rail junction beside it.
        auto* handler = junction->AddComponent<TrackChangeHandler>();
        const float side = j.direction == SwipeDirection::Left ? -1.0f : 1.0f;
        handler->divergingSide = side;

        // The normal route is the line's own track on from the junction; it moves under the
        // junction so that the switch holds both routes.
        GameObject* normal = GameObject::Create("Normal_" + j.id, junction);
        const std::vector<RailTrack*> ahead = segmentFrom(j.at);
        for (RailTrack* t : ahead) t->transform()->SetParent(&normal->transform(), true);
        handler->_CurrentTrack = Ref<GameObject>(normal);

        // The diverging route, laid from the junction point, a track per piece like the line.
        GameObject* routeObject = GameObject::Create("Route_" + j.id, junction);
        const LineGeometry branch(j.route, line_.At(j.at));
        RailTrack* route = nullptr;
        RailTrack* routeEnd = nullptr;
        float d = 0.0f;
        for (std::size_t k = 0; k < j.route.size(); ++k) {
            RailTrack* track = LayTrack("Route_" + j.id + "_" + std::to_string(k), routeObject, branch.At(d), j.route[k]);
            if (routeEnd) routeEnd->ConnectTo(track);
            if (!route) route = track;
            routeEnd = track;
            d += j.route[k].Length();
        }
        handler->_NewTrack = Ref<GameObject>(routeObject);
        GameObject* routeLook = Place("RouteLook_" + j.id, path_, LinePoint{j.at, 0.0f, 0.0f});
        Look(routeLook, "track." + level_.scenery.track, glm::vec3(0.0f, 0.0f, branch.length()));

        rail->Lay(segmentEndingAt(j.at), RailEnd::End, ahead.empty() ? nullptr : ahead.front(), RailEnd::Start, route, RailEnd::Start);
        if (j.rejoinAt) {
            // Where the route runs back in: a train from either side runs on along the line.
            GameObject* merge = Place("Junction_" + j.id + "_Rejoin", lineRoot, LinePoint{*j.rejoinAt, 0.0f, 0.0f});
            const std::vector<RailTrack*> beyond = segmentFrom(*j.rejoinAt);
            merge->AddComponent<RailJunction>()->Lay(beyond.empty() ? nullptr : beyond.front(), RailEnd::Start,
                                                     segmentEndingAt(*j.rejoinAt), RailEnd::End, routeEnd, RailEnd::End);
        } else {
            // A siding ends at a buffer stop; the rails end under it and hold the train.
            GameObject* buffer = GameObject::Create("RouteEnd_" + j.id, routeObject);
            const LinePose end = branch.At(branch.length());
            buffer->transform().SetPosition(end.position);
            buffer->transform().SetRotation(end.Rotation());
            Look(buffer, "blocker");
        }

        // The switch blades: their tips at the junction point, their heels a blade's length on.
        GameObject* points = GameObject::Create("Points_" + j.id, junction);
        const float heel = TrackModel::kRailCentre - 0.126f;
        const char* names[] = {"BladeLeft", "BladeRight"};
        for (int k = 0; k < 2; ++k) {
            GameObject* blade = GameObject::Create(names[k], points);
            blade->transform().SetLocalPosition(glm::vec3((k == 0 ? -1.0f : 1.0f) * heel, 0.0f, TrackChangeHandler::kBladeLength));
            Look(blade, "junction.blade", glm::vec3(0.0f, 0.0f, TrackChangeHandler::kBladeLength));
            handler->_Blades[static_cast<std::size_t>(k)] = Ref<GameObject>(blade);
        }
        // The point machine stands on the side away from the diverging route, its rod to the tips.
        GameObject* machine = GameObject::Create("PointMachine_" + j.id, points);
        machine->transform().SetLocalPosition(glm::vec3(-side * 1.9f, 0.0f, 0.4f));
        if (side > 0.0f) machine->transform().SetLocalRotation(glm::angleAxis(3.14159265f, glm::vec3(0.0f, 1.0f, 0.0f)));
        Look(machine, "junction.machine");
        auto* sound = junction->AddComponent<AudioSource>();
        sound->clip = AudioClips::Get("Points");
        sound->volume = 0.7f;
        handler->_PointsSource = Ref<AudioSource>(sound);
    }
}

void LevelSceneBuilder::BuildJunctionZones() {
    auto* manager = levelManager_->GetComponent<LevelManager>();
    GameObject* lineRoot = world_->transform().Find("Line")->gameObject();
    for (const LevelJunction& j : level_.junctions) {
        GameObject* junction = lineRoot->transform().Find("Junction_" + j.id)->gameObject();
        // The offer zone is the junction's first child: the level controller hides it once
        // the junction has been thrown.
        GameObject* offer = PointZone("DirectionChangeEnable_" + j.id, nullptr, j.offerAt, eTRIGGER_STATE::DirectionChangeEnable);
        offer->transform().SetParent(&junction->transform(), true);
        offer->transform().SetSiblingIndex(0);
        auto* props = offer->GetComponent<TriggerPropertiesForTrain>();
        props->mDirection = ToGame(j.direction);
        if (j.fakeDirection) {
            props->mb_IsFakeDirectionAvalaiable = true;
            props->mFakeDirection = ToGame(*j.fakeDirection);
        }
        // The arrow sign beside the approach: one arrow per direction (none, left, right),
        // stacked on one post; the indicator lights the junction's own.
        auto* indicator = offer->AddComponent<TrackChangerIndicator>();
        GameObject* sign = GameObject::Create("ArrowSign", offer);
        sign->transform().SetLocalPosition(glm::vec3(3.0f, 2.5f, 0.0f));
        const char* arrows[] = {"ArrowNone", "ArrowLeft", "ArrowRight"};
        for (int k = 0; k < 3; ++k) {
            const auto i = static_cast<std::size_t>(k);
            GameObject* arrow = GameObject::Create(arrows[k], sign);
            arrow->transform().SetLocalPosition(glm::vec3(0.0f, 0.8f * static_cast<float>(k), 0.0f));
            Look(arrow, "sign.arrow", glm::vec3(0.6f, 0.6f, 0.1f), k);
            indicator->_PathIndicator[i] = Ref<GameObject>(arrow);
            indicator->_RedMaterial[i] = JunctionModel::ArrowUnlit();
            indicator->_GreenMaterial[i] = JunctionModel::ArrowLit();
        }
        indicator->_color1 = JunctionModel::ArrowLit()->color;
        indicator->_color2 = glm::vec4(1.0f, 0.95f, 0.55f, 1.0f);
        GameObject* withdraw = PointZone("DirectionChangeDisable_" + j.id, zones_, j.withdrawAt, eTRIGGER_STATE::DirectionChangeDisable);
        withdraw->GetComponent<TriggerPropertiesForTrain>()->mDirection = ToGame(j.direction);

        TrackInfo info;
        info.trackChanger = junction->GetComponent<TrackChangeHandler>();
        info.startCollider = offer;
        manager->_scrTrackChange.push_back(info);
    }
}

}  // namespace tl
