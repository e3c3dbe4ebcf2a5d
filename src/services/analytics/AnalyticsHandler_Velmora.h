#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Singleton.h"

// Page and progress events, fanned out to the analytics services. Lives on the services
// object for the whole run.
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

    void Awake() override;

    void SetReachedPage(Page page);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(Page page, int levelNo);
    void SetReachedPage(const std::string& page, int levelNo);

    Page ReachedPage = Page::None;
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
