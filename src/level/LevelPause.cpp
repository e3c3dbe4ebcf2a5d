#include "level/LevelPause.h"

#include "core/GlobalVariables.h"
#include "level/LevelScreen.h"
#include "platform/scene/Component.h"
#include "platform/scene/Time.h"

void LevelPause::OnPauseClick() { EnablePausePopUp(); }

void LevelPause::EnablePausePopUp() {
    LevelScreen::CallAllAnims(screen_._Pause);
    LevelScreen::Show(screen_._Pause);
    LevelScreen::SetToInVisibleLayer(screen_._GamePlayUI.get());
    // For the first moments the train is held like at a station and the driving buttons no
    // longer answer; the pop-up has time to come in before time stops.
    GlobalVariables::mGameState = eGAME_STATE::Station;
    _ExitState = eGAME_STATE::Pause;
    host_.Invoke("SetDelayOnPause", 0.8f, [this] { SetDelayOnPause(); });
}

void LevelPause::SetDelayOnPause() {
    tl::Time::SetTimeScale(0.0f);
    GlobalVariables::mGameState = _ExitState;
}

void LevelPause::makedelaypause() { tl::Time::SetTimeScale(0.0f); }

void LevelPause::ClosePausePopUp() {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    tl::Time::SetTimeScale(1.0f);
    LevelScreen::SetToVisibleLayer(screen_._GamePlayUI.get());
    LevelScreen::Hide(screen_._Pause);
    LevelScreen::ReverseAll(screen_._Pause);
}
