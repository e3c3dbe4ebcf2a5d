#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Image.h"

// The progress bar of the driving screen: a marker for the player's train (and in the race
// one for the opponent) that climbs the bar as the train gets along the line. Progress is
// measured along world Z only, as the lines run along Z; a train that runs backwards moves
// its marker back.
class PointerHandler : public tl::Component, public tl::LazySingleton<PointerHandler> {
public:
    // Length of each run along world Z.
    float totalDistance = 0.0f;
    float totalDistanceOpp = 0.0f;
    // Finish points of the two runs.
    tl::Ref<tl::GameObject> finalPosition;
    tl::Ref<tl::GameObject> finalPositionOpp;
    // The two markers on the bar.
    tl::Ref<tl::Image> _pointerPlayer;
    tl::Ref<tl::Image> _pointerOpponent;
    // The tracked bodies: the engine bodies of the trains.
    tl::Ref<tl::GameObject> _player;
    tl::Ref<tl::GameObject> _opponent;
    glm::vec3 startPlayerPosition{0.0f};
    glm::vec3 startOppPosition{0.0f};
    // Marker base positions in the bar.
    glm::vec3 _pointerInitialPos{0.0f};
    glm::vec3 _pointerOppInitPos{0.0f};
    // Marker travel from start to finish, in interface units.
    float pointerToTravel = 0.0f;
    glm::vec3 _currentPointerPosition{0.0f};
    glm::vec3 _currentOppPointPos{0.0f};
    // Offset added to both markers.
    glm::vec3 _diffPointer{0.0f};
    float opponentProgress = 0.0f;
    float oppDistanceTravelled = 0.0f;

    // Begins tracking from where the trains stand now (the race sets _opponent first).
    void StartToProcess();
    // Moves the markers; the level controller calls it every frame.
    void UpdateToProcess();
};
