#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"
#include "services/CallMethod.h"

// The back-action stack: a screen pushes what the back key should do when it opens and takes
// it off when it closes; the back key runs the top entry and leaves it where it is. Lives on
// the services object; the bridge finds it there.
class StackManager : public tl::Component, public tl::LazySingleton<StackManager> {
public:
    static constexpr const char* kBackObjectName = "BTN_BACK";

    // The entries, the last one on top.
    std::vector<CallMethod> pages;

    void Awake() override;

    void Push(CallMethod entry);
    // Takes the top entry off (nothing when empty).
    void Pop();
    // Runs the top entry without removing it. Answers false when the stack is empty.
    bool RunTop();
};
