#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/ComponentCallbacks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace tl {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;

// A piece of behaviour attached to a GameObject. The engine calls the lifecycle hooks:
// Awake and OnEnable when the object is created active or first activated, Start before
// the first Update, then Update / LateUpdate every frame and FixedUpdate every fixed step
// while the component is enabled and its object active in the hierarchy.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;  // inline below: the frame loop asks it of every visit

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Physics callbacks (sent to every enabled component on the objects involved).
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

    // Pointer callbacks from the interface's event system.
    virtual void OnPointerDown(const PointerEventData& event) {}
    virtual void OnPointerUp(const PointerEventData& event) {}
    virtual void OnPointerClick(const PointerEventData& event) {}
    virtual void OnPointerEnter(const PointerEventData& event) {}
    virtual void OnPointerExit(const PointerEventData& event) {}
    virtual void OnBeginDrag(const PointerEventData& event) {}
    virtual void OnDrag(const PointerEventData& event) {}
    virtual void OnEndDrag(const PointerEventData& event) {}

    // Delayed calls by name, in scaled time unless `unscaled`. They survive the object
    // being deactivated but not its destruction.
    void Invoke(const std::string& method, float seconds, std::function<void()> call, bool unscaled = false);
    void InvokeRepeating(const std::string& method, float delay, float rate, std::function<void()> call);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    // Routines: run now until their first wait, then resumed by the engine. They stop
    // when this component is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lookups relative to this component's object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The readable class name, for log lines.
    std::string TypeName() const;
    // Whether its class defines any trigger or collision callback (ComponentCallbacks.h).
    bool listensForContacts() const { return (callbacks_ & kCallsContacts) != 0; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentList;

    GameObject* owner_ = nullptr;
    std::uint64_t order_ = 0;       // creation number (from 1), the order of every pass
    // The per-frame callbacks its class defines (ComponentCallbacks.h): the frame loop's passes
    // it is visited in.
    std::uint8_t callbacks_ = kCallsAll;
    std::uint8_t listed_ = 0;       // the engine's pass lists it is in (ComponentList bits)
    bool enabled_ = true;
    // Lifecycle bookkeeping kept by the engine.
    bool awoken_ = false;
    bool awakePending_ = false;
    bool onEnabledSent_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace tl

#include "platform/scene/GameObject.h"

namespace tl {
inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
}  // namespace tl
