/*
 * Matches a clicked button's name to its action and hides the panel that button belongs to; the
 * rate and share answers also open the store address or the Facebook share.
 */
#include "services/rate/RateAndShareCorvane.h"

#include "platform/UrlOpener.h"
#include "platform/scene/Log.h"
#include "services/FacebookHandler.h"
#include "services/rate/RateShareSettings.h"

void RateAndShareCorvane::OnClick(const std::string& _click) {
    if (_click == "RateButtonYes") {
        tl::Log::Info(_click);
        tl::UrlOpener::Open(RateShareSettings::RatingAddress());
        HidePanel(0);
    } else if (_click == "RateButtonNo") {
        tl::Log::Info(_click);
        HidePanel(0);
    } else if (_click == "ShareButtonYes") {
        tl::Log::Info(_click);
        FacebookHandler::Share();
        HidePanel(1);
    } else if (_click == "ShareButtonNo") {
        HidePanel(1);
        tl::Log::Info(_click);
    }
}

// The list may hold fewer than two panels, or references to objects that are gone; both are passed
// over.
void RateAndShareCorvane::HidePanel(std::size_t index) {
    if (index < RateNShare.size())
        if (tl::GameObject* panel = RateNShare[index].get()) panel->SetActive(false);
}
