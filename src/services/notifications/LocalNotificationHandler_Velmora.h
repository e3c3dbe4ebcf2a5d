#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The reminders to come back: one local notification a day, for as many days as there are
// reminder texts, scheduled through the native bridge when the game goes to the background
// and cancelled when it comes back, so that a player who plays every day never sees one. The
// ids scheduled are kept in the preference "NotificationIds" ("1001#1002#1003#"), which
// outlives a killed run: the next start cancels what an earlier run left scheduled. Lives on
// the services object.
class LocalNotificationHandler_Velmora : public tl::Component, public tl::LazySingleton<LocalNotificationHandler_Velmora> {
public:
    static constexpr int kFirstId = 1000;
    static constexpr long long kDayMilliseconds = 86'400'000LL;
    static constexpr long long kHourMilliseconds = 3'600'000LL;
    static constexpr long long kSecondMilliseconds = 1'000LL;

    // The reminder texts (keys of the language table); their number is the number of days.
    std::vector<std::string> notificationTexts{
        "Your train is waiting at the platform. Come back and drive!",
        "The signals are green. Time for another run!",
        "New stations are waiting for you. All aboard!",
    };
    // The id list last written, and the id being scheduled or cancelled.
    std::string notificationString;
    int notificationId = 0;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Day i (1 to N) gets id 1000 + i, due i days from now, with a text picked at random.
    void ScheduleNotifications();
    // Cancels every id of the stored list that reads as a whole number of at least 1 (a
    // damaged entry is skipped) and empties the list.
    void CancelNotifications();

private:
    float sinceDueCheck_ = 0.0f;
};
