/*
 * Carries calls from the game to the native companion and brings its answers back. Outgoing calls
 * pass through CallNative, which skips them until Start has run; answers enter by method name
 * through OnNativeMessage. An alert answers only "yes" or "no", so nativeDialogType, set when the
 * alert is shown, tells AlertCallback which question was meant. Most results leave as signals for
 * other services to act on. The back key is handled here too, passing from an open alert to the
 * back-action stack and then to the exit handling.
 */
#include "services/VelmoraLibHandler_Velmora.h"

#include <cctype>
#include <string_view>
#include <sys/utsname.h>

#include "core/GameConstants.h"
#include "core/PreferenceKeys.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/UrlOpener.h"
#include "platform/storage/PlayerPrefs.h"
#include "localization/LanguageHandler.h"
#include "progress/GameDataHandler.h"
#include "services/StackManager.h"

namespace {

// Scenes whose screens do not answer the back key themselves: there the back key asks
// whether to leave the game. The menus and the levels open their own questions and pop-ups.
constexpr std::string_view kScenesWithoutBackScreens[] = {"StartScene", "BaseScene", "TitlePage", "LoadingPage"};

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes outside ASCII can have in a plain char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string ActiveSceneName() { return tl::SceneManager::GetActiveScene().name; }

std::string Say(const std::string& key) { return VelmoraLibHandler_Velmora::Text(key); }

}  // namespace

// The key doubles as the fallback text, so a phrase missing from the language table shows as its
// key instead of as an empty label.
std::string VelmoraLibHandler_Velmora::Text(const std::string& key) {
    std::string text = LanguageHandler::GetCurrentLanguageText(key);
    return text.empty() ? key : text;
}

void VelmoraLibHandler_Velmora::Awake() {
    SetInstance(this);
    // The companion's own words (the toast after a share) come from the language table too.
    tl::NativeCompanion::SetTextLookup(Say);
}

void VelmoraLibHandler_Velmora::Start() {
    // The member has the same name as the class and hides it here, hence the leading :: for the
    // global one.
    if (!StackManager) StackManager = ::StackManager::Instance();
    // CallNative refuses everything while this is false, so it must be set before the first call
    // below.
    nativeFunctionalities = true;
    CallNative("Initilize", {std::string(kReceiverName)});
    CallNative("createNotificationChannel",
               {std::string("channel name"), std::string("channel_description"), std::string("channel_id")});
    // The player is back: what an earlier run left scheduled is cancelled (the reminders listen).
    NativeReady.Raise();
}

void VelmoraLibHandler_Velmora::Update() {
    if (tl::Input::BackKeyDown()) OnBackKey();
}

void VelmoraLibHandler_Velmora::OnApplicationPause(bool paused) {
    // Back from the store page without updating: the start-up goes on with this version.
    if (!paused && nativeDialogType == NativeDialogType::UPDATEPOPUP) {
        // Cleared before the signal, so that a further pause and return does not raise it again
        // and a listener that opens a new dialog keeps the type it sets.
        nativeDialogType = NativeDialogType::NONE;
        UpdateVersionCancel.Raise();
    }
}

bool VelmoraLibHandler_Velmora::CallNative(const std::string& method, const std::vector<tl::NativeArg>& args) {
    if (!nativeFunctionalities) {
        tl::Log::Warning("Native call " + method + " before the companion was made: skipped");
        return false;
    }
    return tl::NativeCompanion::Call(method, args);
}

// Also false when asked before Start, because CallNative then skips the question.
bool VelmoraLibHandler_Velmora::IsGameAlreadyInstalled(const std::string& packageName) {
    return CallNative("isAppInstalled", {packageName});
}

void VelmoraLibHandler_Velmora::ShowToast(const std::string& msg) { CallNative("showMessage", {msg}); }

void VelmoraLibHandler_Velmora::ShowLoading() { CallNative("showLoading", {Say("Loading"), Say("Wait")}); }

void VelmoraLibHandler_Velmora::DismissLoading() { CallNative("dismissLoading"); }

std::string VelmoraLibHandler_Velmora::PackageOf(NativeShare target) {
    switch (target) {
    case NativeShare::FACEBOOK: return GameConstants::FB_PACKAGENAME;
    case NativeShare::TWITTER: return GameConstants::TWITTER_PACKAGENAME;
    case NativeShare::WHATSAPP: return GameConstants::WHATSAPP_PACKAGENAME;
    case NativeShare::INSTAGRAM: return "com.instagram.android";
    case NativeShare::COMMON: break;
    }
    // COMMON has no package of its own; NativeSharing handles it before asking for one.
    return {};
}

