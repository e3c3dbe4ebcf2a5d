/*
 * Dispatches a screen's command code to the service that handles it: the plugin facade, the
 * Facebook share or the score service. OnExternalCallFromGame first stores the code, text and
 * callback, then acts on the code; OnReturn later hands the stored code and text to that callback.
 * Achievement ids are copied from GamesIds at construction and looked up by slot when one is
 * submitted.
 */
#include "services/ExternalInterfaceHandler.h"

#include <charconv>
#include <system_error>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "services/FacebookHandler.h"
#include "services/PluginManager.h"
#include "services/games/GSConfig.h"
#include "services/games/GamesIds.h"

namespace {

// Whether the text is a decimal integer that fits 32 bits: a sign may lead, and spaces may
// stand around it, as the games service's own parse allows.
bool ParsesAsInteger(const std::string& text, int* parsed = nullptr) {
    std::size_t from = text.find_first_not_of(" \t");
    const std::size_t to = text.find_last_not_of(" \t");
    if (from == std::string::npos) return false;
    // std::from_chars accepts a minus but no plus, so a leading plus is skipped: " +42 " gives 42.
    // In "+-5" the plus stays, which makes the parse fail instead of yielding -5.
    if (text[from] == '+' && from < to && text[from + 1] != '-') ++from;
    int value = 0;
    const char* end = text.data() + to + 1;
    const auto [stop, error] = std::from_chars(text.data() + from, end, value);
    // The error code catches values outside 32 bits and text without digits; the end check refuses
    // leftovers, as in "12x" or "1.5".
    if (error != std::errc() || stop != end) return false;
    if (parsed) *parsed = value;
    return true;
}

}  // namespace

ExternalInterfaceHandler::ExternalInterfaceHandler() {
    // The games service account's achievement ids.
    for (std::size_t i = 0; i < _AchievementIDs.size(); ++i) _AchievementIDs[i] = GamesIds::SlotId(static_cast<int>(i) + 1);
}

const std::string& ExternalInterfaceHandler::AchievementId(eACHIEVEMENTS_STATE slot) const {
    // Static because the function returns a reference, which must outlive the call when no slot
    // matches.
    static const std::string none;
    const int n = static_cast<int>(slot);
    // Slots count from 1 and the array from 0, so slot 30 reads element 29, while 0 and 31 give
    // the empty text.
    return n >= 1 && n <= static_cast<int>(_AchievementIDs.size()) ? _AchievementIDs[static_cast<std::size_t>(n - 1)] : none;
}

ExternalInterfaceHandler* ExternalInterfaceHandler::Instance() {
    if (!mInstance) {
        tl::GameObject* g = tl::GameObject::Create("ExternalInterfaceHandler");
        tl::DontDestroyOnLoad(g);
        mInstance = g->AddComponent<ExternalInterfaceHandler>();
    }
    return mInstance.get();
}

void ExternalInterfaceHandler::OnExternalCallFromGame(eBUTTON_CALL_STATE _touchState, const std::string& _dataToPass,
                                                      Callback onCallBack, eACHIEVEMENTS_STATE _achievementId,
                                                      eADS_STATE mAdsState) {
    // Stored before the dispatch, so OnReturn also answers commands that do nothing but log. Each
    // call replaces the previous callback, even with an empty one.
    OnInterfaceCallback = std::move(onCallBack);
    _status = _dataToPass;
    mButtonState = _touchState;
    // The promo code's command has no name among the codes the game sends.
    if (_touchState == kPromoCode) {
        tl::Log::Info("Promo Code");
        return;
    }
    switch (_touchState) {
    case eBUTTON_CALL_STATE::None:
        tl::Log::Info("Test call");
        break;
    case eBUTTON_CALL_STATE::SignIn:
        tl::Log::Info("Sign in");
        break;
    case eBUTTON_CALL_STATE::MoreGames:
        if (PluginManager* plugin = PluginManager::Instance()) plugin->MoreGames();
        break;
    case eBUTTON_CALL_STATE::ShareIt:
        FacebookHandler::Share();
        break;
    case eBUTTON_CALL_STATE::SubmitScore: {
        int score = 0;
        const bool parsed = ParsesAsInteger(_dataToPass, &score);
        tl::Log::Line("Score To Submit  : ", parsed);
        // Text that is not an integer submits nothing; the log line above records whether the
        // parse succeeded, not the score.
        if (parsed) GSConfig::SubmitScore(score);
        break;
    }
    case eBUTTON_CALL_STATE::SubmitAchievement:
        // An empty id covers both a slot outside the range and a slot without an id, and neither
        // reaches the plugin.
        if (const std::string& id = AchievementId(_achievementId); !id.empty()) {
            tl::Log::Info("Submit achievemetn call " + id);
            tl::Log::Info("Submit achievemetn call ");
            if (PluginManager* plugin = PluginManager::Instance()) plugin->UnlockAchievment(id);
        }
        break;
    case eBUTTON_CALL_STATE::ShowFullScreenAds:
        if (mAdsState == eADS_STATE::GamePlay) {
            if (PluginManager* plugin = PluginManager::Instance()) plugin->RequestInterstitial();
        } else if (mAdsState == eADS_STATE::None) {
            tl::Log::Info("No Ads");
        }
        break;
    default:
        // The other codes (sign-out, the games service's pages, rating, pop-up ads, exit) are
        // answered by the screens that send them.
        break;
    }
}

void ExternalInterfaceHandler::OnReturn() {
    // The callback is kept after the call, so a second OnReturn repeats it with the same code and
    // text.
    if (OnInterfaceCallback) OnInterfaceCallback(mButtonState, _status);
}
