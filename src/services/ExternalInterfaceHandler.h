#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// One entry point through which game screens ask for a service by command code. Created on
// first use on an object of its own that survives scene loads; it keeps only the last
// command's code, text and callback. Several commands only leave a log line; a score that
// parses and an achievement slot with an id go on to the games service.
class ExternalInterfaceHandler : public tl::Component {
public:
    using Callback = std::function<void(eBUTTON_CALL_STATE, const std::string&)>;

    Callback OnInterfaceCallback;
    eBUTTON_CALL_STATE mButtonState = eBUTTON_CALL_STATE::None;
    std::string _status;
    // The games service's achievement ids, one per slot 1 to 30.
    std::array<std::string, 30> _AchievementIDs;

    // Command code 23 asks for the promo code; it has no name among the game's codes.
    static constexpr eBUTTON_CALL_STATE kPromoCode = static_cast<eBUTTON_CALL_STATE>(23);

    ExternalInterfaceHandler();

    // The dispatcher, created (and kept across scene loads) on first use.
    static ExternalInterfaceHandler* Instance();

    void OnExternalCallFromGame(eBUTTON_CALL_STATE _touchState, const std::string& _dataToPass, Callback onCallBack,
                                eACHIEVEMENTS_STATE _achievementId, eADS_STATE mAdsState);
    // Calls the last command's callback, if it came with one.
    void OnReturn();
    // The id of an achievement slot: slots 1 to 30, anything else the empty text.
    const std::string& AchievementId(eACHIEVEMENTS_STATE slot) const;

private:
    static inline tl::Ref<ExternalInterfaceHandler> mInstance;
};
