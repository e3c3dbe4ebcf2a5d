/*
 * Ties game objects to the Engine singleton, which creates them, lists them and is told of
 * activation, parent and component changes. For such a change the state here is updated first and
 * the engine called last, so whatever it runs in response sees the new state. Tag searches scan
 * the engine's list in order and skip dead or inactive objects.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace tl {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform_(this) {}

GameObject::~GameObject() {
    // Children were destroyed first; make sure no child keeps a pointer back here.
    for (Transform* c : transform_.children_) {
        // The destructor body runs before the members are destroyed, so transform_ is still usable
        // here.
        c->parent_ = nullptr;
        c->Touch();
    }
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine& e = Engine::Get();
    GameObject* g = e.NewObject(std::move(name));
    if (parent) {
        g->transform_.SetParent(&parent->transform_, false);
    }
    return g;
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? transform_.parent()->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine::Get().OnHierarchyActivation(this);
}

void GameObject::OnParentChanged() {
    // An object that becomes a root keeps its last scene handle.
    if (GameObject* p = parent()) sceneHandle_ = p->sceneHandle_;
    Engine::Get().OnHierarchyActivation(this);
}

void GameObject::SetCallbacks(Component* component, std::uint8_t callbacks) { component->callbacks_ = callbacks; }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    // Remembered lookups include misses, so they must go before Register, which can run callbacks
    // that ask for this component.
    lookups_.clear();
    Engine::Get().Register(raw);
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Get().FindObject(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& o : Engine::Get().objects()) {
        if (!o->dead_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (const auto& o : Engine::Get().objects()) {
        if (!o->dead_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    }
    return out;
}

}  // namespace tl
