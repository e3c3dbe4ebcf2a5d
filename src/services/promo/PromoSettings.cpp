/*
 * Gathers what the promotion screens need from the service singletons, and turns a missing
 * singleton into null or false so that callers need one check. OpenPromotedGame adds the click
 * report and hands the store address to the system.
 */
#include "services/promo/PromoSettings.h"

#include <cctype>
#include <cstdio>

#include "platform/UrlOpener.h"
#include "services/ServerDataHandler.h"
#include "services/ServicesConfig.h"
#include "services/StartupChain.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/analytics/AnalyticsHandler_Velmora.h"

const CommonData* PromoSettings::Common() {
    ServerDataHandler* data = ServerDataHandler::Instance();
    // This is the address of the handler's own object, not a copy, so callers ask again each time
    // instead of keeping the pointer.
    return data && data->CommonData ? &*data->CommonData : nullptr;
}

const BaseData* PromoSettings::Base() {
    ServerDataHandler* data = ServerDataHandler::Instance();
    return data && data->BaseData ? &*data->BaseData : nullptr;
}

bool PromoSettings::Connected() {
    StartupChain* chain = StartupChain::HasInstance() ? StartupChain::Instance() : nullptr;
    return chain && chain->isInternetAvailable;
}

std::string PromoSettings::AppId() { return ServicesConfig::Current().AppId; }

bool PromoSettings::IsInstalled(const std::string& packageName) {
    VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance();
    return bridge && bridge->IsGameAlreadyInstalled(packageName);
}

std::string PromoSettings::StorePage(const std::string& packageName) {
    return VelmoraLibHandler_Velmora::kStorePage + packageName;
}

void PromoSettings::OpenPromotedGame(const std::string& packageName) {
    // Without a package there is no page to open, so the click is not reported either.
    if (packageName.empty()) return;
    // What the facade's SetReachedPage passes on, sent here directly: the facade's own part
    // reads these settings.
    if (AnalyticsHandler_Velmora* analytics = AnalyticsHandler_Velmora::Instance())
        analytics->SetReachedPage(AnalyticsHandler_Velmora::Page::VelmoraAd_Clicked);
    tl::UrlOpener::Open(StorePage(packageName));
}

std::string PromoSettings::PublisherPage(const std::string& publisher) {
    std::string encoded;
    // The unsigned type matters twice: isalnum must not be given a negative value, and %02X must
    // print two digits for bytes above 0x7F. A space, for instance, becomes %20.
    for (unsigned char c : publisher) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return "https://play.google.com/store/apps/developer?id=" + encoded;
}

std::string PromoSettings::ShortName(const std::string& packageName) {
    const std::size_t dot = packageName.rfind('.');
    // "com.example.puzzle" gives "puzzle"; a name without a dot comes back whole, and one ending
    // in a dot gives an empty string.
    return dot == std::string::npos ? packageName : packageName.substr(dot + 1);
}
