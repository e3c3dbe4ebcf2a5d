#include "world/AutoDestruct.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

void AutoDestruct::Start() {
    // A delayed call, so a deactivated object still goes when its time is up.
    Invoke("AutoDestruct", std::max(0.0f, aliveTime), [this] {
        if (OnlyDeactivate) gameObject()->SetActive(false);
        else tl::Destroy(gameObject());
    });
}
