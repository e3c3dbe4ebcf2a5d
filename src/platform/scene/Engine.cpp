/*
 * Drives the life of objects and components: it numbers them on creation, sends their callbacks,
 * steps the clock and frees what was destroyed. State changes go through Track, which sorts a
 * component into the pass lists that Frame then walks. Callbacks may create, disable or destroy
 * things in the middle of a walk, so the loops work on indices, copies or cursors, and removal is
 * split into marking first and erasing later. Destroy only queues; FlushDestroyed sends the last
 * callbacks, and Compact then releases the memory.
 */
#include "platform/scene/Engine.h"

#include <algorithm>

#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"

namespace tl {

// Stops an exception at the component that threw it, so the rest of the pass still runs. The log
// line reads like "TypeName.Update failed: reason"; the catch-all covers thrown values that are
// not std::exception and carry no text.
template <class F>
void Engine::Guard(Component* c, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(c->TypeName() + "." + callback + " failed: " + e.what());
    } catch (...) {
        Log::Error(c->TypeName() + "." + callback + " failed");
    }
}

// ---- objects and components -------------------------------------------------------------

GameObject* Engine::NewObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->order_ = nextObjectOrder_++;
    raw->sceneHandle_ = currentScene_;
    objects_.push_back(std::move(object));
    ++structureVersion_;
    return raw;
}

// Numbers are handed out in rising order and appended, so components_ stays sorted by creation.
// Awaken comes last because Awake may already search for components or add more. On an inactive
// object nothing wakes here; OnHierarchyActivation does it once the object becomes active.
void Engine::Register(Component* c) {
    c->order_ = nextComponentOrder_++;
    components_.push_back(c);
    ++structureVersion_;
    if (c->gameObject()->activeInHierarchy()) Awaken(c);
}

// Works out list membership from the current flags alone, so calling it again is harmless. It has
// to run after each change to a flag that `live` reads, or a pass would miss the component or keep
// visiting it in vain.
void Engine::Track(Component* c) {
    const bool live = !c->destroyed_ && c->awoken_ && c->enabled_ && c->owner_ && c->owner_->activeInHierarchy_;
    auto place = [c](ComponentList& list, bool wanted) {
        if (wanted) {
            list.Add(c);
        } else {
            list.Remove(c);
        }
    };
    place(updates_, live && (c->callbacks_ & kCallsUpdate));
    place(lateUpdates_, live && (c->callbacks_ & kCallsLateUpdate));
    place(fixedUpdates_, live && (c->callbacks_ & kCallsFixedUpdate));
    // Start does not depend on callbacks_: a live component goes through this list even if it has
    // none of the three per-frame callbacks.
    place(starts_, live && !c->started_);
}

