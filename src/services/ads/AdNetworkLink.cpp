#include "services/ads/AdNetworkLink.h"

#include <optional>
#include <string>

#include "platform/scene/EnumNames.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "services/ServerDataHandler.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/ads/AdNetworkHost.h"

namespace ad_network {

namespace {

// Two levels of absence: nullptr means the document has no field for this network, an empty
// optional means the field was left out. Of() tests both before it dereferences.
const std::optional<DesktopAdSettings>* Entry(const DesktopAdNetworks& all, ADS network) {
    switch (network) {
        case ADS::ENGINEADS: return &all.ENGINEADS;
        case ADS::ADMOB: return &all.ADMOB;
        case ADS::VUNGLE: return &all.VUNGLE;
        case ADS::IRONSOURCE: return &all.IRONSOURCE;
        case ADS::FACEBOOK: return &all.FACEBOOK;
        default: return nullptr;
    }
}

}  // namespace

tl::DesktopAdNetwork& Of(ADS network) {
    tl::DesktopAdNetwork& desktop = tl::DesktopAdNetwork::Get(tl::EnumToString(network));
    // Stays empty without a document or an entry, and Configure() is then given no settings.
    std::optional<tl::DesktopAdNetwork::Settings> settings;
    const ServerDataHandler* data = ServerDataHandler::Instance();
    if (data && data->BaseData && data->BaseData->DesktopAdNetworks) {
        const auto* entry = Entry(*data->BaseData->DesktopAdNetworks, network);
        if (entry && *entry) {
            const DesktopAdSettings& e = **entry;
            tl::DesktopAdNetwork::Settings s;
            if (auto result = tl::DesktopAdNetwork::ParseResult(e.result)) {
                s.result = *result;
            } else {
                // An unknown word must not turn into ads a tester did not ask for.
                s.result = tl::DesktopAdNetwork::Result::FailLoad;
                // Of() runs at nearly every wrapper call, so the warning is logged only when
                // FailLoad is not already the configured result.
                if (!desktop.settings() || desktop.settings()->result != s.result)
                    tl::Log::Warning("Desktop ad network " + desktop.name() + ": unknown result \"" + e.result +
                                     "\"; it fails to load");
            }
            s.loadDelay = e.loadDelay;
            s.videoLength = e.videoLength;
            settings = s;
        }
    }
    desktop.Configure(settings);
    return desktop;
}

// The first test guards against an emptied std::function, whose call would throw.
bool Connected() { return VelmoraLibHandler_Velmora::Connectivity && VelmoraLibHandler_Velmora::Connectivity(); }

void ReportRewarded(ShowResult result) {
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    if (result == ShowResult::Finished) facade->OnRewardedVideoFinished();
    else if (result == ShowResult::Skipped) facade->OnRewardVideoMiddleClosed();
    else facade->RequestRewardedVideoAd();
}

int ActiveSceneIndex() { return tl::SceneManager::GetActiveScene().buildIndex; }

}  // namespace ad_network
