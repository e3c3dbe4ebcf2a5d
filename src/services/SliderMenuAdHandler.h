#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"
#include "services/promo/BackKeyEntry.h"

namespace tl {
class GameObject;
class Image;
}  // namespace tl

// The more-games icon on the menus and the level-end pop-ups, and the slider of promoted
// games it opens. Lives on the services object; its panels are made the first time there is
// something to show (PanelBuilder, set by the scene code), so a game with no promoted games
// never has them at all.
class SliderMenuAdHandler : public tl::Component, public tl::LazySingleton<SliderMenuAdHandler> {
public:
    // The slider panel, the icon (its parent is the icon's frame), and the slider's dots.
    tl::Ref<tl::GameObject> SliderMenuAd;
    tl::Ref<tl::GameObject> SliderMenuAdIcon;
    int iconIndex = 0;
    // The app ids the icon and the slider offer: cached, complete, not on the device.
    std::vector<std::string> pkgs;

    // Makes the icon and the slider panel (once a run) and fills SliderMenuAd, SliderMenuAdIcon
    // and Slide; answers false when it cannot.
    static inline std::function<bool(SliderMenuAdHandler&)> PanelBuilder;
    // Makes one slide for the app at `slot` with its picture under the slider's strip; answers
    // the slide and its page dot.
    static inline std::function<std::pair<tl::GameObject*, tl::Image*>(SliderMenuAdHandler&, int slot, const std::string& sprite)>
        Slide;

    void Awake() override;

    // Hides the icon and its frame, and the slider if it is open.
    void ShowMoreGamesSideOff();
    // Shows the icon with a promoted game's picture, when there is one to offer.
    void ShowMenuAdIcon();
    // Opens the slider on the icon's game.
    void ShowMenuAdSlider();
    void OnIconClick();
    void OnSliderAdClose();
    // The slide in view's download button: its store page.
    void OnDownloadClick();
    bool SliderShown() const;
    // New pictures are in: the icon shows where a screen had asked for it.
    void OnPicturesArrived();

    // Whether the save data's promoted games may be offered now, by the configuration.
    static bool CanOffer();
    // The promoted games to offer: ids of the save data's set with complete pictures, not
    // installed, with their positions in the set (their picture files).
    static std::vector<std::pair<std::string, int>> Offered();

private:
    bool EnsurePanels();
    void LoadIcon();
    void SetIconShown(bool shown);
    std::vector<int> slots_;  // the picture slot of each entry of pkgs
    // A screen asked for the icon and has not hidden it since: pictures that arrive later
    // bring it up there.
    bool iconWanted_ = false;
    BackKeyEntry back_;
};