void Engine::Awaken(Component* c) {
    if (c->destroyed_) return;
    // awakePending_ keeps a component from being queued twice while a batch is open.
    if (batchDepth_ > 0) {
        if (!c->awakePending_) {
            c->awakePending_ = true;
            pendingAwake_.push_back(c);
        }
        return;
    }
    if (!c->awoken_) {
        // Set before the callback, so that a nested Awaken cannot send Awake a second time, and
        // before Track, which only lists awoken components.
        c->awoken_ = true;
        Track(c);
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    // Awake may have disabled or destroyed the component or deactivated its object, so the state
    // is read afresh. onEnabledSent_ pairs the callbacks: OnDisable goes out only after an
    // OnEnable.
    if (c->enabled_ && !c->onEnabledSent_ && !c->destroyed_ && c->gameObject()->activeInHierarchy()) {
        c->onEnabledSent_ = true;
        Guard(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

// Track and Awaken read c->enabled_, not `enable`, so the caller must have stored the new value
// already. On an inactive object only the lists are brought up to date and no callback is sent.
// Disabling a component does not stop its routines.
void Engine::SetEnabledState(Component* c, bool enable) {
    ++structureVersion_;
    Track(c);
    if (!c->gameObject()->activeInHierarchy() || c->destroyed_) return;
    if (enable) {
        Awaken(c);
    } else if (c->onEnabledSent_) {
        c->onEnabledSent_ = false;
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

void Engine::OnHierarchyActivation(GameObject* g) {
    ++structureVersion_;  // also reached when the object has a new parent
    const bool parentActive = g->parent() ? g->parent()->activeInHierarchy() : true;
    const bool now = g->activeSelf_ && parentActive;
    // Descendants depend on this object only through its effective state, so if that is unchanged
    // the whole subtree can be skipped. Switching activeSelf_ on under an inactive parent, for
    // instance, gives false as before and ends here.
    if (now == g->activeInHierarchy_) return;
    g->activeInHierarchy_ = now;
    // All components are re-listed before the first callback runs, so the callbacks find the lists
    // already matching the object's new state.
    for (const auto& c : g->components_) Track(c.get());
    // Walks by index and reads the size each time, because a callback may add components and
    // reallocate the vector.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (now) {
            Awaken(c);
        } else {
            if (c->onEnabledSent_) {
                c->onEnabledSent_ = false;
                Guard(c, "OnDisable", [c] { c->OnDisable(); });
            }
            // Deactivation ends routines for good; activating the object again does not resume
            // them.
            StopRoutines(c);
        }
    }
    // Children may be re-parented by callbacks; walk a copy.
    const std::vector<Transform*> children = g->transform_.children();
    for (Transform* t : children) OnHierarchyActivation(t->gameObject());
}

Engine::Batch::Batch() { ++Get().batchDepth_; }

// Only the outermost batch wakes anything, since inner ones merely lower the depth. The queue is
// swapped out before the walk so that callbacks can queue more without disturbing it. A component
// whose object is inactive by now is dropped here and wakes when the object is activated.
Engine::Batch::~Batch() {
    Engine& e = Get();
    if (--e.batchDepth_ > 0) return;
    while (!e.pendingAwake_.empty()) {
        std::vector<Component*> woken;
        woken.swap(e.pendingAwake_);
        for (Component* c : woken) {
            c->awakePending_ = false;
            if (!c->destroyed_ && c->gameObject()->activeInHierarchy()) e.Awaken(c);
        }
    }
}

// Searches in creation order, so the oldest of several active objects with the same name wins. An
// object waiting for destruction is still found until it is dead.
GameObject* Engine::FindObject(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->dead_ && o->activeInHierarchy_ && o->name == name) return o.get();
    }
    return nullptr;
}

// Components that are destroyed but not yet compacted still count.
std::size_t Engine::componentCount() const {
    return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(),
                                                  [](const Component* c) { return c != nullptr; }));
}

// ---- destruction --------------------------------------------------------------------------

void Engine::MarkDestroyed(GameObject* g) {
    // Marking the whole subtree makes a later Destroy of a child a no-op, because the queued
    // parent takes it along.
    ++structureVersion_;
    g->destroyPending_ = true;
    for (Transform* t : g->transform_.children()) MarkDestroyed(t->gameObject());
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    MarkDestroyed(object);
    pendingDestroy_.push_back(object);
}

// The same component may be queued twice in a frame; DestroyComponentNow ignores the second entry
// through destroyed_.
void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    pendingComponentDestroy_.push_back(component);
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // Holding a Ref lets FlushDestroyed notice that the object went away before its time and drop
    // the entry.
    delayedDestroys_.push_back({Ref<GameObject>(object), Time::time() + delaySeconds});
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // DestroySceneObjects picks objects by the scene of their root, so the mark has to start at
    // the root even when the call names a child.
    GameObject* root = object->transform_.root()->gameObject();
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->sceneHandle_ = kSurvivorScene;
        for (Transform* t : g->transform_.children()) mark(t->gameObject());
    };
    mark(root);
}

