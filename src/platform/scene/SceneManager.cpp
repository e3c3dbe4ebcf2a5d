/*
 * Keeps the registered scenes and carries out switches between them, with all of its data in one
 * function-local State. LoadScene and LoadSceneAsync just record a request there; ProcessPending
 * later looks the name up again and hands the scene to Switch, while LoadSceneNow goes to Switch
 * directly. Switch destroys the old scene's objects, tells the unload listeners, makes the new
 * scene active, runs its builder and then tells the load listeners.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <map>

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

namespace tl {
namespace {

struct Registered {
    std::string name;
    int buildIndex;
    SceneManager::Builder builder;
};

struct Listener {
    int id;
    // True for a listener of finished loads, false for one of unloads.
    bool loaded;
    SceneManager::SceneEvent fn;
};

struct State {
    std::vector<Registered> scenes;
    std::vector<Listener> listeners;
    Scene active;
    // Starts at 1, so no loaded scene shares handle 0 with the default, unloaded Scene.
    int nextHandle = 1;
    int nextListener = 1;
    std::string pending;
    std::shared_ptr<AsyncOperation> async;
    // Has meaning while `async` is set; the two are set and cleared together.
    std::string asyncScene;
};

State& S() {
    static State s;
    return s;
}

// The pointer leads into the vector and is good until a scene is added or removed, so callers copy
// the entry before Switch runs builders and listeners.
const Registered* Lookup(const std::string& name) {
    for (const auto& r : S().scenes) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

void Notify(bool loaded, const Scene& scene) {
    // A listener removed by an earlier one in this round is still called, because the copy holds
    // it.
    const auto listeners = S().listeners;  // a listener may add or remove listeners
    for (const auto& l : listeners) {
        if (l.loaded != loaded) continue;
        try {
            l.fn(scene);
        } catch (const std::exception& e) {
            Log::Error(std::string("Scene listener failed: ") + e.what());
        }
    }
}

void Switch(const Registered& next) {
    Engine& engine = Engine::Get();
    State& s = S();
    // Copied because s.active is overwritten below. Unload listeners get a version with isLoaded
    // false, while GetActiveScene still answers the old scene.
    const Scene old = s.active;
    if (old.isLoaded) {
        engine.DestroySceneObjects(old.handle);
        Scene unloaded = old;
        unloaded.isLoaded = false;
        Notify(false, unloaded);
    }
    // A reload of the same scene gets a new handle too. Both the active scene and the engine's
    // handle are set before the builder runs, so the builder already sees the new scene as
    // current.
    Scene scene{next.name, next.buildIndex, s.nextHandle++, true};
    s.active = scene;
    engine.SetCurrentSceneHandle(scene.handle);
    {
        Engine::Batch batch;  // the scene's objects wake once all of them exist
        // A builder that throws a std::exception leaves the scene active with whatever it had
        // built, and the load listeners are still told.
        try {
            if (next.builder) next.builder();
        } catch (const std::exception& e) {
            Log::Error("Building scene " + next.name + " failed: " + e.what());
        }
    }
    Notify(true, scene);
}

}  // namespace

// Registering a known name swaps its builder and keeps its build index unless a non-negative one
// is given.
int SceneManager::Register(const std::string& name, Builder builder, int buildIndex) {
    State& s = S();
    for (auto& r : s.scenes) {
        if (r.name == name) {
            r.builder = std::move(builder);
            if (buildIndex >= 0) r.buildIndex = buildIndex;
            return r.buildIndex;
        }
    }
    if (buildIndex < 0) {
        buildIndex = 0;
        // One past the highest index, so gaps are not filled: with 0 and 4 taken, the new scene
        // gets 5.
        for (const auto& r : s.scenes) buildIndex = std::max(buildIndex, r.buildIndex + 1);
    }
    s.scenes.push_back(Registered{name, buildIndex, std::move(builder)});
    return buildIndex;
}

bool SceneManager::Has(const std::string& name) { return Lookup(name) != nullptr; }

int SceneManager::BuildIndexOf(const std::string& name) {
    const Registered* r = Lookup(name);
    return r ? r->buildIndex : -1;
}

// If two scenes share an index, the one registered first is found. An empty result means unknown,
// which LoadScene(int) relies on.
std::string SceneManager::NameOf(int buildIndex) {
    for (const auto& r : S().scenes) {
        if (r.buildIndex == buildIndex) return r.name;
    }
    return {};
}

std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> out;
    for (const auto& r : S().scenes) out.push_back(r.name);
    return out;
}

void SceneManager::Unregister(const std::string& name) {
    auto& v = S().scenes;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Registered& r) { return r.name == name; }), v.end());
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Lookup(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // A later request in the same frame replaces this one.
    S().pending = name;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    const std::string name = NameOf(buildIndex);
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    return LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Lookup(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        // Marked done at once, with progress still 0, so a caller that polls isDone does not wait
        // for a load that will not come.
        op->isDone = true;
        return op;
    }
    S().async = op;
    S().asyncScene = name;
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    const Registered* r = Lookup(name);
    if (!r) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // The builder or a listener may register or unregister scenes during the switch, which could
    // move or erase the entry `r` points to.
    const Registered copy = *r;
    Switch(copy);
    return true;
}

Scene SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::loadPending() { return !S().pending.empty() || S().async != nullptr; }

int SceneManager::AddSceneLoaded(SceneEvent listener) {
    // Both kinds of listener draw from one counter, so an id alone is enough for RemoveListener.
    const int id = S().nextListener++;
    S().listeners.push_back({id, true, std::move(listener)});
    return id;
}

int SceneManager::AddSceneUnloaded(SceneEvent listener) {
    const int id = S().nextListener++;
    S().listeners.push_back({id, false, std::move(listener)});
    return id;
}

void SceneManager::RemoveListener(int id) {
    auto& v = S().listeners;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Listener& l) { return l.id == id; }), v.end());
}

// Makes at most one switch per call. An async load that is ready goes first; while one is still
// climbing or held back, a plain LoadScene request goes through.
void SceneManager::ProcessPending() {
    State& s = S();
    if (s.async) {
        // Loading itself is quick; progress climbs over a few frames so that loading screens
        // have something to show, and holds at 0.9 until activation is allowed.
        auto op = s.async;
        // From 0 the calls give 0.3, 0.6 and 0.9, so the third one switches if activation is
        // allowed.
        op->progress = std::min(0.9f, op->progress + 0.3f);
        if (op->progress >= 0.9f && op->allowSceneActivation) {
            // The slot is emptied before the switch, so a LoadSceneAsync call made by the builder
            // or a listener is kept for later frames.
            const std::string name = s.asyncScene;
            s.async.reset();
            s.asyncScene.clear();
            // A scene unregistered since the request is skipped, but the operation still ends as
            // done.
            if (const Registered* r = Lookup(name)) {
                const Registered copy = *r;
                Switch(copy);
            }
            op->progress = 1.0f;
            op->isDone = true;
            s.pending.clear();
            return;
        }
    }
    if (!s.pending.empty()) {
        const std::string name = s.pending;
        // Cleared before the switch, so a LoadScene call made during it stands for the next call.
        s.pending.clear();
        if (const Registered* r = Lookup(name)) {
            const Registered copy = *r;
            Switch(copy);
        }
    }
}

// Forgets the active scene and the requests without destroying objects or telling listeners.
// Registered scenes, listeners and both counters stay.
void SceneManager::ResetState() {
    State& s = S();
    s.active = Scene{};
    s.pending.clear();
    s.async.reset();
    s.asyncScene.clear();
}

}  // namespace tl
