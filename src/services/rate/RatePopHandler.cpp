#include "services/rate/RatePopHandler.h"

#include <utility>

#include "platform/scene/SceneManager.h"
#include "services/PluginManager.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/rate/RatePopUp_Velmora.h"
#include "services/rate/RateShareSettings.h"

RatePopHandler* RatePopHandler::EnsureCreated() {
    if (RatePopHandler* live = Instance()) return live;
    tl::GameObject* services = tl::GameObject::Find(PluginManager::kObjectName);
    return services ? services->AddComponent<RatePopHandler>() : nullptr;
}

void RatePopHandler::Awake() {
    SetInstance(this);
    unloadedListener_ = tl::SceneManager::AddSceneUnloaded([](const tl::Scene&) {
        VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance();
        if (bridge && bridge->nativeDialogType == NativeDialogType::SHAREPOPUP) bridge->DismissAlert();
    });
}

void RatePopHandler::OnDestroy() {
    if (unloadedListener_ >= 0) tl::SceneManager::RemoveListener(unloadedListener_);
    unloadedListener_ = -1;
}

bool RatePopHandler::ShowRatePopUp(int level) {
    if (!RateShareSettings::RateInvitedAt(level)) return false;
    if (!RatePopObj) RatePopObj = RatePopUp_Velmora::Build();
    RatePopObj->SetActive(true);
    return true;
}

void RatePopHandler::WhenClosed(std::function<void()> next) {
    tl::GameObject* popUp = RatePopObj.get();
    RatePopUp_Velmora* rate = popUp ? popUp->GetComponent<RatePopUp_Velmora>() : nullptr;
    if (!rate || !popUp->activeSelf()) {
        next();
        return;
    }
    rate->onClosed = std::move(next);
}
