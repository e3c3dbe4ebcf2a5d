#include "platform/sdk/DesktopNotifier.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <libnotify/notify.h>

namespace tl {

namespace {

// Whether the session has a bus to reach the service on. Without one, asking would only make
// GLib try to start a bus of its own, which a console or CI must never see.
bool SessionBusKnown() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

class LibnotifyNotifier : public Notifier {
public:
    ~LibnotifyNotifier() override { notify_uninit(); }

    std::string Show(const std::string& title, const std::string& message) override {
        NotifyNotification* n = notify_notification_new(title.c_str(), message.c_str(), nullptr);
        if (!n) return "the notification could not be made";
        GError* error = nullptr;
        const bool shown = notify_notification_show(n, &error);
        std::string why;
        if (!shown) why = error && error->message ? error->message : "the notification service did not take it";
        if (error) g_error_free(error);
        g_object_unref(G_OBJECT(n));
        return why;
    }
};

}  // namespace

std::unique_ptr<Notifier> DesktopNotifier::Connect(const std::string& appName, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return std::unique_ptr<Notifier>();
    };
    if (!SessionBusKnown()) return fail("no D-Bus session");
    if (!notify_is_initted() && !notify_init(appName.c_str())) return fail("the notification library did not start");
    return std::make_unique<LibnotifyNotifier>();
}

}  // namespace tl
