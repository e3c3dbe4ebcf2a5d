#include "world/PatternController.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "world/PatternManager.h"

void PatternController::OnTriggerEnter(tl::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("TrainDriver")) return;
    // Off first: placing the next piece may move this very zone.
    if (auto* box = GetComponent<tl::BoxCollider>()) box->SetEnabled(false);
    if (PatternManager* manager = PatternManager::Instance()) manager->SetToNextPattern();
}
