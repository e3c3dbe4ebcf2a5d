#pragma once

#include <vector>

#include "core/EnvironmentInfo.h"
#include "menus/UIObject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The menu scene's pages: shows one page at a time, opens on the page the run last asked for
// (GlobalVariables::iMenuEnableIndex), picks one of two skies, and answers the back key: back
// one page, and on the main page the exit pop-up.
class UIHandler : public tl::Component, public tl::LazySingleton<UIHandler> {
public:
    // The page IDs the code itself uses; other pages are known to their buttons only.
    static constexpr int kMainPage = 0;
    static constexpr int kSettingsPage = 1;
    static constexpr int kStorePage = 2;
    static constexpr int kModeSelectionPage = 3;
    static constexpr int kMultiplayerSelectionPage = 4;
    static constexpr int kFreeCoinsPage = 5;

    std::vector<UIObject> UIObject_;
    int currentPage = 0;
    int previousPage = 0;
    // Seconds between a menu button's click sound and its action.
    float navigationTime = 0.15f;
    // Only the skies are used.
    std::vector<EnvironmentInfo> environmentInfo;
    // The pop-up the back key opens on the main page, with "BTN_EXIT_YES" and "BTN_EXIT_NO".
    tl::Ref<tl::GameObject> exitPopUp;
    // The pages walked through to reach the current one, the current one last. A page asked
    // for again cuts the walk back to it, so a page's own back button and the back key agree.
    std::vector<int> pageHistory;

    // Shows exactly the page whose ID is `currentPageID` (every other page is hidden).
    void RequestToEnableObject(int currentPageID);
    // The back key: closes the exit pop-up or the language panel when one shows, else goes
    // back one page; on the first page of the walk it goes to the main page, and on the main
    // page it opens the exit pop-up.
    void GoBack();
    bool exitPopUpShown() const;
    void ShowExitPopUp(bool shown);
    // The exit pop-up's buttons: "BTN_EXIT_YES" ends the run, "BTN_EXIT_NO" closes it.
    void OnExitClick(const std::string& name);
    // The sky for a draw in [0, 100): the second one from 50 on.
    static std::size_t SkyFor(int draw) { return draw >= 50 ? 1 : 0; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Show(int id);
};
