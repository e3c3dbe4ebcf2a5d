#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

namespace tl {
class Image;
class Text;
}  // namespace tl
class LevelSelectionCamera;

// The level-selection screen: the strip of level buttons with their stars and locks, the
// gate markers, the details pop-up and the gate pop-up. Every button of the screen, and every
// level button tapped in the strip, comes through OnButtonClick; what a name does depends on
// which page has the input (mPopUpState), and every change of page passes through None for
// half a second while the pages animate.
class LevelSelectionHandler : public tl::Component, public tl::LazySingleton<LevelSelectionHandler> {
public:
    // Scene data. Element i of LevelsButton is level i + 1; each has the star marks "Stars1",
    // "Stars2", "Stars3" (children 0 to 2), a "Lock" and a "ComingSoon" child.
    std::vector<tl::Ref<tl::GameObject>> LevelsButton;
    // The gate markers before levels 6, 11, ... 46, in that order.
    std::vector<tl::Ref<tl::GameObject>> UnlockLevels;
    // Train pictures by train index; theme pictures by the theme table's index (0 to 9).
    std::vector<std::string> TrainTextures;
    std::vector<std::string> ThemeTextures;
    // Asked for a train's picture when TrainTextures has none for it (rendered on demand).
    std::function<std::string(int train)> trainPicture;
    tl::Ref<tl::GameObject> LevelDetailsPopUp, LevelPageUI, UnlockUsingStarsPopUp;
    tl::Ref<tl::GameObject> AllLevels_obj;
    tl::Ref<tl::Text> TimerText, StopsText, LevelNo, CoinsText, StarReqText, CoinReqText, StarsText, TrainName,
        Message, LevelName;
    tl::Ref<tl::Image> TrainSelected, ThemeSelected;
    // The box of short notices ("Level 7 is locked"), shown for a moment with Message in it.
    tl::Ref<tl::GameObject> MessageBox;
    tl::Ref<LevelSelectionCamera> cameraScr;
    tl::Ref<tl::GameObject> AnimationObj;
    std::vector<std::string> trainTitles;

    // Runtime.
    e_POPUP_STATE mPopUpState = e_POPUP_STATE::Levels;
    e_POPUP_STATE state = e_POPUP_STATE::None;
    bool isShowUnlockUsingStarsPopUp = false;
    bool openCoinPageOnUnlock = false;
    std::string currentLevelName;
    // The level the open details are for (0 while none), and the gate the pop-up shows.
    int chosenLevel = 0;
    int shownGate = 0;

    void OnButtonClick(const std::string& str);
    void SetCoinAndStarData();
    void UnlockVisibility(int totalUnlocked);
    void SetUnlockedLevelCount(int totalUnlocked);
    void StarsCount();

    // The levels the player may start now (stars and gates considered).
    static int PlayableLevels();
    // The index of the theme picture of a level by the theme table (0 for unknown levels).
    static int SetThemeBasedOnLevels(int level);
    // "02:05" for 125 seconds.
    static std::string FormatTime(int seconds);
    // The level number in a button's name ("Level7" is 7), 0 when there is none.
    static int LevelNumberOf(const std::string& name);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void CallAnimAfterDelay();
    void ChangeState();
    void ChooseLevel(int level);
    void ShowPopUp(int level);
    void ClosePopUp();
    void PlayLevel();
    void Back();
    void OpenGatePopUp();
    void CloseGatePopUp();
    void UnlockGate(bool withCoins);
    void PlaceHighlight();
    void Tap();
    void Keys();
    void Say(const std::string& message);
    std::string ThemePictureFor(int level) const;
    std::string TrainPictureFor(int train) const;
    int keyLevel_ = 1;
};
