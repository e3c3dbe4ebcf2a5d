/*
 * Keeps the callback in a function-local static, made on first use and empty until SetBuilder
 * replaces it.
 */
#include "models/LevelLook.h"

namespace tl {

namespace {
LevelLook::Builder& Slot() {
    static LevelLook::Builder builder;
    return builder;
}
}  // namespace

void LevelLook::SetBuilder(Builder builder) { Slot() = std::move(builder); }
const LevelLook::Builder& LevelLook::builder() { return Slot(); }

}  // namespace tl
