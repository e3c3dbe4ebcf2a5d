/*
 * Forwards events to the current AnalyticsSink and does nothing when none is set.
 */
#include "services/analytics/GameAnalytics_Handler_Velmora.h"

#include "platform/sdk/AnalyticsSink.h"

void GameAnalytics_Handler_Velmora::Awake() { SetInstance(this); }

void GameAnalytics_Handler_Velmora::LogEvent(const std::string& page) {
    if (tl::AnalyticsSink* sink = tl::AnalyticsSink::Current()) sink->Record(kService, page);
}

void GameAnalytics_Handler_Velmora::LogEvent(const std::string& page, int levelNo) {
    // The level travels as the numeric value, so the parameters before it are an empty object.
    if (tl::AnalyticsSink* sink = tl::AnalyticsSink::Current())
        sink->Record(kService, page, nlohmann::json::object(), static_cast<double>(levelNo));
}
