#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// GameAnalytics: a design event by name, with the level as the event's value when there is one.
class GameAnalytics_Handler_Velmora : public tl::Component, public tl::LazySingleton<GameAnalytics_Handler_Velmora> {
public:
    static constexpr const char* kService = "GameAnalytics_Handler_Velmora";

    void Awake() override;

    void LogEvent(const std::string& page);
    void LogEvent(const std::string& page, int levelNo);
};
