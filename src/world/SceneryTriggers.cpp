// The small zones that switch scenery off once the train has passed.
#include <array>
#include <string_view>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "world/CharDisableHandler.h"
#include "world/ObjectDisableHandler.h"

namespace {

constexpr std::string_view kTrainTag = "TrainDriver";

bool IsCarriage(const tl::Collider* other) {
    static constexpr std::array<std::string_view, 4> kCarriages{"Compartment1", "Compartment2", "Compartment3", "Compartment4"};
    for (std::string_view name : kCarriages)
        if (other->gameObject()->name == name) return true;
    return false;
}

// Hides the object and switches the zone's own box off, so it fires once.
void HideAndDisarm(tl::Component& zone, const tl::Ref<tl::GameObject>& object) {
    if (tl::GameObject* g = object.get()) g->SetActive(false);
    if (auto* box = zone.GetComponent<tl::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace

void ObjectDisableHandler::OnTriggerEnter(tl::Collider* other) {
    if (other && other->CompareTag(kTrainTag)) HideAndDisarm(*this, disableObject);
}

void CharDisableHandler::OnTriggerEnter(tl::Collider* other) {
    if (other && IsCarriage(other)) HideAndDisarm(*this, disableObject);
}
