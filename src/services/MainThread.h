#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"

// The services object's part that runs, once per frame, what other threads queued for the
// game thread (answers of web requests and outside libraries).
class MainThread : public tl::Component {
public:
    // Any thread.
    static void Call(std::function<void()> function);
    static void Call(std::function<void(const std::string&)> call, std::string parameter);

    void Update() override;
};
