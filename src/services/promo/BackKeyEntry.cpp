/*
 * Pairs a push on the shared StackManager with at most one pop; without a stack pushed_ stays
 * false, so a later Push can still register.
 */
#include "services/promo/BackKeyEntry.h"

#include <utility>

#include "services/StackManager.h"

void BackKeyEntry::Push(std::function<void()> action) {
    StackManager* stack = StackManager::Instance();
    if (!stack || pushed_) return;
    CallMethod entry;
    entry.fun = std::move(action);
    stack->Push(std::move(entry));
    pushed_ = true;
}

void BackKeyEntry::Pop() {
    if (!std::exchange(pushed_, false)) return;
    if (StackManager* stack = StackManager::Instance()) stack->Pop();
}
