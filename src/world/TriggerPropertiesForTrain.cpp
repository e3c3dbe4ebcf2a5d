/*
 * At start, swaps the box of a DirectionChangeEnable zone for a trigger sphere; zones of another
 * kind, or without a box, stay unchanged.
 */
#include "world/TriggerPropertiesForTrain.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

void TriggerPropertiesForTrain::Start() {
    if (mTriggerState != eTRIGGER_STATE::DirectionChangeEnable) return;
    auto* box = GetComponent<tl::BoxCollider>();
    if (!box) return;
    box->SetEnabled(false);
    auto* ball = gameObject()->AddComponent<tl::SphereCollider>();
    ball->SetIsTrigger(true);
    ball->SetRadius(kOfferZoneRadius);
}