// Safe to reach twice for one object, as when a child and then its parent were both queued: the
// second call stops at dead_.
void Engine::DestroyNow(GameObject* g) {
    if (g->dead_) return;
    ++structureVersion_;
    g->destroyPending_ = true;
    // Children go first so that a parent's OnDestroy still sees a consistent hierarchy above it.
    const std::vector<Transform*> children = g->transform_.children();
    for (Transform* t : children) DestroyNow(t->gameObject());
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->destroyed_) continue;
        if (c->onEnabledSent_) {
            c->onEnabledSent_ = false;
            Guard(c, "OnDisable", [c] { c->OnDisable(); });
        }
        // A component that never woke gets no OnDestroy. For the others OnDisable has gone out
        // first if it was owed.
        if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        c->destroyed_ = true;
        // With destroyed_ set, Track takes the component out of all four pass lists, so none of
        // them points to it when the memory is released.
        Track(c);
    }
    if (g->transform_.parent()) g->transform_.parent()->DetachChild(&g->transform_);
    g->transform_.parent_ = nullptr;
    g->transform_.Touch();
    // The memory stays until Compact, so callbacks that still hold the pointer see a dead object.
    g->dead_ = true;
    needsCompact_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    ++structureVersion_;
    if (c->onEnabledSent_) {
        c->onEnabledSent_ = false;
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    c->destroyed_ = true;
    Track(c);
    // Ownership moves to the graveyard instead of ending here, since the component may be running
    // its own code further up the stack and components_ still points to it until Compact.
    auto& owned = c->gameObject()->components_;
    for (auto it = owned.begin(); it != owned.end(); ++it) {
        if (it->get() == c) {
            componentGraveyard_.push_back(std::move(*it));
            owned.erase(it);
            c->gameObject()->lookups_.clear();
            break;
        }
    }
    needsCompact_ = true;
}

void Engine::FlushDestroyed() {
    // Erasing brings the next entry to index i, so i advances only when an entry is kept. Entries
    // that are due join pendingDestroy_ and are handled by the loop below in this same call.
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (!delayedDestroys_[i].object) {
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (Time::time() >= delayedDestroys_[i].due) {
            Destroy(delayedDestroys_[i].object.get());
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy further objects; keep going until nothing is left.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // Swapping the queues out lets callbacks queue further work for the next round without
        // touching the vector being walked.
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            // A component on a dead object was already destroyed along with it.
            if (!c->gameObject()->dead_) DestroyComponentNow(c);
        }
        std::vector<GameObject*> roots;
        roots.swap(pendingDestroy_);
        for (GameObject* g : roots) DestroyNow(g);
    }
    Compact();
}

void Engine::DestroySceneObjects(int sceneHandle) {
    // The roots are gathered first because callbacks in DestroyNow may create objects and so
    // change objects_.
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->dead_ && o->sceneHandle_ == sceneHandle && !o->transform_.parent()) roots.push_back(o.get());
    }
    for (GameObject* g : roots) DestroyNow(g);
    FlushDestroyed();
}

void Engine::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // These pointers go first, while the components they point to can still be read for
    // destroyed_.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const Component* c) { return c == nullptr || c->destroyed_; }),
                      components_.end());
    // A stable partition keeps the living objects in creation order, which FindObject relies on.
    auto dead = std::stable_partition(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<GameObject>& o) { return !o->dead_; });
    // The dead objects are moved out and objects_ is trimmed before any destructor runs, so a
    // destructor that looks at objects_ finds only living entries.
    std::vector<std::unique_ptr<GameObject>> graveyard(std::make_move_iterator(dead),
                                                       std::make_move_iterator(objects_.end()));
    objects_.erase(dead, objects_.end());
    graveyard.clear();
    componentGraveyard_.clear();
}

// ---- delayed calls -----------------------------------------------------------------------

void Engine::Invoke(Object* owner, const std::string& method, float seconds, std::function<void()> call,
                    bool unscaled, float repeatRate) {
    // A call without an owner gets an empty life token, which always reads as expired; this is why
    // the checks elsewhere test the owner first. A negative delay counts as zero, and a repeatRate
    // of zero or less means the call runs once.
    const double now = unscaled ? Time::unscaledTime() : Time::time();
    invokes_.push_back(InvokeEntry{owner, owner ? owner->LifeToken() : std::weak_ptr<void>(), method,
                                   now + std::max(0.0f, seconds), repeatRate, unscaled, std::move(call)});
}

