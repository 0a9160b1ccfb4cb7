// Desktop notifications go through the desktop's notification service: on a private
// session bus of the test's own, a stand-in daemon owns org.freedesktop.Notifications and
// records what libnotify sends it; without a bus the notifier fails with the reason, and
// without one of the user's it starts none.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl/notifier.h"
#include "tests/desktop/desktop_support.h"

namespace {

// A session bus (dbus-daemon) for the test, and a notification daemon on it that records
// the summary and body of each Notify call.
class NotificationBus {
public:
    // `listen`: the bus's address ("unix:path=..."), or empty for one of dbus-daemon's choosing.
    explicit NotificationBus(const std::string& listen = "") {
        const std::string command = "dbus-daemon --session --fork --print-address=1 --print-pid=1" +
                                    (listen.empty() ? std::string() : " --address=" + listen) + " 2>/dev/null";
        FILE* p = popen(command.c_str(), "r");
        if (!p) return;
        char line[512];
        if (fgets(line, sizeof line, p)) address_ = trim(line);
        if (fgets(line, sizeof line, p)) pid_ = std::atoi(line);
        pclose(p);
        if (address_.empty()) return;
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        thread_ = std::thread([this] { serve(); });
        for (int i = 0; i < 200 && !owned_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~NotificationBus() {
        if (loop_) {
            g_main_loop_quit(loop_);
            thread_.join();
            g_main_loop_unref(loop_);
            g_main_context_unref(context_);
        }
        if (pid_ > 0) std::system(("kill " + std::to_string(pid_)).c_str());
    }
    bool ready() const { return owned_; }
    const std::string& address() const { return address_; }
    std::vector<std::string> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    static std::string trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }
    void serve() {
        g_main_context_push_thread_default(context_);
        GError* error = nullptr;
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!bus) {
            g_clear_error(&error);
            g_main_context_pop_thread_default(context_);
            return;
        }
        static const char* xml =
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
            "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
            "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
            "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
            "</interface></node>";
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable = {&NotificationBus::call, nullptr, nullptr, {}};
        g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable, this,
                                          nullptr, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
            nullptr, &error);
        if (reply) {
            g_variant_unref(reply);
            owned_ = true;
        }
        g_clear_error(&error);
        g_main_loop_run(loop_);
        g_dbus_node_info_unref(info);
        g_object_unref(bus);
        g_main_context_pop_thread_default(context_);
    }
    static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* params, GDBusMethodInvocation* invocation, gpointer self) {
        auto* bus = static_cast<NotificationBus*>(self);
        const std::string m = method;
        if (m == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (m == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stand-in", "test", "1", "1.2"));
        } else if (m == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            g_variant_get(params, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr, nullptr,
                          nullptr);
            {
                std::lock_guard<std::mutex> lock(bus->mutex_);
                bus->received_.push_back(std::string(app) + " | " + summary + " | " + body);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
        } else {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    std::string address_;
    int pid_ = 0;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    std::atomic<bool> owned_{false};
    std::mutex mutex_;
    std::vector<std::string> received_;
};

TEST(Notifier, ANotificationReachesTheDesktopsNotificationService) {
    NotificationBus bus;
    if (!bus.ready()) GTEST_SKIP() << "no dbus-daemon to make a session bus with";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    std::string error;
    {
        eng::desktop::Notifier notifier("escape-room-test");
        ASSERT_TRUE(notifier.show("The Stargazer's House", "A new room opens", &error)) << error;
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(bus.received(), std::vector<std::string>{"escape-room-test | The Stargazer's House | A new room opens"});
}

// With no session bus of the user's (no address in the environment, no bus socket in the
// runtime folder) nothing starts one: a dbus-launch on the PATH that leaves a mark when run
// stays unrun, the show fails with why, and later shows fail at once, saying so once.
TEST(Notifier, WithoutTheUsersSessionBusNoBusIsStartedAndItIsUnavailable) {
    desktop_test::ScratchDir dir;
    const std::filesystem::path bin = dir.file("bin"), runtime = dir.file("runtime"), mark = dir.file("dbus-launch-ran");
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(runtime);
    desktop_test::writeFile((bin / "dbus-launch").string(), "#!/bin/sh\ntouch '" + mark.string() + "'\nexit 1\n");
    std::filesystem::permissions(bin / "dbus-launch", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string searched = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
    desktop_test::ScopedEnv onPath("PATH", searched.c_str());
    desktop_test::ScopedEnv noAddress("DBUS_SESSION_BUS_ADDRESS", nullptr);
    desktop_test::ScopedEnv noSocket("XDG_RUNTIME_DIR", runtime.c_str());
    desktop_test::ScopedEnv display("DISPLAY", ":97");  // D-Bus launches a bus only for a display

    eng::desktop::Notifier notifier("escape-room-test");
    EXPECT_TRUE(notifier.available());
    std::string error;
    EXPECT_FALSE(notifier.show("Title", "Message", &error));
    EXPECT_NE(error.find("no D-Bus session bus"), std::string::npos) << error;
    EXPECT_FALSE(notifier.available());
    EXPECT_FALSE(notifier.show("Title", "Again", &error));
    EXPECT_FALSE(std::filesystem::exists(mark)) << "a session bus was started for the notification";

    // The desktop backend says so in its log once, however often the game notifies.
    eng::DesktopBackendOptions options;
    options.dataDir = dir.file("data");
    eng::DesktopBackend backend(options);
    eng::Engine engine(backend);
    backend.attach(engine);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(backend.showNotification("Title", "Message"));
    int said = 0;
    for (const std::string& line : engine.log().lines())
        if (line.find("no D-Bus session bus") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
    EXPECT_FALSE(std::filesystem::exists(mark));
    backend.detach();
}

// The user's bus socket in the runtime folder is a session bus, as D-Bus itself takes it.
TEST(Notifier, TheBusSocketInTheRuntimeFolderServes) {
    desktop_test::ScratchDir runtime;
    NotificationBus bus("unix:path=" + runtime.file("bus"));
    if (!bus.ready()) GTEST_SKIP() << "no dbus-daemon to make a session bus with";
    desktop_test::ScopedEnv noAddress("DBUS_SESSION_BUS_ADDRESS", nullptr);
    desktop_test::ScopedEnv socket("XDG_RUNTIME_DIR", runtime.path().c_str());
    std::string error;
    {
        eng::desktop::Notifier notifier("escape-room-test");
        ASSERT_TRUE(notifier.show("The Stargazer's House", "Through the runtime folder", &error)) << error;
    }
    EXPECT_EQ(bus.received(),
              std::vector<std::string>{"escape-room-test | The Stargazer's House | Through the runtime folder"});
}

TEST(Notifier, WithoutASessionBusItFailsWithTheReason) {
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = before ? before : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/escape-room-bus", 1);
    std::string error;
    {
        eng::desktop::Notifier notifier("escape-room-test");
        EXPECT_FALSE(notifier.show("Title", "Message", &error));
    }
    EXPECT_FALSE(error.empty());
    if (before) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
