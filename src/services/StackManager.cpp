#include "services/StackManager.h"

#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

void StackManager::Awake() {
    SetInstance(this);
    pages.clear();
}

void StackManager::Push(CallMethod entry) { pages.push_back(std::move(entry)); }

void StackManager::Pop() {
    if (!pages.empty()) pages.pop_back();
}

bool StackManager::RunTop() {
    if (pages.empty()) return false;
    // A copy: the action may push or pop entries of its own.
    const CallMethod top = pages.back();
    switch (top.MethodType) {
    case MethodType::PARAMETERIZED:
        if (top.function) top.function(top.parameter);
        break;
    case MethodType::NONPARAMETERIZED:
        if (top.fun) top.fun();
        break;
    case MethodType::GAMEOBJECTPARAM:
        if (top.objectFunction) {
            // The action is told which button sent it, as a click would tell it.
            tl::GameObject* sender = tl::GameObject::Create(kBackObjectName);
            top.objectFunction(sender);
            tl::Engine::Get().Destroy(sender);
        }
        break;
    }
    return true;
}