void Engine::CancelInvoke(const Object* owner, const std::string& method) {
    for (auto& e : invokes_) {
        // Only flagged, because this may be called from inside RunInvokes, whose stored indices
        // would be wrong after an erase. RunInvokes sweeps the flagged entries at its end.
        if (e.owner == owner && e.method == method) e.cancelled = true;
    }
}

void Engine::CancelInvoke(const Object* owner) {
    for (auto& e : invokes_) {
        if (e.owner == owner) e.cancelled = true;
    }
}

bool Engine::IsInvoking(const Object* owner, const std::string& method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner == owner && e.method == method && (!e.owner || !e.life.expired());
    });
}

void Engine::RunInvokes() {
    // Calls that fall due in the same frame run in order of their due time.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        auto& e = invokes_[i];
        if (e.cancelled) continue;
        if (e.owner && e.life.expired()) {
            e.cancelled = true;
            continue;
        }
        const double now = e.unscaled ? Time::unscaledTime() : Time::time();
        // The small tolerance keeps rounding in the summed clock from pushing a call into the next
        // frame.
        if (now + 1e-9 >= e.due) due.push_back(i);
    }
    // Being stable, the sort runs calls with equal due times in the order they were added.
    std::stable_sort(due.begin(), due.end(),
                     [this](std::size_t a, std::size_t b) { return invokes_[a].due < invokes_[b].due; });
    for (std::size_t i : due) {
        // Checked again because a call that ran earlier in this loop may have cancelled this one
        // or ended its owner.
        if (invokes_[i].cancelled || (invokes_[i].owner && invokes_[i].life.expired())) continue;
        std::function<void()> call = invokes_[i].call;  // the call may add invokes
        if (invokes_[i].repeat > 0.0f) {
            // Counts on from the due time, not from now, so the rhythm does not drift. A late call
            // still runs once per frame: due at 1.0 with a repeat of 0.5, at time 2.2 it runs once
            // and is due at 1.5, so it runs again next frame.
            invokes_[i].due += invokes_[i].repeat;
        } else {
            invokes_[i].cancelled = true;
        }
        // Copied because the call may add entries and reallocate invokes_, which would leave a
        // reference dangling in the error message.
        const std::string method = invokes_[i].method;
        try {
            call();
        } catch (const std::exception& ex) {
            Log::Error("Delayed call " + method + " failed: " + ex.what());
        }
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
}

// ---- routines ----------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid() || !owner) return {};
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + owner->name() +
                     "' is inactive!");
        return {};
    }
    // From here the handle belongs to the entry in routines_ and is freed by the sweep in
    // RunRoutines or by Reset. The entry is listed before Begin, so code that Begin sets off can
    // already stop the routine.
    Routine::Handle h = routine.release();
    const std::uint64_t id = nextRoutine_++;
    routines_.push_back(RoutineEntry{id, owner, owner->LifeToken(), h});
    Routine::Begin(h);
    return RoutineHandle{id};
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r.id == handle.id) r.owner = nullptr;  // swept once it is not running
    }
}

void Engine::StopRoutines(const Component* owner) {
    // Clearing the owner is the stop mark; the handle stays until the sweep, since the routine may
    // be the one calling.
    for (auto& r : routines_) {
        if (r.owner == owner) r.owner = nullptr;
    }
}

std::size_t Engine::runningRoutines() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) {
        return r.owner && !r.life.expired() && !r.handle.promise().finished;
    }));
}

