#pragma once

#include <string>
#include <vector>

struct CommonData;
struct BaseData;

// What the cross-promotion reads from the rest of the services: the two configuration
// documents, whether the start-up found a network, whether a promoted app is on the device,
// and where a promoted app's store page is. Every answer is safe when its source is missing.
class PromoSettings {
public:
    static const ::CommonData* Common();
    static const ::BaseData* Base();
    // The start-up's connectivity; false before the probe has answered.
    static bool Connected();
    // The game runs in landscape: the landscape pictures are the ones fetched.
    static constexpr bool kPortraitGame = false;
    static std::string AppId();
    // Asked of the native bridge; false without one.
    static bool IsInstalled(const std::string& packageName);
    // The store page of an app, or the store's page of a publisher, on the web: the desktop
    // opens https pages only, never the phone's store scheme.
    static std::string StorePage(const std::string& packageName);
    static std::string PublisherPage(const std::string& publisher);
    // The player clicked one of the maker's own ads (the menu ad, a slide's download, the exit
    // page's game): reported as such, then the game's store page opens.
    static void OpenPromotedGame(const std::string& packageName);
    // The part of an app id after its last ".".
    static std::string ShortName(const std::string& packageName);
};