void VelmoraLibHandler_Velmora::NativeSharing(NativeShare target, const std::string& text) {
    if (target == NativeShare::COMMON) {
        CallNative("nativeIntentShare", {text});
    } else {
        CallNative("nativeShare", {PackageOf(target), text});
    }
}

void VelmoraLibHandler_Velmora::LoadWebView(const std::string& page) {
    CallNative("showWebView", {page, std::string(kReceiverName)});
}

void VelmoraLibHandler_Velmora::ShowWebView() {
    const std::string scene = ActiveSceneName();
    if (scene == "SampleScene" || scene == "BaseScene" || !Connectivity()) return;
    isWebViewShown = true;
    CallNative("showWebView");
}

void VelmoraLibHandler_Velmora::HideWebView() {
    if (!Connectivity()) return;
    isWebViewShown = false;
    CallNative("hideWebView");
}

void VelmoraLibHandler_Velmora::ShowAlertDialog(const std::string& msg, const std::string& YesNameButton,
                                                const std::string& NoNameButton, NativeDialogType kind) {
    // Set before the native call, so that the type is right however soon the answer comes.
    nativeDialogType = kind;
    CallNative("showAlertDialog", {std::string(kProductName), msg, YesNameButton, NoNameButton, false});
}

void VelmoraLibHandler_Velmora::ShowAlertPromoCode(NativeDialogType kind) {
    ShowAlertPromoCode(Say("Enter PromoCode"), Say("Apply"), Say("Cancel"), kind);
}

void VelmoraLibHandler_Velmora::ShowAlertPromoCode(const std::string& msg, const std::string& YesNameButton,
                                                   const std::string& NoNameButton, NativeDialogType kind) {
    nativeDialogType = kind;
    // The same native dialog as ShowAlertDialog; the last argument, true here and false there, is
    // what sets the promo code form apart.
    CallNative("showAlertDialog", {std::string(kProductName), msg, YesNameButton, NoNameButton, true});
}

void VelmoraLibHandler_Velmora::HideIcon(int HideDelayTime, int UnHideDelaytime) {
    CallNative("hideIcon", {std::int64_t{HideDelayTime}, std::int64_t{UnHideDelaytime}});
}

void VelmoraLibHandler_Velmora::UnHideIcon() { CallNative("unHideIcon"); }

std::string VelmoraLibHandler_Velmora::GetArchitecture() const {
    // The system's own name for the processor, as "os.arch" gives it on a phone.
    utsname info{};
    std::string arch = ::uname(&info) == 0 ? std::string(info.machine) : std::string();
    // Only the first three characters are kept, in capitals: "x86_64" gives "X86" and "aarch64"
    // gives "AAR". When uname fails the result is an empty string.
    arch = arch.substr(0, 3);
    for (char& c : arch) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return arch;
}

// The id is what CancelNotification needs to take the notification back, and "channel_id" must
// match the channel that Start creates.
void VelmoraLibHandler_Velmora::SetLocalNotification(int id, long long timeInMilliSeconds, const std::string& message) {
    CallNative("SetNotification", {std::int64_t{id}, std::int64_t{timeInMilliSeconds}, std::string(kProductName), message,
                                   std::string("ic_onesignal_large_icon_default"), std::string("ic_stat_onesignal_default"),
                                   std::string(kAppId), std::string("channel_id")});
}

void VelmoraLibHandler_Velmora::CancelNotification(int id) { CallNative("CancelNotification", {std::int64_t{id}}); }

void VelmoraLibHandler_Velmora::OpenStorePage(const std::string& appId) { tl::UrlOpener::Open(kStorePage + appId); }

// The meaning of the answer depends on the dialog shown last. Any text other than "yes" or "no"
// does nothing, and so does "no" for every kind but the update dialog.
void VelmoraLibHandler_Velmora::AlertCallback(const std::string& eventName) {
    const bool yes = eventName == "yes";
    const bool no = eventName == "no";
    switch (nativeDialogType) {
    case NativeDialogType::EXITPAGE:
        if (yes) {
            tl::Log::Info("Exit: the player leaves the game");
            tl::Engine::Get().RequestQuit();
        }
        break;
    case NativeDialogType::SHAREPOPUP:
        if (yes) ShareAccepted.Raise();
        break;
    case NativeDialogType::RATEPOPUP:
        if (yes) {
            StorePageAsked.Raise();
            if (GameDataHandler* data = GameDataHandler::Instance(); data && data->GameData) data->GameData->isRated = true;
        }
        break;
    case NativeDialogType::UPDATEPOPUP:
        if (yes) {
            // The type is left for the listener to clear, as StartupChain does. If it still stands
            // when the player returns, OnApplicationPause raises UpdateVersionCancel instead.
            StorePageAsked.Raise();
        } else if (no) {
            // Cleared first, so that OnApplicationPause does not raise the same signal a second
            // time.
            nativeDialogType = NativeDialogType::NONE;
            UpdateVersionCancel.Raise();
        }
        break;
    default:
        break;
    }
}

