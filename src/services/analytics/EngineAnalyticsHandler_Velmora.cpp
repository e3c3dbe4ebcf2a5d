/*
 * Passes events to the current AnalyticsSink under this service's name, and drops them when no
 * sink is current.
 */
#include "services/analytics/EngineAnalyticsHandler_Velmora.h"

#include "platform/sdk/AnalyticsSink.h"

void EngineAnalyticsHandler_Velmora::Awake() { SetInstance(this); }

void EngineAnalyticsHandler_Velmora::LogEvent(const std::string& page) {
    if (tl::AnalyticsSink* sink = tl::AnalyticsSink::Current()) sink->Record(kService, page);
}

void EngineAnalyticsHandler_Velmora::LogEvent(const std::string& page, int levelNo) {
    // The event name doubles as the key: Level_Failed at level 4 passes 4 under "Level_Failed".
    if (tl::AnalyticsSink* sink = tl::AnalyticsSink::Current()) sink->Record(kService, page, {{page, levelNo}});
}
