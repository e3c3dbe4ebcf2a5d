#include "services/notifications/LocalNotificationHandler_Velmora.h"

#include <charconv>
#include <random>
#include <string_view>

#include "core/PreferenceKeys.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/sdk/DesktopReminders.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/VelmoraLibHandler_Velmora.h"

namespace {

// How often the desktop looks for a reminder that has come due, in real seconds: a reminder
// is a day away, so a few seconds late is on time.
constexpr float kDueCheckSeconds = 5.0f;

// The bridge, when it exists and has made its native object; reminders need both.
VelmoraLibHandler_Velmora* ReadyBridge() {
    VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance();
    return bridge && bridge->nativeFunctionalities ? bridge : nullptr;
}

// Each of `count` texts equally likely. A source of its own: the game's random source drives
// the run (traffic, passengers), and going to the background must not change what comes next.
std::size_t Pick(int count) {
    static std::minstd_rand source{std::random_device{}()};
    return std::uniform_int_distribution<std::size_t>(0, static_cast<std::size_t>(count) - 1)(source);
}

}  // namespace

void LocalNotificationHandler_Velmora::Awake() {
    SetInstance(this);
    // The bridge's first tick: what an earlier run left scheduled is cancelled.
    VelmoraLibHandler_Velmora::NativeReady.Connect(this, [this] {
        if (Instance() == this) CancelNotifications();
    });
}

void LocalNotificationHandler_Velmora::Update() {
    // A phone's system shows a due reminder by itself; a desktop has no such service, so the
    // running game looks now and then (first in its first frame).
    sinceDueCheck_ -= tl::Time::unscaledDeltaTime();
    if (sinceDueCheck_ > 0.0f) return;
    sinceDueCheck_ = kDueCheckSeconds;
    tl::DesktopReminders::ShowDue();
}

void LocalNotificationHandler_Velmora::OnApplicationPause(bool paused) {
    if (!ReadyBridge()) return;
    if (paused) {
        ScheduleNotifications();
    } else {
        CancelNotifications();
    }
}

void LocalNotificationHandler_Velmora::ScheduleNotifications() {
    VelmoraLibHandler_Velmora* bridge = ReadyBridge();
    const int days = static_cast<int>(notificationTexts.size());
    for (int i = 1; i <= days; ++i) {
        notificationId = kFirstId + i;
        notificationString = tl::PlayerPrefs::GetString(PreferenceKeys::NotificationIds) + std::to_string(notificationId) + "#";
        tl::PlayerPrefs::SetString(PreferenceKeys::NotificationIds, notificationString);
        const std::string& text = notificationTexts[Pick(days)];
        if (bridge) bridge->SetLocalNotification(notificationId, i * kDayMilliseconds, VelmoraLibHandler_Velmora::Text(text));
    }
    if (days > 0) tl::Log::Info("Notifications: scheduled " + notificationString);
}

void LocalNotificationHandler_Velmora::CancelNotifications() {
    VelmoraLibHandler_Velmora* bridge = ReadyBridge();
    const std::string ids = tl::PlayerPrefs::GetString(PreferenceKeys::NotificationIds);
    std::string_view rest = ids;
    while (!rest.empty()) {
        const std::size_t hash = rest.find('#');
        const std::string_view part = rest.substr(0, hash);
        rest = hash == std::string_view::npos ? std::string_view() : rest.substr(hash + 1);
        int id = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        if (error != std::errc() || end != part.data() + part.size() || id < 1) {
            if (!part.empty()) tl::Log::Warning("Notifications: the stored id \"" + std::string(part) + "\" is not an id; skipped");
            continue;
        }
        notificationId = id;
        if (bridge) bridge->CancelNotification(id);
    }
    notificationString.clear();
    tl::PlayerPrefs::SetString(PreferenceKeys::NotificationIds, "");
}