// "close", "no" and "rateit" are fixed words; any other text that is not empty is taken as an app
// id.
void VelmoraLibHandler_Velmora::WebViewCallback(const std::string& action) {
    if (action == "close") {
        if (GameDataHandler* data = GameDataHandler::Instance()) data->CheckInItSave();
        tl::Engine::Get().RequestQuit();
    } else if (action == "no") {
        HideWebView();
    } else if (action == "rateit") {
        StorePageAsked.Raise();
    } else if (!action.empty()) {
        // A promoted game: its store page.
        OpenStorePage(action);
    }
}

// The checks run in order, and the first to fail shows its toast and ends the call: connection,
// code, earlier use.
void VelmoraLibHandler_Velmora::PromoCallback(const std::string& promocode) {
    if (!Connectivity()) {
        ShowToast(Say("Internet Not Available"));
        return;
    }
    const std::optional<PromoOffer> offer = Promo();
    // Having no offer counts as a wrong code. Case is ignored on both sides, so "Gift" matches
    // "GIFT".
    if (!offer || Lower(promocode) != Lower(offer->code)) {
        ShowToast(Say("Invalid PromoCode"));
        return;
    }
    GameDataHandler* data = GameDataHandler::Instance();
    if (data && data->GameData && data->GameData->isPromoCodeApplied) {
        ShowToast(Say("Promo Code is valid for one time..!"));
        return;
    }
    PromoCodeAccepted.Raise(offer->coins);
    // This mark is what the check above reads, so a later entry of the same code is turned down.
    if (data && data->GameData) data->GameData->isPromoCodeApplied = true;
    ShowToast(Say("Promo Code Applied Successfully..!"));
}

void VelmoraLibHandler_Velmora::OnShareAppNotFound(const std::string& packageName) {
    const std::pair<const char*, const char*> toasts[] = {{"com.facebook.katana", "Facebook App Not Installed"},
                                                          {"com.whatsapp", "WhatsApp  Not Installed"},
                                                          {"com.twitter.android", "Twitter App Not Installed"},
                                                          {"com.instagram.android", "Instagram App Not Installed"}};
    // A package that is not in the list shows no toast.
    for (const auto& [id, text] : toasts) {
        if (packageName == id) ShowToast(Say(text));
    }
}

void VelmoraLibHandler_Velmora::OnNativeMessage(const std::string& method, const std::string& argument) {
    if (method == "AlertCallback") {
        AlertCallback(argument);
    } else if (method == "WebViewCallback") {
        WebViewCallback(argument);
    } else if (method == "PromoCallback") {
        PromoCallback(argument);
    } else if (method == "OnShareAppNotFound") {
        OnShareAppNotFound(argument);
    } else {
        tl::Log::Warning("Native answer " + method + " is not one the game knows");
    }
}

// Tries the takers in a fixed order and stops at the first that handles the key: an open alert,
// the top of the stack, then the exit handling of the scenes listed above.
void VelmoraLibHandler_Velmora::OnBackKey() {
    // An open alert takes the back key first and closes as its "no", as a phone's does.
    if (tl::NativeCompanion::DialogOpen()) {
        tl::NativeCompanion::PressDialogButton(false);
        return;
    }
    // The stack registers itself when it is made; one made before the bridge is found here.
    if (!StackManager) StackManager = ::StackManager::Instance();
    // RunTop answers true whenever the stack has an entry, even one with no action set, so a
    // screen on the stack keeps the key from reaching the exit question.
    if (::StackManager* stack = StackManager.get(); stack && stack->RunTop()) return;

    const std::string scene = ActiveSceneName();
    bool ownBack = true;
    // ownBack stays true only if the scene matches none of the names; such a scene deals with the
    // key itself.
    for (std::string_view s : kScenesWithoutBackScreens) ownBack = ownBack && scene != s;
    if (ownBack) return;

    if (Connectivity()) {
        // The configured kind decides: 2 raises ExitPage, 1 toggles the web view, 0 goes on to the
        // question below, and any other number does nothing. Offline or without a configuration
        // the question is asked as well.
        if (const std::optional<int> kind = ExitPageAdType()) {
            if (*kind == 2) {
                ExitPage.Raise();
                return;
            }
            if (*kind == 1) {
                if (isWebViewShown) {
                    HideWebView();
                } else {
                    ShowWebView();
                }
                return;
            }
            if (*kind != 0) return;
        }
    }
    // The answer returns through AlertCallback, where "yes" under EXITPAGE requests the quit.
    ShowAlertDialog(Say(kExitQuestion), Say("Yes"), Say("No"), NativeDialogType::EXITPAGE);
}
