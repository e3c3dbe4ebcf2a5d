#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The connectivity probe: one request to a page that always answers. Any answer means the
// network is there; a transport failure, or no answer within `timeOut` seconds of the run's
// own clock, means it is not. The callback runs exactly once.
class InternetHandler : public tl::Component, public tl::LazySingleton<InternetHandler> {
public:
    float timeOut = 10.0f;
    float timer = 0.0f;  // not reset between probes: one probe per run
    bool failed = false;

    void Awake() override;
    void Update() override;
    // An empty address answers false at once, without a request.
    void CheckInternetConnection(const std::string& url, std::function<void(bool)> callback);

private:
    void Answer(bool connected);
    std::function<void(bool)> callback_;
    bool waiting_ = false;
};
