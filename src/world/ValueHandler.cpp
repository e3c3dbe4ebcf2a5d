/*
 * Raises Entered for colliders tagged TrainDriver and ignores all others.
 */
#include "world/ValueHandler.h"

#include "platform/physics/Collider.h"

void ValueHandler::OnTriggerEnter(tl::Collider* other) {
    if (other && other->gameObject()->CompareTag("TrainDriver")) Entered.Raise();
}
