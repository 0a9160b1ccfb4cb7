// The web build's backend: draws on the page's canvas (2D context), plays sounds through
// Web Audio, fetches through the browser and talks to the hosting page. Pictures and
// sounds are loaded by the browser from the served copy of the content folder; the data
// folder lives on IndexedDB (see web_host.h).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/web/canvas_view.h"
#include "platform/web/input_queue.h"

namespace eng::web {

struct WebBackendOptions {
    std::string dataDir = "/persistent";  // mounted on IndexedDB by the host
    std::string contentUrl = "content/";  // where the page serves the scene's files
};

class WebBackend final : public Backend {
public:
    explicit WebBackend(WebBackendOptions options);

    PlatformKind platform() const override { return PlatformKind::Web; }
    std::string persistentDataPath() override { return options_.dataDir; }

    void present(const DrawList& list, const Assets& assets) override;
    // The canvas changed its size, or a picture that the last frame lacked has arrived.
    bool needsRedraw() override;
    void setCursor(Sprite cursor, Vec2 hotSpot, const Assets& assets) override;
    void setTitle(const std::string& title) override;
    void languageShown(const std::string& tag) override;
    bool touchScreen() const override;

    void playSound(const std::string& key, Sound clip, float volume, bool loop, const Assets& assets) override;
    void stopSound(const std::string& key) override;
    bool isSoundPlaying(const std::string& key) const override;
    void setAudioPaused(bool paused) override;

    void openUrl(const std::string& url) override;
    void httpGet(const std::string& url, size_t maxBytes, std::function<void(HttpResponse)> done) override;
    // Addresses without a scheme are the page's own (fetch resolves them against it).
    bool resolvesPageAddresses() const override { return true; }
    void pollCompletions() override;
    bool decodeImage(const std::string& bytes, SpriteInfo& out) override;
    void callPage(const std::string& function, const std::vector<std::string>& args) override;
    void quit() override;
    // Captures copy the view's part of the canvas just drawn, scaled.
    bool captureFrame(const DrawList& list, const Assets& assets, int width, int height,
                      std::vector<uint8_t>& rgba) override;
    // The browser's Notification API. Browsers refuse a permission prompt that no gesture
    // of the player started, so the prompt waits for the next press or key on the page.
    void requestNotificationPermission(std::function<void(bool granted)> done) override;
    bool showNotification(const std::string& title, const std::string& message) override;
    void permissionAnswered(bool granted);  // from the page

    // From the page: a pointer event at `client` CSS pixels from the canvas's top-left.
    void pointerEvent(InputEvent::Kind kind, Vec2 client, const CanvasMetrics& metrics);
    void keyEvent(InputEvent::Kind kind) { input_.push({kind, {}}); }
    InputQueue& inputQueue() { return input_; }
    // On a touch screen, 48 CSS px in reference pixels for the canvas as last measured at a
    // pointer event (0 with a mouse): the smallest target a finger is given.
    float minimumTarget() const { return minimumTarget_; }
    // While the page shows an ad the game's sound is paused and its input blocked.
    void setAdShowing(bool showing);
    bool adShowing() const { return adShowing_; }
    // The page's answer to request `id` (see httpGet).
    void httpFinished(int id, HttpResponse response);

    // The address under which the page serves a file of the content folder.
    std::string assetUrl(const std::string& name) const;

private:
    void syncAssets(const Assets& assets);
    void applyAudioPause();

    WebBackendOptions options_;
    InputQueue input_;
    Camera camera_;  // of the last frame: pointer positions are mapped with it
    std::shared_ptr<const DrawList> keptPrevious_;  // held, so that its address is not reused
    size_t picturesKnown_ = 0, soundsKnown_ = 0;
    std::vector<uint32_t> pictureRevisions_;  // of the pictures made at run time, by id
    Vec2 canvasSize_;                         // of the last frame, in canvas pixels
    std::vector<std::function<void(bool)>> permissionWaiting_;
    bool gamePaused_ = false, adShowing_ = false;
    float minimumTarget_ = 0;
    int nextRequest_ = 1;
    std::map<int, std::function<void(HttpResponse)>> requests_;
    std::vector<std::pair<int, HttpResponse>> finished_;
};

}  // namespace eng::web
