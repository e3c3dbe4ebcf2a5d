#include "services/ExternalInterfaceHandler.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "services/FacebookHandler.h"
#include "services/PluginManager.h"

ExternalInterfaceHandler* ExternalInterfaceHandler::Instance() {
    if (!mInstance) {
        tl::GameObject* g = tl::GameObject::Create("ExternalInterfaceHandler");
        tl::DontDestroyOnLoad(g);
        mInstance = g->AddComponent<ExternalInterfaceHandler>();
    }
    return mInstance.get();
}

void ExternalInterfaceHandler::OnExternalCallFromGame(eBUTTON_CALL_STATE _touchState, const std::string& _dataToPass,
                                                      Callback onCallBack, eACHIEVEMENTS_STATE /*_achievementId*/,
                                                      eADS_STATE mAdsState) {
    OnInterfaceCallback = std::move(onCallBack);
    _status = _dataToPass;
    mButtonState = _touchState;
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
    case eBUTTON_CALL_STATE::ShowFullScreenAds:
        if (mAdsState == eADS_STATE::GamePlay) {
            if (PluginManager* plugin = PluginManager::Instance()) plugin->RequestInterstitial();
        } else if (mAdsState == eADS_STATE::None) {
            tl::Log::Info("No Ads");
        }
        break;
    default:
        // Score and achievement submission arrive with the games service.
        break;
    }
}

void ExternalInterfaceHandler::OnReturn() {
    if (OnInterfaceCallback) OnInterfaceCallback(mButtonState, _status);
}
