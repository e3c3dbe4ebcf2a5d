/*
 * Sends each page or progress event to the four service components on the same object, which
 * record it in the sink this component owns and publishes as current. Awake adds the services and
 * then creates the sink; Update pumps it. All SetReachedPage overloads meet in Send, which checks
 * the player's stored choice first.
 */
#include "services/analytics/AnalyticsHandler_Velmora.h"

#include "core/PreferenceKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/storage/AppData.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/ServicesConfig.h"
#include "services/analytics/EngineAnalyticsHandler_Velmora.h"
#include "services/analytics/FirebaseAnalyticsHandler_Velmora.h"
#include "services/analytics/GameAnalytics_Handler_Velmora.h"
#include "services/social/FacebookHandler_Velmora.h"

namespace {

// Reuses a component already on the object, so a service placed there beforehand is not added
// twice.
template <class T>
T* Beside(tl::GameObject* object) {
    if (T* found = object->GetComponent<T>()) return found;
    return object->AddComponent<T>();
}

}  // namespace

// Defaulted here, where AnalyticsSink is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
AnalyticsHandler_Velmora::AnalyticsHandler_Velmora() = default;
AnalyticsHandler_Velmora::~AnalyticsHandler_Velmora() = default;

void AnalyticsHandler_Velmora::Awake() {
    SetInstance(this);
    Beside<FirebaseAnalyticsHandler_Velmora>(gameObject());
    Beside<FacebookHandler_Velmora>(gameObject());
    Beside<EngineAnalyticsHandler_Velmora>(gameObject());
    Beside<GameAnalytics_Handler_Velmora>(gameObject());
    Configure(tl::AppData::Folder(), ServicesConfig::Current().AnalyticsURL);
}

void AnalyticsHandler_Velmora::Configure(const std::filesystem::path& folder, const std::string& uploadUrl) {
    sink_ = std::make_unique<tl::AnalyticsSink>(folder, uploadUrl);
    // The stored choice is applied before the sink becomes current, so the services do not reach
    // it in its default state.
    sink_->SetEnabled(Enabled());
    tl::AnalyticsSink::SetCurrent(sink_.get());
}

void AnalyticsHandler_Velmora::Update() {
    if (sink_) sink_->Pump(tl::Time::unscaledTime());
}

void AnalyticsHandler_Velmora::OnDestroy() {
    // sink_ is freed with this component, so the shared pointer must not outlive it. A sink that
    // another handler has since made current is left alone.
    if (tl::AnalyticsSink::Current() == sink_.get()) tl::AnalyticsSink::SetCurrent(nullptr);
}

// Only a stored 1 means off; a missing key reads as 0, hence on. That is why SetEnabled can switch
// on by deleting the key.
bool AnalyticsHandler_Velmora::Enabled() { return tl::PlayerPrefs::GetInt(PreferenceKeys::AnalyticsOff, 0) != 1; }

void AnalyticsHandler_Velmora::SetEnabled(bool enabled) {
    if (enabled) tl::PlayerPrefs::DeleteKey(PreferenceKeys::AnalyticsOff);
    else tl::PlayerPrefs::SetInt(PreferenceKeys::AnalyticsOff, 1);
    tl::Log::Line("Analytics: ", enabled);
    if (AnalyticsHandler_Velmora* live = Instance(); live && live->sink_) live->sink_->SetEnabled(enabled);
}

void AnalyticsHandler_Velmora::SetReachedPage(Page page) { Send(std::string(tl::EnumToString(page)), std::nullopt); }

void AnalyticsHandler_Velmora::SetReachedPage(const std::string& page) { Send(page, std::nullopt); }

void AnalyticsHandler_Velmora::SetReachedPage(Page page, int levelNo) { Send(std::string(tl::EnumToString(page)), levelNo); }

void AnalyticsHandler_Velmora::SetReachedPage(const std::string& page, int levelNo) { Send(page, levelNo); }

void AnalyticsHandler_Velmora::Send(const std::string& event, std::optional<int> levelNo) {
    // The stored choice is read at each event, so a switch made anywhere holds at once.
    const bool enabled = Enabled();
    if (sink_) sink_->SetEnabled(enabled);
    if (!enabled) return;
    tl::Log::Info("Analytics: " + event + (levelNo ? " level_no " + std::to_string(*levelNo) : std::string()));
    tl::GameObject* services = gameObject();
    auto fan = [&](auto* service) {
        if (!service) return;
        // The optional is tested for presence, not value, so level 0 is still sent.
        // Level_Completed with level 7 logs "Analytics: Level_Completed level_no 7", and each
        // service found gets the name and 7.
        if (levelNo) service->LogEvent(event, *levelNo);
        else service->LogEvent(event);
    };
    fan(services->GetComponent<FirebaseAnalyticsHandler_Velmora>());
    fan(services->GetComponent<FacebookHandler_Velmora>());
    fan(services->GetComponent<EngineAnalyticsHandler_Velmora>());
    fan(services->GetComponent<GameAnalytics_Handler_Velmora>());
}
