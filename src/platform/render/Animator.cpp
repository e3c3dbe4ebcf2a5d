/*
 * Keeps named booleans in a small list searched from the front.
 */
#include "platform/render/Animator.h"

#include <algorithm>

namespace tl {

void Animator::SetBool(std::string_view name, bool value) {
    // Counted even when the value stays the same, so a changed count does not prove a changed
    // value.
    ++changes_;
    for (auto& [key, v] : parameters_) {
        if (key == name) {
            v = value;
            return;
        }
    }
    // Appending keeps the order of first setting.
    parameters_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [key, v] : parameters_)
        if (key == name) return v;
    return false;
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters_.begin(), parameters_.end(), [name](const auto& p) { return p.first == name; });
}

}  // namespace tl
