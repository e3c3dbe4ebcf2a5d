#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

class LevelFailure;
class LevelPause;
class LevelScreen;
namespace tl {
class Component;
class Text;
}  // namespace tl

// Leaving the level and the pop-ups around its end: retry, home and the next level (each
// after its advertisement), the exit pop-up, and the share and rate pop-ups over the
// level-complete pop-up.
class LevelExits {
public:
    LevelExits(tl::Component& host, LevelScreen& screen, LevelPause& pause, LevelFailure& failure)
        : host_(host), screen_(screen), pause_(pause), failure_(failure) {}

    // The rate invitation, switched on after a completed level when the settings ask for it.
    tl::Ref<tl::GameObject> _rate_Obj;
    tl::Ref<tl::Text> _rateText;

    void OnRetryClick();
    void OnHomeClick();
    void OnNextLevelClick();
    void RetryClicked();
    void HomeClicked();
    void NextClicked();
    void CloseExit();
    void ShowFailRef();
    void OnExitClick();
    void OnPlayOnClick();
    void OnSharePopUp();
    void OnShareCancelClick();
    void OnShareButtonInPopUpClick();
    void OnShowRatePopUp();
    void CloseRatePopUp();
    void OnRateClick();
    void OnCancelRateClick();
    void OnLaterClick();
    void ShowAdsOnGameStart();
    void ShowAdsOnLevelComplete();
    void ShowAdsOnLevelFailed();

private:
    tl::Component& host_;
    LevelScreen& screen_;
    LevelPause& pause_;
    LevelFailure& failure_;
};