void Engine::RunRoutines(bool endOfFrame) {
    // Routines started during this walk are not stepped by it.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& r = routines_[i];
        // An inactive object ends the routine, whereas a merely disabled component lets it go on.
        if (!r.owner || r.life.expired() || r.owner->destroyed_ || !r.owner->gameObject()->activeInHierarchy()) {
            r.owner = nullptr;
            continue;
        }
        const Routine::Handle h = r.handle;
        // Step may start routines and reallocate the vector, so the entry is looked up again by
        // index; `r` must not be used after this call.
        if (!Routine::Step(h, endOfFrame)) routines_[i].owner = nullptr;
    }
    // Sweep: finished and stopped routines are freed here, never while they run.
    for (auto& r : routines_) {
        // Also catches routines that were started during the walk and have already finished.
        if (r.owner && (r.life.expired() || r.handle.promise().finished)) r.owner = nullptr;
    }
    // A partition is used because remove_if would leave the tail unspecified, and the handles
    // there still have to be destroyed.
    auto keep = std::stable_partition(routines_.begin(), routines_.end(),
                                      [](const RoutineEntry& r) { return r.owner != nullptr; });
    for (auto it = keep; it != routines_.end(); ++it) Routine::Destroy(it->handle);
    routines_.erase(keep, routines_.end());
}

// ---- the frame ---------------------------------------------------------------------------

int Engine::AddHook(Phase phase, std::function<void()> hook) {
    const int id = nextHook_++;
    hooks_.push_back(HookEntry{id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const HookEntry& h) { return h.id == id; }),
                 hooks_.end());
}

void Engine::RunHooks(Phase phase) {
    // A hook added while the hooks run (a system installing itself on first use) starts with
    // the next frame, like a component created during Update.
    const std::size_t count = hooks_.size();
    // The live size is checked too because a hook may remove hooks and shorten the vector.
    for (std::size_t i = 0; i < count && i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase) continue;
        try {
            // The copy keeps the function alive if the hook removes itself or the vector
            // reallocates while it runs.
            auto fn = hooks_[i].fn;
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Engine system failed: ") + e.what());
        }
    }
}

// Each pass walks its list in creation order, checking every component as it comes to it, just
// as a walk over all components would; `after` is the creation number of the last one visited.

