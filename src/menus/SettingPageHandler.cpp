/*
 * Answers the clicks of the settings page and keeps its sound and analytics switches in step with
 * their settings. Dispatch routes a button's name to the setting, service, page or panel behind
 * it. A switch is changed in its setting first and then redrawn from what the setting reports, so
 * the button shows the real state and not an assumed one. OnEnable does the same redraw, together
 * with the coin balance.
 */
#include "menus/SettingPageHandler.h"

#include "core/ServiceEnumerations.h"
#include "core/SoundSetting.h"
#include "localization/LanguageHandler.h"
#include "localization/UITextObserver.h"
#include "menus/LanguageSelection.h"
#include "menus/SocialPanel.h"
#include "menus/UIHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/PluginManager.h"

namespace {

// The sound button's face for each state: bright while sound is on, quiet while muted.
constexpr tl::Color kSoundOn{0.20f, 0.66f, 0.34f, 1.0f};
constexpr tl::Color kSoundOff{0.22f, 0.27f, 0.36f, 0.95f};

}  // namespace

void SettingPageHandler::Awake() { SetInstance(this); }

void SettingPageHandler::OnEnable() {
    ShowSoundState();
    ShowAnalyticsState();
    ShowCoins(StoredCoins());
}

namespace {

// A switch's face: bright while on, quiet while off; the label follows the language through
// its observer, which is told the new key.
void ShowSwitch(tl::Image* button, tl::Text* label, bool on, const std::string& onKey, const std::string& offKey) {
    if (button) button->color = on ? kSoundOn : kSoundOff;
    if (label) {
        const std::string& key = on ? onKey : offKey;
        // The observer needs the new key as well: with the old one, a later change of language
        // would bring back the wording of the previous state.
        if (auto* observer = label->GetComponent<UITextObserver>()) observer->key = key;
        label->text = LanguageHandler::GetCurrentLanguageText(key);
    }
}

}  // namespace

void SettingPageHandler::ShowSoundState() {
    // The picture is chosen by `muted`, but the face and label by its opposite, because ShowSwitch
    // takes true to mean on.
    const bool muted = SoundSetting::Muted();
    if (tl::Image* button = BTN_SOUND.get()) button->sprite = muted ? BTN_SOUND_OFF : BTN_SOUND_ON;
    ShowSwitch(BTN_SOUND.get(), soundLabel.get(), !muted, "SOUND ON", "SOUND OFF");
}

void SettingPageHandler::ShowAnalyticsState() {
    ShowSwitch(BTN_ANALYTICS.get(), analyticsLabel.get(), AnalyticsHandler_Velmora::Enabled(), "ANALYTICS ON", "ANALYTICS OFF");
}

void SettingPageHandler::Dispatch(const std::string& click) {
    UIHandler* ui = UIHandler::Instance();
    // The UI handler, the plugin manager and the panels may be missing; a click that needs one of
    // them then does nothing beyond its log line. A name that matches no branch is ignored.
    if (click == "BTN_SOUND") {
        tl::Log::Info("BTN_SOUND");
        SoundSetting::Toggle();
        ShowSoundState();
    } else if (click == "BTN_SHARE") {
        if (PluginManager* services = PluginManager::Instance()) services->NativeShare(NativeShare::COMMON);
        else tl::Log::Info("PluginManager: NativeShare");
    } else if (click == "BTN_MORE_GAMES") {
        tl::Log::Info("BTN_MORE_GAMES");
        if (PluginManager* services = PluginManager::Instance()) services->MoreGames();
    } else if (click == "TEX_COINS_PLUS" || click == "BTN_STORE") {
        if (ui) ui->RequestToEnableObject(UIHandler::kStorePage);
    } else if (click == "BTN_BACK") {
        if (ui) ui->RequestToEnableObject(UIHandler::kMainPage);
    } else if (click == "BTN_ANALYTICS") {
        AnalyticsHandler_Velmora::SetEnabled(!AnalyticsHandler_Velmora::Enabled());
        ShowAnalyticsState();
    } else if (click == "BTN_FRIENDS") {
        if (SocialPanel* panel = socialPanel.get()) panel->Open();
    } else if (click == "BTN_LANGUAGE") {
        if (LanguageSelection* panel = languagePanel.get()) panel->Open();
    }
}
