#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/sdk/DesktopAdNetwork.h"

namespace tl {

// The full-screen ad the desktop networks show: a canvas over every scene (under the native
// companion's toasts and alerts), holding every touch, with the game's time stopped while it
// is up. It shows the maker's promoted-game picture when one is cached in the data folder,
// otherwise a plain card with the network's name.
//
// An interstitial offers its close button after a short countdown. A rewarded video counts
// down to its end and closes by itself there (Finished); its close button is there from the
// start, and closing before the end is Skipped. A network configured to be closed early
// closes itself half-way through, as a player who gives up would.
//
// While an ad is up the back key is its own: it does what the close button does when that is
// offered, and nothing otherwise; no page or dialog under the ad hears it.
class DesktopAdScreen {
public:
    static constexpr const char* kViewName = "DesktopAd";
    static constexpr const char* kCloseName = "AdClose";
    static constexpr const char* kCountdownName = "AdCountdown";
    static constexpr const char* kNetworkName = "AdNetworkName";
    static constexpr const char* kPictureName = "AdPicture";
    static constexpr const char* kPictureFile = "velmora_ad.jpg";
    // Seconds before an interstitial can be closed.
    static constexpr double kInterstitialCloseDelay = 3.0;

    struct Showing {
        std::string network;
        DesktopAdNetwork::Kind kind = DesktopAdNetwork::Kind::Interstitial;
        double videoLength = 15.0;
        bool closesEarly = false;
    };

    // Covers the screen with the ad; `closed` runs once when it is over. An ad opened while
    // another is up ends the first as Skipped.
    static void Open(const Showing& showing, DesktopAdNetwork::Closed closed);
    static bool IsOpen();
    // What the close button does (the automation driver presses it by name).
    static void PressClose();
    // Seconds left: of a rewarded video, or before an interstitial's close button appears.
    static double SecondsLeft();
    static const Showing& Current();
    // Advances the open ad by unscaled seconds (the screen's own Update does this).
    static void Advance(double seconds);

    // Where the promoted-game picture is looked for (the data folder unless set).
    static void SetPictureFolder(std::filesystem::path folder);
    // Texts a player reads on the ad, by their keys in the language table.
    static void SetTextLookup(std::function<std::string(const std::string& key)> lookup);

    // Closes the screen without an answer and forgets the ad (tests, fresh starts).
    static void Reset();
};

}  // namespace tl
