#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The engine's analytics service: a custom event by name, with the level as a parameter named
// after the event when there is one.
class EngineAnalyticsHandler_Velmora : public tl::Component, public tl::LazySingleton<EngineAnalyticsHandler_Velmora> {
public:
    static constexpr const char* kService = "EngineAnalyticsHandler_Velmora";

    void Awake() override;

    void LogEvent(const std::string& page);
    void LogEvent(const std::string& page, int levelNo);
};
