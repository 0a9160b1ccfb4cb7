#include "platform/push.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/backend.h"
#include "platform/engine.h"

namespace eng {
namespace {

// The first bytes of a small record file, or "" when it cannot be read (stdio rather than
// a file stream: the web module carries no iostreams).
std::string readSmallFile(const std::string& path) {
    std::string text;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        text.assign(buffer, std::fread(buffer, 1, sizeof buffer, in));
        std::fclose(in);
    }
    return text;
}

}  // namespace

bool PushService::isApplicationId(std::string_view id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

bool PushService::startInit(const std::string& appId, const std::string& senderId) {
    if (!isApplicationId(appId)) {
        log_.write("push: not an application id: '" + appId + "'");
        return false;
    }
    appId_ = appId;
    started_ = true;
    log_.write("push: initialising " + appId + (senderId.empty() ? "" : " with sender " + senderId));
    return true;
}

void PushService::endInit() {
    if (!started_) return;
    initialised_ = true;
    if (settings_.autoPrompt) promptForPermission({});
}

void PushService::promptForPermission(std::function<void(bool granted)> done) {
    if (!initialised_) {
        log_.write("push: permission asked before the service was initialised");
        if (done) done(false);
        return;
    }
    backend_.requestNotificationPermission([this, done = std::move(done)](bool granted) {
        permitted_ = granted;
        log_.write(std::string("push: notifications ") + (granted ? "allowed" : "not allowed"));
        if (granted) welcomeOnce();
        if (done) done(granted);
    });
}

void PushService::welcomeOnce() {
    if (settings_.welcome.title.empty()) return;
    // The subscription of this install: the data folder's record names the application id.
    const std::filesystem::path record = std::filesystem::path(backend_.persistentDataPath()) / "push_subscription.txt";
    if (readSmallFile(record.string()) == appId_) return;
    if (std::FILE* out = std::fopen(record.string().c_str(), "wb")) {
        std::fwrite(appId_.data(), 1, appId_.size(), out);
        std::fclose(out);
    }
    receive(settings_.welcome);
}

bool PushService::receive(const PushNotification& n) {
    if (!initialised_ || !permitted_ || display_ == PushDisplay::None) return false;
    log_.write("push: notification " + n.title + ": " + n.message);
    return backend_.showNotification(n.title, n.message);
}

void PushService::notificationOpened(const PushNotification& n) {
    if (opened_) opened_(n);
}

}  // namespace eng