void Engine::RunStarts() {
    // Components made by a Start start in the same pass when they come after it.
    ComponentList::Cursor cursor;
    std::uint64_t after = 0;
    while (Component* c = starts_.Next(cursor, after, UINT64_MAX)) {
        after = c->order_;
        if (c->started_ || c->destroyed_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        // Set before the callback so that Start is sent once, even if it throws. Remove only
        // leaves a hole, so the cursor stays valid.
        c->started_ = true;
        starts_.Remove(c);
        Guard(c, "Start", [c] { c->Start(); });
    }
}

template <class F>
void Engine::RunStartedPass(const ComponentList& list, const char* callback, F&& call) {
    // If the next number is 8, the pass visits components up to 7, and one created meanwhile gets
    // number 8 and is left out. Numbers begin at 1, so `after` = 0 stands before the first.
    const std::uint64_t bound = nextComponentOrder_;  // components added now wait for the next pass
    ComponentList::Cursor cursor;
    std::uint64_t after = 0;
    while (Component* c = list.Next(cursor, after, bound)) {
        after = c->order_;
        if (!c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
        Guard(c, callback, [&call, c] { call(c); });
    }
}

void Engine::RunFixedSteps() {
    Time::State& s = Time::state();
    s.accumulator += s.deltaTime;
    // If rounding leaves the accumulator a hair under a full step, the tolerance still lets the
    // step run. The subtraction then gives a tiny negative rest, which is set to zero after the
    // loop. Otherwise the rest carries over: with a step of 0.02, an accumulator of 0.05 runs two
    // steps and keeps 0.01.
    while (s.accumulator + 1e-9 >= Time::kFixedDeltaTime) {
        s.accumulator -= Time::kFixedDeltaTime;
        s.fixedTime += Time::kFixedDeltaTime;
        s.inFixedStep = true;
        RunStartedPass(fixedUpdates_, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        RunHooks(Phase::FixedStep);
        s.inFixedStep = false;
    }
    if (s.accumulator < 0.0) s.accumulator = 0.0;
}

void Engine::RunUpdates() {
    // Components added now wait for the next frame. A component that has not started starts
    // here, just before its first Update, in its place among the others: the walk takes the
    // starts and the updates together, in creation order.
    const std::uint64_t bound = nextComponentOrder_;
    ComponentList::Cursor updateCursor, startCursor;
    std::uint64_t after = 0;
    for (;;) {
        Component* u = updates_.Next(updateCursor, after, bound);
        Component* n = starts_.Next(startCursor, after, bound);
        // Takes the lower creation number of the two. A component in both lists has equal numbers,
        // so `u` is chosen and, with `after` moved past it, neither list returns it again. If
        // updates_ offers 4 and starts_ offers 3, then 3 comes first.
        Component* c = !u ? n : !n ? u : (n->order_ < u->order_ ? n : u);
        if (!c) break;
        after = c->order_;
        if (c->destroyed_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        if (!c->started_) {
            c->started_ = true;
            starts_.Remove(c);
            Guard(c, "Start", [c] { c->Start(); });
            // Start may have destroyed or disabled the component, in which case its Update must
            // not follow.
            if (c->destroyed_ || !c->isActiveAndEnabled()) continue;
        }
        // A component that came only from starts_ may not define Update, hence the test.
        if (c->callbacks_ & kCallsUpdate) Guard(c, "Update", [c] { c->Update(); });
    }
}

void Engine::RunLateUpdates() { RunStartedPass(lateUpdates_, "LateUpdate", [](Component* c) { c->LateUpdate(); }); }

void Engine::Frame(double realDeltaSeconds) {
    Time::State& s = Time::state();
    // A negative delta becomes zero and a long stall is capped, which also limits how many fixed
    // steps one frame has to catch up on. With a timeScale of 0.5, a frame of 0.02 adds 0.02 to
    // the unscaled time and 0.01 to the scaled time.
    s.unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0, Time::kMaximumDeltaTime);
    s.deltaTime = s.unscaledDeltaTime * static_cast<double>(s.timeScale);
    s.unscaledTime += s.unscaledDeltaTime;
    s.time += s.deltaTime;
    ++s.frameCount;

    RunHooks(Phase::Input);
    RunStarts();
    RunFixedSteps();
    RunUpdates();
    RunInvokes();
    RunRoutines(false);
    RunLateUpdates();
    RunHooks(Phase::Render);
    // The second routine pass of the frame; the flag tells Step that the end of the frame has been
    // reached.
    RunRoutines(true);
    RunHooks(Phase::EndOfFrame);
    FlushDestroyed();
    SceneManager::ProcessPending();
    // Between passes: drop the entries of components that left their lists this frame.
    for (ComponentList* list : {&updates_, &lateUpdates_, &fixedUpdates_, &starts_}) list->Compact();
}

// ---- application events ------------------------------------------------------------------

void Engine::SendApplicationPause(bool paused) {
    // The count is fixed up front, so components added by a callback are not told. Components that
    // are awake but have not started yet are.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || c->destroyed_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void Engine::SendApplicationQuit() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || c->destroyed_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

// Objects are destroyed in the regular way first, so their OnDisable and OnDestroy still run;
// whatever those callbacks queued or created is then dropped. Hooks stay installed, and the
// numbering of objects, components and routines carries on.
void Engine::Reset() {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->dead_ && !o->transform_.parent()) roots.push_back(o.get());
    }
    for (GameObject* g : roots) DestroyNow(g);
    FlushDestroyed();
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    delayedDestroys_.clear();
    // Has to come before objects_ is cleared, because Clear writes to the components still listed.
    for (ComponentList* list : {&updates_, &lateUpdates_, &fixedUpdates_, &starts_}) list->Clear();
    objects_.clear();
    components_.clear();
    pendingAwake_.clear();
    invokes_.clear();
    // The entries do not free their handles themselves, so each one is destroyed before the vector
    // is emptied.
    for (auto& r : routines_) Routine::Destroy(r.handle);
    routines_.clear();
    batchDepth_ = 0;
    currentScene_ = 0;
    // Moves on instead of starting over, because FindObjectOfType keeps the version of its last
    // miss in a static, and a repeated number would make an old miss look current.
    ++structureVersion_;
    quitRequested_ = false;
    Time::state() = Time::State{};
    SceneManager::ResetState();
}

}  // namespace tl
