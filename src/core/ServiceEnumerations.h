#pragma once

// Enumerations of the outside-service layer. The configuration documents carry them as
// integers, so the numbers are fixed.

#include <cstdint>

#include "platform/scene/EnumNames.h"

// Ad sources. 0 to 6 are networks the configuration may list; 7 to 9 are only ever
// run-time states of an ad slot.
enum class ADS : int32_t {
    VELMORA = 0,
    ENGINEADS = 1,
    ADMOB = 2,
    VUNGLE = 3,
    IRONSOURCE = 4,
    FACEBOOK = 5,
    APPLOVIN = 6,
    NONE = 7,
    LOADING = 8,
    NEWREQUEST = 9,
};
TL_ENUM_NAMES(ADS,
              {ADS::VELMORA, "VELMORA"},
              {ADS::ENGINEADS, "ENGINEADS"},
              {ADS::ADMOB, "ADMOB"},
              {ADS::VUNGLE, "VUNGLE"},
              {ADS::IRONSOURCE, "IRONSOURCE"},
              {ADS::FACEBOOK, "FACEBOOK"},
              {ADS::APPLOVIN, "APPLOVIN"},
              {ADS::NONE, "NONE"},
              {ADS::LOADING, "LOADING"},
              {ADS::NEWREQUEST, "NEWREQUEST"})

// How the network for the next ad request is chosen.
enum class ADSHOWINGTYPE : int32_t {
    NORMAL = 0,
    ROTATIONAL = 1,
    BACKUP_ROTATIONAL = 2,
};
TL_ENUM_NAMES(ADSHOWINGTYPE,
              {ADSHOWINGTYPE::NORMAL, "NORMAL"},
              {ADSHOWINGTYPE::ROTATIONAL, "ROTATIONAL"},
              {ADSHOWINGTYPE::BACKUP_ROTATIONAL, "BACKUP_ROTATIONAL"})

// What a rewarded video is being watched for.
enum class RewardType_Velmora : int32_t {
    None = 0,
    Coins = 1,
    DoubleReward = 2,
    WatchToResume = 3,
};
TL_ENUM_NAMES(RewardType_Velmora,
              {RewardType_Velmora::None, "None"},
              {RewardType_Velmora::Coins, "Coins"},
              {RewardType_Velmora::DoubleReward, "DoubleReward"},
              {RewardType_Velmora::WatchToResume, "WatchToResume"})

// Share targets of the native bridge; COMMON is the system share sheet.
enum class NativeShare : int32_t {
    FACEBOOK = 0,
    TWITTER = 1,
    WHATSAPP = 2,
    INSTAGRAM = 3,
    COMMON = 4,
};
TL_ENUM_NAMES(NativeShare,
              {NativeShare::FACEBOOK, "FACEBOOK"},
              {NativeShare::TWITTER, "TWITTER"},
              {NativeShare::WHATSAPP, "WHATSAPP"},
              {NativeShare::INSTAGRAM, "INSTAGRAM"},
              {NativeShare::COMMON, "COMMON"})

// What the native alert that is open was raised for.
enum class NativeDialogType : int32_t {
    EXITPAGE = 0,
    PROMOPAGE = 1,
    SHAREPOPUP = 2,
    RATEPOPUP = 3,
    UPDATEPOPUP = 4,
    WATCHVIDEO = 5,
    NONE = 6,
};
TL_ENUM_NAMES(NativeDialogType,
              {NativeDialogType::EXITPAGE, "EXITPAGE"},
              {NativeDialogType::PROMOPAGE, "PROMOPAGE"},
              {NativeDialogType::SHAREPOPUP, "SHAREPOPUP"},
              {NativeDialogType::RATEPOPUP, "RATEPOPUP"},
              {NativeDialogType::UPDATEPOPUP, "UPDATEPOPUP"},
              {NativeDialogType::WATCHVIDEO, "WATCHVIDEO"},
              {NativeDialogType::NONE, "NONE"})
