/*
 * Puts the rate and share questions to the player, either as native alerts through the bridge or,
 * after a completed level, as the star pop-up of RatePopHandler. RateShareSettings decides whether
 * a level qualifies; nothing is stored here.
 */
#include "services/rate/RateAndShare.h"

#include <string>

#include "platform/scene/Log.h"
#include "services/BaseData.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/rate/RatePopHandler.h"
#include "services/rate/RateShareSettings.h"

namespace {

std::string Say(const std::string& key) { return VelmoraLibHandler_Velmora::Text(key); }

}  // namespace

void RateAndShare::ShowRatePopUp() {
    VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance();
    // The configuration supplies no text here, but without it no question is asked.
    if (!bridge || !RateShareSettings::Config()) return;
    bridge->ShowAlertDialog(Say(kRateMessage), Say(kRateYes), Say(kCancel), NativeDialogType::RATEPOPUP);
}

void RateAndShare::ShowRatePopUp(int levelNumber) {
    if (RateShareSettings::RateInvitedAt(levelNumber)) ShowRatePopUp();
}

void RateAndShare::ShowSharePopUp() {
    VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance();
    const BaseData* config = RateShareSettings::Config();
    if (!bridge || !config) return;
    bridge->ShowAlertDialog(Say(config->SharePopUp.message), Say(kShareYes), Say(kCancel), NativeDialogType::SHAREPOPUP);
}

void RateAndShare::ShowSharePopUp(int levelNumber) {
    if (RateShareSettings::ShareInvitedAt(levelNumber)) ShowSharePopUp();
}

void RateAndShare::CheckAfterLevelComplete(int levelNumber) {
    const BaseData* config = RateShareSettings::Config();
    if (!config) return;
    bool rateShown = false;
    // RateInvitedAt repeats both of these tests, so the outer condition only limits when the log
    // line is written.
    if (!RateShareSettings::HasRated() && config->RatePopUp.isEnabled) {
        // Enabled and not rated: the level list decides.
        const bool listed = RateShareSettings::RateInvitedAt(levelNumber);
        tl::Log::Line("Contains:", listed);
        if (listed) {
            // Without a services object there is no handler; rateShown stays false and a due share
            // question comes at once.
            if (RatePopHandler* handler = RatePopHandler::EnsureCreated()) rateShown = handler->ShowRatePopUp(levelNumber);
        }
    }
    if (!RateShareSettings::ShareInvitedAt(levelNumber)) return;
    // One question at a time: the share question waits for the rate pop-up to close.
    if (rateShown) {
        // The handler needs no null check, since rateShown is true only after it has just opened
        // the pop-up.
        RatePopHandler::Instance()->WhenClosed([] { ShowSharePopUp(); });
    } else {
        ShowSharePopUp();
    }
}
