#pragma once

#include <string>
#include <vector>

// The configuration shared by the maker's apps (the start-up menu ad, the exit page, the
// more-games targets). Keys are spelled as the documents spell them. Each record lists its
// fields once, in Fields, for the reader and the writer alike.
struct Velmora {
    std::string Landscape_Link;
    std::string Portrait_Link;
    std::string PackageName;
    template <class V>
    void Fields(V&& v) {
        v("Landscape_Link", Landscape_Link);
        v("Portrait_Link", Portrait_Link);
        v("PackageName", PackageName);
    }
};

struct MenuAd {
    std::vector<std::string> excludeMenuAds;
    Velmora VelmoraAd;
    template <class V>
    void Fields(V&& v) {
        v("excludeMenuAds", excludeMenuAds);
        v("VelmoraAd", VelmoraAd);
    }
};

struct ExitPage {
    std::string Landscape_Link;
    std::string Portrait_Link;
    template <class V>
    void Fields(V&& v) {
        v("Landscape_Link", Landscape_Link);
        v("Portrait_Link", Portrait_Link);
    }
};

struct MiniMoreGames {
    bool isEnabled = false;
    std::string folderLocation;
    std::vector<std::string> miniGamesPkg;
    int version = 0;
    template <class V>
    void Fields(V&& v) {
        v("isEnabled", isEnabled);
        v("folderLocation", folderLocation);
        v("miniGamesPkg", miniGamesPkg);
        v("version", version);
    }
};

struct CommonData {
    ::MenuAd MenuAd;
    ::ExitPage ExitPage;
    std::string MoreGames;
    ::MiniMoreGames MiniMoreGames;
    template <class V>
    void Fields(V&& v) {
        v("MenuAd", MenuAd);
        v("ExitPage", ExitPage);
        v("MoreGames", MoreGames);
        v("MiniMoreGames", MiniMoreGames);
    }
};
