#include "world/TrainCollisionHandler.h"

void TrainCollisionHandler::DisableCollider() {
    if (tl::Collider* c = _cCollider.get()) c->SetEnabled(false);
}
