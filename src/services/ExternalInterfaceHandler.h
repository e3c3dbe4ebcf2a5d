#pragma once

#include <functional>
#include <string>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// One entry point through which game screens ask for a service by command code. Created on
// first use on an object of its own that survives scene loads; it keeps only the last
// command's code, text and callback.
class ExternalInterfaceHandler : public tl::Component {
public:
    using Callback = std::function<void(eBUTTON_CALL_STATE, const std::string&)>;

    Callback OnInterfaceCallback;
    eBUTTON_CALL_STATE mButtonState = eBUTTON_CALL_STATE::None;
    std::string _status;

    // The dispatcher, created (and kept across scene loads) on first use.
    static ExternalInterfaceHandler* Instance();

    void OnExternalCallFromGame(eBUTTON_CALL_STATE _touchState, const std::string& _dataToPass, Callback onCallBack,
                                eACHIEVEMENTS_STATE _achievementId, eADS_STATE mAdsState);
    // Calls the last command's callback, if it came with one.
    void OnReturn();

private:
    static inline tl::Ref<ExternalInterfaceHandler> mInstance;
};
