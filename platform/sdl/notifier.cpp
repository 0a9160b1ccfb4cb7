#include "platform/sdl/notifier.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sdl/late_library.h"

namespace eng::desktop {

namespace {

// libnotify, opened by the first notification (GLib and GObject, which it builds on, are
// loaded with the program anyway).
struct Notify {
    decltype(&::notify_init) init = nullptr;
    decltype(&::notify_uninit) uninit = nullptr;
    decltype(&::notify_notification_new) notification_new = nullptr;
    decltype(&::notify_notification_show) notification_show = nullptr;
    bool ready = false;
    std::string error;
};

const Notify& notifyLibrary() {
    static const Notify api = [] {
        static LateLibrary library("libnotify.so.4");
        Notify n;
        n.ready = library.bind(n.init, "notify_init") && library.bind(n.uninit, "notify_uninit") &&
                  library.bind(n.notification_new, "notify_notification_new") &&
                  library.bind(n.notification_show, "notify_notification_show");
        if (!n.ready) n.error = library.error();
        return n;
    }();
    return api;
}

}  // namespace

// A session bus the user runs already: its address in the environment, or the socket
// that systemd and dbus-broker put in the user's runtime folder.
bool sessionBusRunning() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

Notifier::Notifier(std::string appName) : appName_(std::move(appName)) {}

Notifier::~Notifier() {
    if (initialised_) notifyLibrary().uninit();
}

bool Notifier::show(const std::string& title, const std::string& message, std::string* error) {
    // Initialised on first use: a game that never notifies never touches D-Bus.
    if (unavailable_) {
        if (error) *error = "notifications are unavailable: no D-Bus session bus";
        return false;
    }
    if (!initialised_ && !sessionBusRunning()) {
        unavailable_ = true;
        if (error)
            *error = "notifications are unavailable: no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS is not set and "
                     "there is no $XDG_RUNTIME_DIR/bus)";
        return false;
    }
    const Notify& api = notifyLibrary();
    if (!api.ready) {
        if (error) *error = "cannot show notifications: " + api.error;
        return false;
    }
    if (!initialised_) initialised_ = api.init(appName_.c_str());
    if (!initialised_) {
        if (error) *error = "the notification library could not start";
        return false;
    }
    NotifyNotification* n = api.notification_new(title.c_str(), message.c_str(), nullptr);
    GError* failure = nullptr;
    const bool shown = api.notification_show(n, &failure);
    if (!shown && error) *error = failure && failure->message ? failure->message : "the notification was not shown";
    if (failure) g_error_free(failure);
    g_object_unref(G_OBJECT(n));
    return shown;
}

}  // namespace eng::desktop
