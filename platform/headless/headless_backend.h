// The backend for tests and the scenario runner: no window, no sound device, no network
// unless asked. Everything the game asks of the platform is recorded for inspection, and
// the last frame can be drawn into a PNG by the same software renderer as the desktop.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/render/bitmap.h"

namespace eng {

class SoftwareRenderer;

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(PlatformKind platform, std::string dataDir);
    ~HeadlessBackend() override;

    PlatformKind platform() const override { return platform_; }
    std::string persistentDataPath() override;

    void present(const DrawList& list, const Assets& assets) override;
    void setCursor(Sprite cursor, Vec2 hotSpot, const Assets& assets) override;
    void setTitle(const std::string& title) override { title_ = title; }

    void playSound(const std::string& key, Sound clip, float volume, bool loop, const Assets& assets) override;
    void stopSound(const std::string& key) override;
    bool isSoundPlaying(const std::string& key) const override;
    void setAudioPaused(bool paused) override;

    void openUrl(const std::string& url) override;
    void httpGet(const std::string& url, size_t maxBytes, std::function<void(HttpResponse)> done) override;
    void pollCompletions() override;
    bool decodeImage(const std::string& bytes, SpriteInfo& out) override;
    void callPage(const std::string& function, const std::vector<std::string>& args) override;
    void quit() override { quitRequested_ = true; }
    bool captureFrame(const DrawList& list, const Assets& assets, int width, int height,
                      std::vector<uint8_t>& rgba) override;
    // Notifications are recorded ("title: message"); the permission is granted unless a
    // test says otherwise, and answered at once.
    void requestNotificationPermission(std::function<void(bool granted)> done) override;
    bool showNotification(const std::string& title, const std::string& message) override;
    void setNotificationPermission(bool granted) { notificationsAllowed_ = granted; }
    const std::vector<std::string>& notifications() const { return notifications_; }
    int captures() const { return captures_; }

    // Draws the last presented frame at the reference resolution into a PNG file.
    // `scale` (0 < scale <= 1) draws it at that fraction of the reference resolution.
    bool saveScreenshot(const std::string& pngPath, std::string* error = nullptr, float scale = 1);
    // Draws the last presented frame at the reference resolution (or the size given).
    const Bitmap& renderLastFrame(int width = 0, int height = 0);

    // Sounds have no device here. A sound counts as playing from playSound until stopSound,
    // a restart, or (not looping, WAV and MP3 clips) the clip's length of audio time has passed;
    // clips whose length is unknown (an OGG) play until stopped. Audio time advances only
    // through advanceTime (the runner calls it with each frame's step) and not while paused.
    void advanceTime(double seconds);

    // Canned answers for web requests, by address; unknown addresses get a network error, and
    // so does an answer longer than the request's limit.
    void setHttpAnswer(const std::string& url, HttpResponse response) { httpAnswers_[url] = std::move(response); }

    // What the game asked for.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& pageCalls() const { return pageCalls_; }  // "fn(arg, ...)"
    const std::vector<std::string>& requestedUrls() const { return requestedUrls_; }
    Sprite cursor() const { return cursor_; }
    Vec2 cursorHotSpot() const { return cursorHotSpot_; }
    const std::string& title() const { return title_; }
    bool audioPaused() const { return audioPaused_; }
    bool quitRequested() const { return quitRequested_; }
    const DrawList& lastFrame() const { return lastFrame_; }

private:
    PlatformKind platform_;
    std::string dataDir_;
    DrawList lastFrame_;
    const Assets* assets_ = nullptr;
    Sprite cursor_;
    Vec2 cursorHotSpot_;
    std::string title_;
    struct PlayingSound {
        double startedAt = 0;
        double length = -1;  // seconds; -1 unknown
        bool loop = false;
        float volume = 1;
    };
    std::map<std::string, PlayingSound> playing_;
    std::map<std::string, double> clipLengths_;  // WAV lengths by file
    double audioClock_ = 0;
    bool audioPaused_ = false;
    bool quitRequested_ = false;
    bool notificationsAllowed_ = true;
    int captures_ = 0;
    std::vector<std::string> notifications_;
    std::vector<std::string> openedUrls_, pageCalls_, requestedUrls_;
    std::map<std::string, HttpResponse> httpAnswers_;
    std::vector<std::pair<std::function<void(HttpResponse)>, HttpResponse>> pending_;
    std::unique_ptr<SoftwareRenderer> renderer_;
    // Captures (one as each view opens over the room) draw with a renderer of their own: its
    // pictures at their small size age with the captures, and the drawn frame's full-size
    // pictures wait for the next screenshot instead of being dropped as unused meanwhile.
    std::unique_ptr<SoftwareRenderer> captureRenderer_;
};

}  // namespace eng
