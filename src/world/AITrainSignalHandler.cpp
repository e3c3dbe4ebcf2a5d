/*
 * Reacts to colliders tagged "Obstacle" only; the box collider is switched off even when no signal
 * is linked.
 */
#include "world/AITrainSignalHandler.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "world/TrainSignalHandler.h"

void AITrainSignalHandler::OnTriggerEnter(tl::Collider* other) {
    if (!other || !other->CompareTag("Obstacle")) return;
    if (TrainSignalHandler* signal = _trainSignalHandler.get()) signal->SetSignalToGreen();
    if (auto* zone = GetComponent<tl::BoxCollider>()) zone->SetEnabled(false);
}
