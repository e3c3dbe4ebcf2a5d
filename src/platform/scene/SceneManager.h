#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace tl {

// The progress of an asynchronous load. Progress stops at 0.9 until activation is allowed;
// the switch then happens at the end of a frame and progress becomes 1.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Scenes are registered by name with a builder that creates their objects. Loading switches
// at the end of the frame: the old scene's objects are destroyed, except those marked to
// survive loads, and the builder runs with its new objects waking once it has finished.
class SceneManager {
public:
    using Builder = std::function<void()>;
    using SceneEvent = std::function<void(const Scene&)>;

    // Registers (or replaces) a scene. A build index of -1 takes the next free one.
    static int Register(const std::string& name, Builder builder, int buildIndex = -1);
    static bool Has(const std::string& name);
    static int BuildIndexOf(const std::string& name);
    static std::string NameOf(int buildIndex);
    static std::vector<std::string> Names();
    static void Unregister(const std::string& name);

    // Requests a switch at the end of the frame; false (with a log line) for unknown scenes.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Switches at once (start-up, tests). Must not be called from a component callback.
    static bool LoadSceneNow(const std::string& name);

    static Scene GetActiveScene();
    static bool loadPending();

    static int AddSceneLoaded(SceneEvent listener);
    static int AddSceneUnloaded(SceneEvent listener);
    static void RemoveListener(int id);

    // Called by the engine at the end of every frame.
    static void ProcessPending();
    static void ResetState();
};

}  // namespace tl
