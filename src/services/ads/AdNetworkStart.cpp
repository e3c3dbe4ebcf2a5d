/*
 * Initializes three wrappers in a fixed order, ironSource, Vungle, then Facebook, and passes over
 * one whose Instance() is null.
 */
#include "services/ads/AdNetworkStart.h"

#include "services/ads/FacebookAdsHandler.h"
#include "services/ads/IronSourceHandler.h"
#include "services/ads/VungleAdHandler_Velmora.h"

void StartAdNetworks() {
    if (auto* w = IronSourceHandler::Instance()) w->Initialize();
    if (auto* w = VungleAdHandler_Velmora::Instance()) w->Initialize();
    if (auto* w = FacebookAdsHandler::Instance()) w->Initialize();
}
