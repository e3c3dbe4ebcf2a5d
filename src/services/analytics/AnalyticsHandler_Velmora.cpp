#include "services/analytics/AnalyticsHandler_Velmora.h"

#include "platform/scene/Log.h"

void AnalyticsHandler_Velmora::Awake() { SetInstance(this); }

void AnalyticsHandler_Velmora::SetReachedPage(Page page) { SetReachedPage(std::string(tl::EnumToString(page))); }

void AnalyticsHandler_Velmora::SetReachedPage(const std::string& page) { tl::Log::Info("Analytics: " + page); }

void AnalyticsHandler_Velmora::SetReachedPage(Page page, int levelNo) {
    SetReachedPage(std::string(tl::EnumToString(page)), levelNo);
}

void AnalyticsHandler_Velmora::SetReachedPage(const std::string& page, int levelNo) {
    tl::Log::Info("Analytics: " + page + " level_no " + std::to_string(levelNo));
}
