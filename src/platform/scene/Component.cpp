/*
 * Passes a component's requests on to its GameObject or to the engine, keeping little state of its
 * own. Name, tag and transform are read through the owner, which must be set first. Delayed calls
 * go to the engine with this component and a method name, and are cancelled by the same pair.
 */
#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/scene/Engine.h"

namespace tl {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return &owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

// Setting the current value again tells the engine nothing. Without an owner only the flag
// changes.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) Engine::Get().SetEnabledState(this, enabled);
}

void Component::Invoke(const std::string& method, float seconds, std::function<void()> call, bool unscaled) {
    Engine::Get().Invoke(this, method, seconds, std::move(call), unscaled);
}

// The false keeps repeats in scaled time.
void Component::InvokeRepeating(const std::string& method, float delay, float rate, std::function<void()> call) {
    Engine::Get().Invoke(this, method, delay, std::move(call), false, rate);
}

void Component::CancelInvoke(const std::string& method) { Engine::Get().CancelInvoke(this, method); }
void Component::CancelInvoke() { Engine::Get().CancelInvoke(this); }
bool Component::IsInvoking(const std::string& method) const { return Engine::Get().IsInvoking(this, method); }

RoutineHandle Component::StartCoroutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }
void Component::StopAllCoroutines() { Engine::Get().StopRoutines(this); }

std::string Component::TypeName() const {
    // Dereferencing this gives the derived class's name, not Component's.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates with malloc, so free must release the result.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : mangled;
    // For "tl::Component" the last "::" is at 2, so the name starts at 4.
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace tl
