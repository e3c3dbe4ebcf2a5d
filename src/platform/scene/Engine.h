#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Time.h"

namespace tl {

// The runtime: owns every object, runs the frame, the fixed steps, delayed calls and
// routines, and end-of-frame destruction. One per process.
//
// A frame: input hooks -> Start of new components -> fixed steps (FixedUpdate of every
// component, then the physics hooks) -> Update -> due delayed calls and routines ->
// LateUpdate -> render hooks -> end of frame (end-of-frame routines, destroys, scene switch).
class Engine {
public:
    enum class Phase { Input, FixedStep, Render, EndOfFrame };

    static Engine& Get() {
        static Engine* engine = new Engine();  // lives for the whole process
        return *engine;
    }

    // Advances one frame by `realDeltaSeconds` of unscaled time.
    void Frame(double realDeltaSeconds);

    // Systems (physics, input, renderer) hook into the frame. Returns an id for RemoveHook.
    int AddHook(Phase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // Destruction happens at the end of the frame; Destroy of an object takes its children.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void Destroy(GameObject* object, float delaySeconds);
    void DontDestroyOnLoad(GameObject* object);

    // While a batch is open, Awake/OnEnable of new components wait until it closes, so that
    // an object built from a template is complete before its components wake.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // The first T on an active object, in creation order. A search that found nothing is
    // remembered until the scene changes (structureVersion): a lazy singleton whose kind is
    // not in the scene asks every time it is used, and each search tests every component.
    template <class T>
    T* FindObjectOfType() const {
        static std::uint64_t missedAt = 0;  // the structure version of the last fruitless search
        if (missedAt == structureVersion_) return nullptr;
        for (Component* c : components_) {
            if (!c || c->destroyed_ || !c->gameObject()->activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        missedAt = structureVersion_;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_) {
            if (!c || c->destroyed_) continue;
            if (c->gameObject()->dead_) continue;
            if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    GameObject* FindObject(std::string_view name) const;
    // A count that moves on whenever an object is made, re-parented or destroyed, a component
    // is added, destroyed, switched on or off, or an object's activation changes. What is
    // worked out from those alone (a lookup that found nothing, the canvases above a canvas)
    // stays right while the count stands.
    std::uint64_t structureVersion() const { return structureVersion_; }
    // For changes the engine does not see itself (a child's place among its siblings).
    void StructureChanged() { ++structureVersion_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t componentCount() const;

    // Delayed calls.
    void Invoke(Object* owner, const std::string& method, float seconds, std::function<void()> call,
                bool unscaled = false, float repeatRate = -1.0f);
    void CancelInvoke(const Object* owner, const std::string& method);
    void CancelInvoke(const Object* owner);
    bool IsInvoking(const Object* owner, const std::string& method) const;

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component* owner);
    std::size_t runningRoutines() const;

    // Application events as a phone sends them.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Scene handles: objects belong to the scene being built or the active one; survivors
    // belong to kSurvivorScene.
    static constexpr int kSurvivorScene = -1;
    int currentSceneHandle() const { return currentScene_; }
    void SetCurrentSceneHandle(int handle) { currentScene_ = handle; }
    // Destroys, at once, every object of the given scene (scene switch).
    void DestroySceneObjects(int sceneHandle);

    // Forgets every object, call and routine and resets the clock (tests, fresh starts).
    void Reset();

private:
    friend class GameObject;
    friend class Component;

    Engine() = default;

    GameObject* NewObject(std::string name);
    void Register(Component* component);
    void Awaken(Component* c);
    // Puts a component in, or takes it out of, the pass lists its state now calls for.
    void Track(Component* c);
    void SetEnabledState(Component* c, bool enable);
    void OnHierarchyActivation(GameObject* root);
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates();
    void RunLateUpdates();
    void RunInvokes();
    void RunRoutines(bool endOfFrame);
    void RunHooks(Phase phase);
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void MarkDestroyed(GameObject* object);
    void Compact();

    template <class F>
    void Guard(Component* c, const char* callback, F&& f);
    // FixedUpdate and LateUpdate: every started component of the list, in creation order.
    template <class F>
    void RunStartedPass(const ComponentList& list, const char* callback, F&& call);

    struct HookEntry {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    struct InvokeEntry {
        const Object* owner;
        std::weak_ptr<void> life;
        std::string method;
        double due;
        float repeat;
        bool unscaled;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct RoutineEntry {
        std::uint64_t id;
        Component* owner;
        std::weak_ptr<void> life;
        Routine::Handle handle;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null where removed
    // What each pass visits: components that are awake, enabled and on an active object, and
    // whose class defines the callback; starts: those that have not started yet.
    ComponentList updates_{1}, lateUpdates_{2}, fixedUpdates_{4}, starts_{8};
    std::uint64_t nextComponentOrder_ = 1;
    std::uint64_t structureVersion_ = 1;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Component*> pendingAwake_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<HookEntry> hooks_;
    std::vector<InvokeEntry> invokes_;
    std::vector<RoutineEntry> routines_;
    int batchDepth_ = 0;
    int nextHook_ = 1;
    std::uint64_t nextRoutine_ = 1;
    std::size_t nextObjectOrder_ = 0;
    int currentScene_ = 0;
    bool quitRequested_ = false;
    bool needsCompact_ = false;
};

// Shorthands in the spirit of the components' own code.
template <class T>
T* FindObjectOfType() {
    return Engine::Get().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectsOfType<T>(includeInactive);
}
inline void Destroy(GameObject* object) { Engine::Get().Destroy(object); }
inline void Destroy(Component* component) { Engine::Get().Destroy(component); }
inline void DontDestroyOnLoad(GameObject* object) { Engine::Get().DontDestroyOnLoad(object); }

}  // namespace tl
