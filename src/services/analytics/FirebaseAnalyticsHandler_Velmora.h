#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// Firebase Analytics: an event by name, with the level as "level_no" when there is one.
class FirebaseAnalyticsHandler_Velmora : public tl::Component, public tl::LazySingleton<FirebaseAnalyticsHandler_Velmora> {
public:
    // The service's name in the recorded events.
    static constexpr const char* kService = "FirebaseAnalyticsHandler_Velmora";
    // What the dependency check answers when the service can run.
    static constexpr const char* kAvailable = "Available";

    void Awake() override;
    // Checks the service's dependencies once; anything but available is logged.
    void Start() override;

    void LogEvent(const std::string& page);
    void LogEvent(const std::string& page, int levelNo);

    // The dependency check's answer (the desktop service always has what it needs).
    std::string dependencyStatus = kAvailable;
};
