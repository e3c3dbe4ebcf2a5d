/*
 * Maps template names to builder functions and runs them on request. Both forms of Instantiate
 * look the builder up and call it inside an Engine::Batch, which holds back the waking of the new
 * components until the function returns.
 */
#include "platform/scene/Templates.h"

#include <map>

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

namespace tl {
namespace {
// Created on first use, so Register also works from static initialisers in other source files.
std::map<std::string, Templates::Builder>& Registry() {
    static std::map<std::string, Templates::Builder> registry;
    return registry;
}
}  // namespace

void Templates::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }

bool Templates::Has(const std::string& name) { return Registry().count(name) != 0; }

// The map keeps its keys sorted, so the names come out in that order, not in order of
// registration.
std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (const auto& [name, _] : Registry()) out.push_back(name);
    return out;
}

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("No template named " + name);
        return nullptr;
    }
    Engine::Batch batch;
    return it->second(parent);
}

GameObject* Templates::Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                   GameObject* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("No template named " + name);
        return nullptr;
    }
    Engine::Batch batch;
    GameObject* g = it->second(parent);
    // A builder may answer nullptr. Otherwise the world pose is set while the batch is open, so
    // components wake at their final place.
    if (g) {
        g->transform().SetPosition(position);
        g->transform().SetRotation(rotation);
    }
    return g;
}

}  // namespace tl
