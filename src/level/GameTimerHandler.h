#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Color.h"

// The level's time allowance, on the head-up display's timer text. It counts down in game
// time while the level controller lets it run (isTimmerUpdate) and no crash pop-up is up,
// shows minutes and seconds rounded up ("02:06" for 125.2 s), blinks between the alert and
// the base colour once a second in the last five seconds, and fails the level when the
// time is used up.
class GameTimerHandler : public tl::Component, public tl::LazySingleton<GameTimerHandler> {
public:
    // Raised once when the time runs out (the state is already LevelFailed): the level fails.
    static inline tl::Signal<> TimeUp;

    // Seconds left.
    float mf_LevelCompleteTimer = 0.0f;
    // The timer is running; set and cleared by the level controller, cleared by the timer
    // itself when the time is up.
    bool isTimmerUpdate = false;
    // In the last five seconds.
    bool isColorChange = false;
    // Blink phase: 0 shows the alert colour next, 1 the base colour.
    int colorVal = 0;
    // Blink period, and the time since the last blink step (starting at the period, so the
    // first step comes at once).
    float _fColorChnageTime = 1.0f;
    float _fColorChnageTimeCu = 1.0f;
    // Set when the scene is built.
    tl::Color BaseColor = tl::Color::white();
    tl::Color AlertColor = tl::Color::red();
    // What the text shows.
    int min = 0;
    int sec = 0;

    // Sets the seconds left and shows them.
    void UpdateTime(float timeToChange);

    // The text for a number of seconds left: minutes and seconds, each two digits, of the
    // time rounded up to a whole second; nothing below "00:00".
    static std::string FormatRemaining(float seconds);

    void Start() override;
    void Update() override;

private:
    void CalculateAndShow();
    void Show();
    void SetColor(const tl::Color& color);
};
