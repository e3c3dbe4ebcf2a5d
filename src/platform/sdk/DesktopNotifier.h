#pragma once

#include <memory>
#include <string>

namespace tl {

// Something that puts a notification in front of the player.
class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows the notification. Answers empty when it was handed over, or why it was not.
    virtual std::string Show(const std::string& title, const std::string& message) = 0;
};

// The desktop's notification service (the freedesktop one, through libnotify over the
// session's D-Bus), as a phone's own notifications stand in for it there.
class DesktopNotifier {
public:
    // A notifier talking to the service, or nothing when this session has none to talk to
    // (no D-Bus session: a console, a container, CI); `why` then says so.
    static std::unique_ptr<Notifier> Connect(const std::string& appName, std::string* why);
};

}  // namespace tl
