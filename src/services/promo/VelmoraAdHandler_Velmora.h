#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"
#include "platform/scene/Singleton.h"

struct DateTime;

// The maker's own pictures, fetched into the data folder so they show offline later: the
// start-up menu ad (again when the promoted app changes or the last download is a day old),
// the promoted games' slides and icons (again when the set's version changes), and the exit
// page's game. Lives on the services object.
class VelmoraAdHandler_Velmora : public tl::Component, public tl::LazySingleton<VelmoraAdHandler_Velmora> {
public:
    static constexpr const char* kPreviousPackageKey = "previous_pkg";
    static constexpr const char* kLastDownloadKey = "last_download_time";

    // The promoted games' pictures came (some or all): the more-games icon may show now.
    static inline tl::Signal<> MiniMoreGamesReady;

    // The menu-ad picture is ready (fresh from the cache or just downloaded).
    bool isIntialized = false;

    void Awake() override;

    // Prepares the menu-ad picture, then calls `loaded` once, in a later frame, whatever
    // became of the download: the start-up never waits on a picture.
    void Initialize(std::function<void()> loaded);
    // Fetches the slide and the icon of every promoted game; once every one is in, the save
    // data records the set and its version.
    void DownloadMiniMoreGames();
    // Whether the promoted games' pictures should be fetched: the configured set is enabled
    // and its version is not the saved one, or one of its pictures is missing from the cache.
    static bool MiniMoreGamesWanted();
    // Fetches the picture of the game the exit page promotes.
    void loadExitGameTexture();

    // Whether the cached menu-ad picture belongs to `packageName` and was fetched less than
    // a day before `today`, by the two preferences.
    static bool MenuAdIsFresh(const std::string& packageName, const DateTime& today);
    // The slide and icon addresses of a promoted game in the configured folder.
    static std::string SlideAddress(const std::string& folder, const std::string& packageName, bool portrait);
    static std::string IconAddress(const std::string& folder, const std::string& packageName);
    // Days from `from` to `to`, with the time of day as a fraction.
    static double DaysBetween(const DateTime& from, const DateTime& to);

private:
    void MenuAdReady(const std::function<void()>& loaded);
    bool miniGamesRunning_ = false;
};
