/*
 * Answers whether the player may be asked to rate or share, and supplies the texts and address for
 * it. Each call reads the current configuration afresh, and the memory of a rating is kept in both
 * the save data and the preferences.
 */
#include "services/rate/RateShareSettings.h"

#include <algorithm>
#include <vector>

#include "core/PreferenceKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GameDataHandler.h"
#include "services/BaseData.h"
#include "services/ServerDataHandler.h"
#include "services/ServicesConfig.h"
#include "services/VelmoraLibHandler_Velmora.h"

namespace {

bool Lists(const std::vector<int>& levels, int levelNumber) {
    return std::find(levels.begin(), levels.end(), levelNumber) != levels.end();
}

}  // namespace

// Null while there is no loader or it holds no document, so callers have to check.
const BaseData* RateShareSettings::Config() {
    const ServerDataHandler* loader = ServerDataHandler::Instance();
    return loader ? loader->BaseData.get() : nullptr;
}

std::string RateShareSettings::RatingAddress() {
    return std::string(VelmoraLibHandler_Velmora::kStorePage) + ServicesConfig::Current().AppId;
}

std::string RateShareSettings::ConfiguredShareText(NativeShare target) {
    const BaseData* config = Config();
    if (!config) return {};
    switch (target) {
    case NativeShare::FACEBOOK:
    // Instagram has no text of its own and uses the Facebook one.
    case NativeShare::INSTAGRAM: return config->Share.FacebookShare;
    case NativeShare::TWITTER: return config->Share.TwitterShare;
    case NativeShare::WHATSAPP: return config->Share.WhatsAppShare;
    case NativeShare::COMMON: break;
    }
    return {};
}

bool RateShareSettings::HasRated() {
    const GameDataHandler* data = GameDataHandler::Instance();
    if (data && data->GameData && data->GameData->isRated) return true;
    // The preferences alone are enough, so a rating is still known while the save data is not
    // loaded.
    return tl::PlayerPrefs::GetInt(PreferenceKeys::DoneWithRating) == 1 || tl::PlayerPrefs::GetInt(PreferenceKeys::CancelRating) == 1;
}

// `declined` only selects the preference; isRated becomes true either way, and HasRated does not
// tell the two apart.
void RateShareSettings::MarkRated(bool declined) {
    tl::PlayerPrefs::SetInt(declined ? PreferenceKeys::CancelRating : PreferenceKeys::DoneWithRating, 1);
    if (GameDataHandler* data = GameDataHandler::Instance(); data && data->GameData) {
        data->GameData->isRated = true;
        data->CheckInItSave();
    }
}

bool RateShareSettings::RateInvitedAt(int levelNumber) {
    const BaseData* config = Config();
    return config && config->RatePopUp.isEnabled && Lists(config->RatePopUp.levelNumbers, levelNumber) && !HasRated();
}

// Unlike the rate invitation, this has no enabled flag and no memory, so a listed level invites
// each time it is completed.
bool RateShareSettings::ShareInvitedAt(int levelNumber) {
    const BaseData* config = Config();
    return config && Lists(config->SharePopUp.levelNumbers, levelNumber);
}

