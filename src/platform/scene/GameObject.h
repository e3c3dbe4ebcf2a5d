#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/ComponentCallbacks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace tl {

class Component;

// An object in a scene: a name, a tag, a layer, activation, a Transform and components.
// Objects are owned by the engine; create them with GameObject::Create and remove them
// with Engine::Destroy.
class GameObject : public Object {
public:
    // Creates an active object in the scene being built (or the active scene), optionally
    // under a parent (local position zero).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    int sceneHandle() const { return sceneHandle_; }
    bool destroyed() const { return destroyPending_; }

    // Adds a component. When the object is active (and no batch is deferring), its Awake and
    // OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        SetCallbacks(raw, CallbacksOf<T>());
        Attach(std::move(owned));
        return raw;
    }

    // The first component that is a T. Answers are remembered until a component is added or
    // removed: the type test is dear (it compares type names), and the same few lookups come
    // every frame.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_) {
            if (l.type == type) return static_cast<T*>(l.found);
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
        }
        lookups_.push_back({type, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children()) {
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent()) {
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string objectName);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* c : transform_.children()) c->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    static void SetCallbacks(Component* component, std::uint8_t callbacks);
    void OnParentChanged();

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const std::type_info* type;
        void* found;  // the T* itself (null: none), which need not share the component's address
    };
    mutable std::vector<Lookup> lookups_;  // forgotten whenever components_ changes
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool dead_ = false;  // destroyed; freed at the end of the frame
    int sceneHandle_ = 0;
    std::size_t order_ = 0;  // creation order among all objects
};

}  // namespace tl
