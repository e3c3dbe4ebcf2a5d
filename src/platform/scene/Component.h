#pragma once

#include <functional>
#include <string>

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
    bool isActiveAndEnabled() const;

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

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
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
