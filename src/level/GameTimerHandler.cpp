#include "level/GameTimerHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GlobalVariables.h"
#include "train/TrainControls.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"

namespace {

// Whole seconds shown for a time left: rounded up, so the display reaches 00:00 only once
// the time is really up.
int ShownSeconds(float seconds) { return std::max(0, static_cast<int>(std::ceil(seconds))); }

std::string TwoDigits(int minutes, int seconds) {
    // The clock is redrawn every frame: the usual case is written out by hand, which gives
    // exactly what the format below gives for it.
    if (minutes >= 0 && minutes < 100 && seconds >= 0 && seconds < 100) {
        const char shown[5] = {static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10), ':',
                               static_cast<char>('0' + seconds / 10), static_cast<char>('0' + seconds % 10)};
        return std::string(shown, sizeof shown);
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
    return buffer;
}

}  // namespace

std::string GameTimerHandler::FormatRemaining(float seconds) {
    const int whole = ShownSeconds(seconds);
    return TwoDigits(whole / 60, whole % 60);
}

void GameTimerHandler::UpdateTime(float timeToChange) {
    mf_LevelCompleteTimer = timeToChange;
    CalculateAndShow();
}

void GameTimerHandler::Start() { Show(); }

void GameTimerHandler::Update() {
    if (!isTimmerUpdate) return;
    // The crash pop-up and the reverse run after a continue hold the clock.
    if (const TrainControls* controls = TrainControls::Current(); controls && controls->levelCrashed) return;

    const float dt = tl::Time::deltaTime();
    mf_LevelCompleteTimer -= dt;
    if (mf_LevelCompleteTimer < 0.0f) {
        GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
        TimeUp.Raise();
        // The level fails once: the timer stops itself.
        isTimmerUpdate = false;
    }

    isColorChange = mf_LevelCompleteTimer <= 5.0f;
    if (!isColorChange) {
        SetColor(BaseColor);
    } else {
        _fColorChnageTimeCu += dt;
        if (_fColorChnageTimeCu >= _fColorChnageTime) {
            SetColor(colorVal == 0 ? AlertColor : BaseColor);
            _fColorChnageTimeCu = 0.0f;
            colorVal = colorVal == 0 ? 1 : 0;
        }
    }
    CalculateAndShow();
}

void GameTimerHandler::CalculateAndShow() {
    const int whole = ShownSeconds(mf_LevelCompleteTimer);
    min = whole / 60;
    sec = whole % 60;
    Show();
}

void GameTimerHandler::Show() {
    if (auto* text = GetComponent<tl::Text>()) text->text = TwoDigits(min, sec);
}

void GameTimerHandler::SetColor(const tl::Color& color) {
    if (auto* text = GetComponent<tl::Text>()) text->color = color;
}
