// The desktop backend: window and drawing (SdlWindow + the software renderer), cursors,
// sound (SdlAudio), the data folder, web requests (HttpClient), the address opener
// (UrlOpener) and SDL events to the engine's input. A window of another shape than the
// picture shows the picture's edges carried on beside it (render/surround.h), not bars. Every part works without the others:
// without a window nothing is drawn, without an audio device nothing is heard, so tests can
// use the backend's requests, opener and files on a machine with neither.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/render/raster_store.h"
#include "platform/render/software_renderer.h"
#include "platform/sdl/cursor_cache.h"
#include "platform/sdl/event_input.h"
#include "platform/sdl/http_client.h"
#include "platform/sdl/notifier.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/url_opener.h"

namespace eng {

struct DesktopBackendOptions {
    PlatformKind platform = PlatformKind::Desktop;
    std::string dataDir;            // the data folder itself (see desktop::dataDirFromEnvironment)
    double httpTimeoutSeconds = 10;
    std::string urlOpener;          // empty: $ESCAPE_URL_OPENER, else xdg-open
    std::string appName = "escape-room";  // names the game's system notifications
    int renderThreads = 0;          // 0: the renderer picks
    std::string cacheDir;           // SVG rasters kept here between runs (desktop::cacheDirFromEnvironment); empty: none
};

class DesktopBackend : public Backend {
public:
    explicit DesktopBackend(DesktopBackendOptions options);
    ~DesktopBackend() override;

    // Optional parts, each with SDL's matching subsystem initialised by the caller (audio
    // initialises its own when needed). Failures are reported to the log.
    bool openWindow(const desktop::WindowOptions& options, std::string* error = nullptr);
    bool openAudio() { return audio_.open(); }
    // Reads the pictures the last start's first frame took from the cache folder into memory
    // (raster_store.h). May run on another thread while the window opens; returns before the
    // first present.
    void prefetchPictures() {
        if (rasters_) rasters_->prefetchStart();
    }

    // The engine whose canvas scaler fits the view, whose input gets the events and whose
    // log gets the backend's reports.
    void attach(Engine& engine);
    void detach() { engine_ = nullptr; }

    // Feeds every waiting SDL event to the attached engine; false once the window asked to
    // close.
    bool pumpEvents();
    // One event, as pumpEvents handles it (the window test feeds its own).
    void handleEvent(const SDL_Event& event);
    bool closeRequested() const { return closeRequested_; }

    PlatformKind platform() const override { return options_.platform; }
    std::string persistentDataPath() override;

    void present(const DrawList& list, const Assets& assets) override;
    // The window was uncovered, restored or resized since the last frame was shown.
    bool needsRedraw() override;
    void setCursor(Sprite cursor, Vec2 hotSpot, const Assets& assets) override;
    void setTitle(const std::string& title) override { window_.setTitle(title); }
    bool touchScreen() const override;

    void playSound(const std::string& key, Sound clip, float volume, bool loop, const Assets& assets) override;
    void stopSound(const std::string& key) override { audio_.stop(key); }
    bool isSoundPlaying(const std::string& key) const override { return audio_.isPlaying(key); }
    void setAudioPaused(bool paused) override { audio_.setPaused(paused); }

    void openUrl(const std::string& url) override;
    void httpGet(const std::string& url, size_t maxBytes, std::function<void(HttpResponse)> done) override;
    void pollCompletions() override;
    bool decodeImage(const std::string& bytes, SpriteInfo& out) override;
    // The desktop has no hosting page; the engine has already logged the call.
    void callPage(const std::string& function, const std::vector<std::string>& args) override {}
    void quit() override { closeRequested_ = true; }
    bool captureFrame(const DrawList& list, const Assets& assets, int width, int height,
                      std::vector<uint8_t>& rgba) override;
    // The desktop asks no permission; the phone flavour has no notification service here
    // and logs what it would show.
    void requestNotificationPermission(std::function<void(bool granted)> done) override;
    bool showNotification(const std::string& title, const std::string& message) override;

    // Authoring (the window's live reload and room picker): lines shown in a panel over
    // the top of the picture until replaced by none; costs nothing while there are none.
    void setNotice(std::vector<std::string> lines);
    const std::vector<std::string>& notice() const { return notice_; }
    // Keys only the authoring tools use (F2, Up, Down, Enter; F1 and Ctrl+Z for the debug
    // overlay), pressed since the last call.
    enum class ToolKey { Picker, Up, Down, Choose, Overlay, Undo };
    std::vector<ToolKey> takeToolKeys() { return std::exchange(toolKeys_, {}); }
    // The debug overlay (debug_overlay.h), while set: the primary button's presses, moves and
    // releases, in reference pixels, go to `pointer` first, and the game gets only those it
    // returns false for; `draw` adds to a copy of each frame, which is drawn every frame.
    // Unset (the default), neither costs anything.
    enum class PointerPhase { Down, Move, Up };
    void setOverlay(std::function<bool(PointerPhase, Vec2)> pointer, std::function<void(DrawList&)> draw);
    // Pictures made from these files are decoded again when next drawn.
    void forgetFiles(const std::vector<std::string>& files);

    // For tests and the frame loop.
    desktop::SdlWindow& window() { return window_; }
    const desktop::SdlAudio& audio() const { return audio_; }
    desktop::UrlOpener& opener() { return opener_; }
    size_t requestsOutstanding() const { return http_.outstanding(); }
    uint64_t framesPresented() const { return framesPresented_; }  // frames drawn and shown
    const PictureCache& pictures() { return renderer_.pictures(); }
    // Where the view was last drawn, in output pixels.
    const desktop::ViewBox& lastViewBox() const { return lastBox_; }

private:
    void report(const std::string& message);
    desktop::PointerView pointerView() const;
    bool overlayTakes(const SDL_Event& event);

    DesktopBackendOptions options_;
    Engine* engine_ = nullptr;
    std::unique_ptr<RasterStore> rasters_;  // before the renderer, which uses it
    SoftwareRenderer renderer_;
    desktop::SdlWindow window_;
    desktop::CursorCache cursors_;
    desktop::SdlAudio audio_;
    desktop::HttpClient http_;
    desktop::UrlOpener opener_;
    desktop::Notifier notifier_;
    desktop::EventInput events_;
    desktop::ViewBox lastBox_;
    Vec2 lastReference_{1280, 720};
    bool closeRequested_ = false;
    bool dataDirReported_ = false;
    bool windowChanged_ = false;  // an event said the window's picture is gone or resized
    Vec2 lastOutput_;             // the output size of the last frame shown
    uint64_t framesPresented_ = 0;
    std::vector<std::string> notice_;
    bool noticeChanged_ = false;
    std::vector<ToolKey> toolKeys_;
    DrawList withNotice_;  // the frame and the notice (and the overlay), while there is one
    std::vector<SurroundBand> surround_;  // beside the view, remade from each frame shown
    std::function<bool(PointerPhase, Vec2)> overlayPointer_;
    std::function<void(DrawList&)> overlayDraw_;
};

}  // namespace eng
