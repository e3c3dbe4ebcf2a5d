#include "services/rate/RateAndShare.h"

#include <algorithm>
#include <vector>

#include "core/PreferenceKeys.h"
#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GameDataHandler.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServicesConfig.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/rate/RatePopHandler.h"

namespace {

bool Lists(const std::vector<int>& levels, int levelNumber) {
    return std::find(levels.begin(), levels.end(), levelNumber) != levels.end();
}

std::string Say(const std::string& key) { return VelmoraLibHandler_Velmora::Text(key); }

}  // namespace

const BaseData* RateAndShare::Config() {
    const ServerDataHandler* loader = ServerDataHandler::Instance();
    return loader ? loader->BaseData.get() : nullptr;
}

std::string RateAndShare::RatingAddress() {
    return std::string(VelmoraLibHandler_Velmora::kStorePage) + ServicesConfig::Current().AppId;
}

bool RateAndShare::HasRated() {
    const GameDataHandler* data = GameDataHandler::Instance();
    if (data && data->GameData && data->GameData->isRated) return true;
    return tl::PlayerPrefs::GetInt(PreferenceKeys::DoneWithRating) == 1 || tl::PlayerPrefs::GetInt(PreferenceKeys::CancelRating) == 1;
}

void RateAndShare::MarkRated(bool declined) {
    tl::PlayerPrefs::SetInt(declined ? PreferenceKeys::CancelRating : PreferenceKeys::DoneWithRating, 1);
    if (GameDataHandler* data = GameDataHandler::Instance(); data && data->GameData) {
        data->GameData->isRated = true;
        data->CheckInItSave();
    }
}

std::string RateAndShare::ShareText(NativeShare target) {
    std::string text;
    if (const BaseData* config = Config()) {
        switch (target) {
        case NativeShare::FACEBOOK:
        case NativeShare::INSTAGRAM: text = config->Share.FacebookShare; break;
        case NativeShare::TWITTER: text = config->Share.TwitterShare; break;
        case NativeShare::WHATSAPP: text = config->Share.WhatsAppShare; break;
        case NativeShare::COMMON: break;
        }
    }
    return text.empty() ? std::string(PluginManager::kShareMessage) : text;
}

void RateAndShare::ShowRatePopUp() {
    VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance();
    if (!bridge || !Config()) return;
    bridge->ShowAlertDialog(Say(kRateMessage), Say(kRateYes), Say(kCancel), NativeDialogType::RATEPOPUP);
}

void RateAndShare::ShowRatePopUp(int levelNumber) {
    if (RateInvitedAt(levelNumber)) ShowRatePopUp();
}

void RateAndShare::ShowSharePopUp() {
    VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance();
    const BaseData* config = Config();
    if (!bridge || !config) return;
    bridge->ShowAlertDialog(Say(config->SharePopUp.message), Say(kShareYes), Say(kCancel), NativeDialogType::SHAREPOPUP);
}

void RateAndShare::ShowSharePopUp(int levelNumber) {
    if (ShareInvitedAt(levelNumber)) ShowSharePopUp();
}

bool RateAndShare::RateInvitedAt(int levelNumber) {
    const BaseData* config = Config();
    return config && config->RatePopUp.isEnabled && Lists(config->RatePopUp.levelNumbers, levelNumber) && !HasRated();
}

bool RateAndShare::ShareInvitedAt(int levelNumber) {
    const BaseData* config = Config();
    return config && Lists(config->SharePopUp.levelNumbers, levelNumber);
}

void RateAndShare::CheckAfterLevelComplete(int levelNumber) {
    const BaseData* config = Config();
    if (!config) return;
    bool rateShown = false;
    if (!HasRated() && config->RatePopUp.isEnabled) {
        const bool listed = Lists(config->RatePopUp.levelNumbers, levelNumber);
        tl::Log::Line("Contains:", listed);
        if (listed) {
            if (RatePopHandler* handler = RatePopHandler::Instance()) rateShown = handler->ShowRatePopUp(levelNumber);
        }
    }
    if (!ShareInvitedAt(levelNumber)) return;
    // One question at a time: the share question waits for the rate pop-up to close.
    if (rateShown) {
        RatePopHandler::Instance()->WhenClosed([] { ShowSharePopUp(); });
    } else {
        ShowSharePopUp();
    }
}
