/*
 * Keeps one reusable star pop-up and lets a caller queue an action for its closing.
 */
#include "services/rate/RatePopHandler.h"

#include <utility>

#include "services/PluginManager.h"
#include "services/rate/RatePopUp_Velmora.h"
#include "services/rate/RateShareSettings.h"

RatePopHandler* RatePopHandler::EnsureCreated() {
    if (RatePopHandler* live = Instance()) return live;
    tl::GameObject* services = tl::GameObject::Find(PluginManager::kObjectName);
    return services ? services->AddComponent<RatePopHandler>() : nullptr;
}

void RatePopHandler::Awake() { SetInstance(this); }

bool RatePopHandler::ShowRatePopUp(int level) {
    if (!RateShareSettings::RateInvitedAt(level)) return false;
    // Built on first use, and again once the reference is empty because the old pop-up went with
    // its scene.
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
    // There is room for one waiting action; a later call replaces it.
    rate->onClosed = std::move(next);
}
