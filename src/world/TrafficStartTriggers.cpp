/*
 * Starts road traffic and pedestrians when the train enters their start zones.
 * TrainCollisionHandler calls these methods and then switches the zone's box off, so one pass
 * gives one start.
 */
#include "world/CharacterAnimSelector.h"
#include "platform/tween/WaypointMover.h"
#include "world/CarAIEnableOnTrigger.h"
#include "world/CharAIEnableOnTrigger.h"

void CarAIEnableOnTrigger::OnTriggerToEnableAIMovement() {
    for (const auto& car : _CarsAIScript) {
        if (tl::WaypointMover* mover = car.get()) mover->StartMoving();
    }
}

void CharAIEnableOnTrigger::OnTriggerToEnableAICharsMovement() {
    for (const auto& figure : _CharsAIScript) {
        tl::GameObject* g = figure.get();
        if (!g) continue;
        // The normal walk, applied on the figure's next frame.
        if (auto* anim = g->GetComponent<CharacterAnimSelector>()) {
            anim->walk = true;
            anim->NormalWalk = true;
            anim->_changeState = true;
        }
        // The mover is looked up independently of the animation, so a figure without a selector
        // still walks its path.
        if (auto* mover = g->GetComponent<tl::WaypointMover>()) mover->StartMoving();
    }
}
