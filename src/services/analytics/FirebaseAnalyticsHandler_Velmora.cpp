/*
 * Records events in the current AnalyticsSink, if there is one, under this service's name, and
 * logs an unavailable dependency status at start.
 */
#include "services/analytics/FirebaseAnalyticsHandler_Velmora.h"

#include "platform/scene/Log.h"
#include "platform/sdk/AnalyticsSink.h"

void FirebaseAnalyticsHandler_Velmora::Awake() { SetInstance(this); }

void FirebaseAnalyticsHandler_Velmora::Start() {
    // The status is only logged; LogEvent does not consult it.
    if (dependencyStatus != kAvailable)
        tl::Log::Error("Could not resolve all Firebase dependencies: " + dependencyStatus);
}

void FirebaseAnalyticsHandler_Velmora::LogEvent(const std::string& page) {
    if (tl::AnalyticsSink* sink = tl::AnalyticsSink::Current()) sink->Record(kService, page);
}

void FirebaseAnalyticsHandler_Velmora::LogEvent(const std::string& page, int levelNo) {
    if (tl::AnalyticsSink* sink = tl::AnalyticsSink::Current()) sink->Record(kService, page, {{"level_no", levelNo}});
}
