/*
 * Sets the start speed once, when the vehicle stands on this very track; on a 500 metre line with
 * the default margin, the train starts over at 420 metres.
 */
#include "menus/ShowcaseLoop.h"

#include "platform/scene/GameObject.h"

void ShowcaseLoop::FixedUpdate() {
    tl::RailTrack* line = track.get();
    tl::RailVehicle* vehicle = GetComponent<tl::RailVehicle>();
    if (!line || !vehicle || !vehicle->onRails() || vehicle->track() != line) return;
    if (!started_) {
        started_ = true;
        vehicle->SetSpeed(startSpeed);
    }
    if (vehicle->trackDistance() < line->length() - endMargin) return;
    const float speed = vehicle->speed();
    vehicle->PlaceOn(line, startAt, true);
    vehicle->SetSpeed(speed);
    ++laps;
}
