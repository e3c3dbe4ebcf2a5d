/*
 * Forwards a train part's physics callbacks to its race handler: trigger entries and exits when
 * zones is set, collisions when it is not, and nothing while the handler reference gives null.
 */
#include "race/RaceContactRelay.h"

#include "platform/physics/Collision.h"

void RaceContactRelay::OnTriggerEnter(tl::Collider* other) {
    if (!zones) return;
    if (TrainCollisionMultiPlayerHandler* h = handler.get()) h->OnZoneEnter(other);
}

void RaceContactRelay::OnTriggerExit(tl::Collider* other) {
    if (!zones) return;
    if (TrainCollisionMultiPlayerHandler* h = handler.get()) h->OnZoneExit(other);
}

void RaceContactRelay::OnCollisionEnter(const tl::Collision& collision) {
    if (zones) return;
    if (TrainCollisionMultiPlayerHandler* h = handler.get()) h->OnContact(collision);
}
