#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/ServiceEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"
#include "platform/scene/Singleton.h"
#include "platform/sdk/NativeCompanion.h"
#include "platform/sdk/NativeMessages.h"

class StackManager;

// The only place that talks to the maker's native companion library: toasts, the loading
// indicator, alert dialogs (one with a field for a promo code), the exit web page, sharing,
// reminders and the launcher icon. Sits on the services object "PluginManager", whose name
// the companion is told: its answers come back as messages to that object, on the game
// thread. Also owns the back key, through the back-action stack.
class VelmoraLibHandler_Velmora : public tl::Component,
                                  public tl::LazySingleton<VelmoraLibHandler_Velmora>,
                                  public tl::NativeMessageReceiver {
public:
    static constexpr const char* BACKBUTONCODE = "BTN_BACK";
    // The services object the companion answers to.
    static constexpr const char* kReceiverName = "PluginManager";
    // The app's id in the store, given with every reminder.
    static constexpr const char* kAppId = "com.trackline.game";
    // The title of every alert and reminder.
    static constexpr const char* kProductName = "Trackline";
    static constexpr const char* kExitQuestion = "Do you want to exit?";
    // Promoted games and the store page open here (a phone opens its store app instead).
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

    // The native object exists (made on the first tick).
    bool nativeFunctionalities = false;
    bool isWebViewShown = false;
    tl::Ref<::StackManager> StackManager;
    NativeDialogType nativeDialogType = NativeDialogType::NONE;

    // The promo code of the configuration and the coins it gives.
    struct PromoOffer {
        std::string code;
        int coins = 0;
    };
    // What the start-up learnt, as the bridge asks for it. Until the start-up sets them, the
    // bridge acts as offline with no configuration: no web page, no promo code.
    static inline std::function<bool()> Connectivity = [] { return false; };
    static inline std::function<std::optional<PromoOffer>()> Promo = [] { return std::optional<PromoOffer>{}; };
    // The configuration's choice for the back key on the main screens: 0 the exit question,
    // 1 the exit web page, 2 the exit page; nothing without a configuration.
    static inline std::function<std::optional<int>()> ExitPageAdType = [] { return std::optional<int>{}; };
    // The player declined the update dialog, or came back from the store page without
    // updating: the start-up goes on.
    static inline tl::Signal<> UpdateVersionCancel;
    // The player asked for the exit page (exit page kind 2).
    static inline tl::Signal<> ExitPage;
    // Answers that the services facade acts on: the share alert's "yes" (the system share),
    // the rate and update alerts' store page, an accepted promo code with its coins.
    static inline tl::Signal<> ShareAccepted;
    static inline tl::Signal<> StorePageAsked;
    static inline tl::Signal<int> PromoCodeAccepted;
    // The native object was made at the first tick.
    static inline tl::Signal<> NativeReady;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    bool IsGameAlreadyInstalled(const std::string& packageName);
    void ShowToast(const std::string& msg);
    void ShowLoading();
    void DismissLoading();
    // Shares `text` to a target app, or through the system share for COMMON.
    void NativeSharing(NativeShare target, const std::string& text);
    // Preloads the exit web page (an https address; anything else is refused).
    void LoadWebView(const std::string& page);
    void ShowWebView();
    void HideWebView();
    void ShowAlertDialog(const std::string& msg, const std::string& YesNameButton, const std::string& NoNameButton,
                         NativeDialogType kind);
    void ShowAlertPromoCode(NativeDialogType kind);
    void ShowAlertPromoCode(const std::string& msg, const std::string& YesNameButton, const std::string& NoNameButton,
                            NativeDialogType kind);
    void HideIcon(int HideDelayTime, int UnHideDelaytime);
    void UnHideIcon();
    std::string GetArchitecture() const;
    void SetLocalNotification(int id, long long timeInMilliSeconds, const std::string& message);
    void CancelNotification(int id);

    // The companion's answers.
    void AlertCallback(const std::string& eventName);
    void WebViewCallback(const std::string& action);
    void PromoCallback(const std::string& promocode);
    void OnShareAppNotFound(const std::string& packageName);
    void OnNativeMessage(const std::string& method, const std::string& argument) override;

    // What the back key does this frame (run by Update when the key goes down).
    void OnBackKey();

    // The text of `key` in the player's language; the key itself where the table has none.
    static std::string Text(const std::string& key);

    // The share target's app id (empty for COMMON).
    static std::string PackageOf(NativeShare target);

private:
    bool CallNative(const std::string& method, const std::vector<tl::NativeArg>& args = {});
    void OpenStorePage(const std::string& appId);
};
