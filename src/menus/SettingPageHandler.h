#pragma once

#include <string>

#include "menus/MenuPage.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

class LanguageSelection;
class SocialPanel;
namespace tl {
class GameObject;
class Image;
class Text;
}  // namespace tl

// The settings page (page 1): the sound switch, sharing, more games, the way to the store and
// the language panel. The sound setting is read each time the page shows, so a change made in
// a level's pause menu is shown here too.
class SettingPageHandler : public MenuPage, public tl::LazySingleton<SettingPageHandler> {
public:
    // The sound button, whose picture and label show the state; its two pictures.
    tl::Ref<tl::Image> BTN_SOUND;
    std::string BTN_SOUND_ON = "ui/sound_on";
    std::string BTN_SOUND_OFF = "ui/sound_off";
    tl::Ref<tl::Text> soundLabel;
    // Not used by the buttons.
    tl::Ref<tl::GameObject> promoCode;
    // Opened by "BTN_LANGUAGE".
    tl::Ref<LanguageSelection> languagePanel;
    // The analytics switch, whose face and label show the state.
    tl::Ref<tl::Image> BTN_ANALYTICS;
    tl::Ref<tl::Text> analyticsLabel;
    // Opened by "BTN_FRIENDS": the player's profile and friends.
    tl::Ref<SocialPanel> socialPanel;

    void Dispatch(const std::string& click) override;
    // The sound button shows the stored setting.
    void ShowSoundState();
    // The analytics switch shows the stored choice.
    void ShowAnalyticsState();

    void Awake() override;
    void OnEnable() override;
};
