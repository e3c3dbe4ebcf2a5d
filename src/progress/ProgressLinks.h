#pragma once

#include <functional>
#include <string>

// The few places where the progress store reaches beyond itself: the toast of the native
// bridge, the train-selection screen that redraws its buttons after an unlock, and the
// device's screen-sleep setting. Those live in other parts of the game (and the services
// start later than the store), so they plug themselves in here; until one does, the call
// falls back to something harmless.
class ProgressLinks {
public:
    ProgressLinks() = delete;

    // Shows a short message to the player. The message always goes to the engine log as
    // "Toast: <message>"; the services facade plugs itself in here to put it on screen.
    static inline std::function<void(const std::string&)> ShowToast;
    // Called after a train was unlocked, so a live train-selection screen can follow.
    static inline std::function<void()> TrainListChanged;
    // Keeps the screen from dimming while the app runs.
    static inline std::function<void(bool)> KeepScreenOn;

    static void Toast(const std::string& message);
    static void NotifyTrainListChanged();
    static void SetKeepScreenOn(bool on);
};
