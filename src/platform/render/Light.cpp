/*
 * Enters each light in the component registry for as long as it lives, and lists those now usable.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace tl {

Light::Light() { ComponentRegistry<Light>::Add(this); }
Light::Light(Type t) : type(t) { ComponentRegistry<Light>::Add(this); }
Light::~Light() { ComponentRegistry<Light>::Remove(this); }

std::vector<Light*> Light::All() {
    std::vector<Light*> out;
    for (Light* l : ComponentRegistry<Light>::All()) {
        if (l->gameObject() && l->isActiveAndEnabled() && !l->gameObject()->destroyed()) out.push_back(l);
    }
    // Sorting by instance ID keeps the result independent of the order the registry holds its
    // lights in.
    std::sort(out.begin(), out.end(), [](const Light* a, const Light* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

}  // namespace tl
