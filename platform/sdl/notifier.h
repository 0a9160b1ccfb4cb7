// System notifications of the desktop through its notification service (libnotify, which
// speaks to the session's notification daemon over D-Bus). Without a daemon a notification
// fails with the reason, and nothing else happens.
//
// The session bus is looked for before libnotify starts: DBUS_SESSION_BUS_ADDRESS, or the
// user's bus socket $XDG_RUNTIME_DIR/bus. Without either, D-Bus would start a bus of its
// own (dbus-launch) for a game that only wanted to show a line; instead notifications are
// unavailable for this notifier's life: the first show says why, later ones fail at once.
#pragma once

#include <string>

namespace eng::desktop {

// A session bus the user runs already: its address in the environment, or the socket that
// systemd and dbus-broker put in the user's runtime folder.
bool sessionBusRunning();

class Notifier {
public:
    explicit Notifier(std::string appName);
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    bool show(const std::string& title, const std::string& message, std::string* error = nullptr);
    // False once a show found no session bus (the reason was given then).
    bool available() const { return !unavailable_; }

private:
    std::string appName_;
    bool initialised_ = false;
    bool unavailable_ = false;
};

}  // namespace eng::desktop
