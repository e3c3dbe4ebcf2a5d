#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Singleton.h"

namespace tl {
class AnalyticsSink;
}

// Page and progress events, fanned out to the four analytics services (Firebase, the social
// network's app events, the engine's analytics, GameAnalytics). Lives on the services object
// for the whole run, with the four services beside it and the sink they write to. The player
// can switch it all off on the settings page.
class AnalyticsHandler_Velmora : public tl::Component, public tl::LazySingleton<AnalyticsHandler_Velmora> {
public:
    // Event names are these enumerators' names.
    enum class Page : int {
        Menu_Page = 0,
        Game_Page = 1,
        Level_Completed = 2,
        Level_Failed = 3,
        Pause_To_Home = 4,
        Revive_Clicked = 5,
        Revive_Success = 6,
        VelmoraAd_Clicked = 7,
        None = 8,
    };

    AnalyticsHandler_Velmora();
    ~AnalyticsHandler_Velmora() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetReachedPage(Page page);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(Page page, int levelNo);
    void SetReachedPage(const std::string& page, int levelNo);

    Page ReachedPage = Page::None;

    // The player's choice, kept in the preferences (on unless switched off). Switching off
    // drops what waited to be sent.
    static bool Enabled();
    static void SetEnabled(bool enabled);

    // Writes to `folder` and posts to `uploadUrl` (empty: no posts) from now on; Awake uses
    // the data folder and the configured address.
    void Configure(const std::filesystem::path& folder, const std::string& uploadUrl);
    tl::AnalyticsSink* sink() const { return sink_.get(); }

private:
    void Send(const std::string& event, std::optional<int> levelNo);

    std::unique_ptr<tl::AnalyticsSink> sink_;
};
TL_ENUM_NAMES(AnalyticsHandler_Velmora::Page,
              {AnalyticsHandler_Velmora::Page::Menu_Page, "Menu_Page"},
              {AnalyticsHandler_Velmora::Page::Game_Page, "Game_Page"},
              {AnalyticsHandler_Velmora::Page::Level_Completed, "Level_Completed"},
              {AnalyticsHandler_Velmora::Page::Level_Failed, "Level_Failed"},
              {AnalyticsHandler_Velmora::Page::Pause_To_Home, "Pause_To_Home"},
              {AnalyticsHandler_Velmora::Page::Revive_Clicked, "Revive_Clicked"},
              {AnalyticsHandler_Velmora::Page::Revive_Success, "Revive_Success"},
              {AnalyticsHandler_Velmora::Page::VelmoraAd_Clicked, "VelmoraAd_Clicked"},
              {AnalyticsHandler_Velmora::Page::None, "None"})
