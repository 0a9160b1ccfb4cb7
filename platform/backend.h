// The one interface between the engine and what runs it: headless (tests), SDL2 desktop
// (the phone flavour runs there too) and the web canvas. The game never sees a backend.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/draw_list.h"
#include "platform/types.h"

namespace eng {

struct HttpResponse {
    bool networkError = false;  // no connection, time-out or a status outside 200..299
    int status = 0;
    std::string error;          // why, when networkError
    std::string body;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual PlatformKind platform() const = 0;
    // The folder where the game keeps its files (created if missing).
    virtual std::string persistentDataPath() = 0;

    // Drawing: called with everything to show whenever the frame differs from the one
    // presented last; an unchanged frame is not handed over again.
    virtual void present(const DrawList& list, const Assets& assets) = 0;
    // True when what the backend shows was lost or is out of date although the frame is
    // the same (a resized or uncovered window, a picture that finished loading): the engine
    // then presents the unchanged frame once more.
    virtual bool needsRedraw() { return false; }
    virtual void setCursor(Sprite cursor, Vec2 hotSpot, const Assets& assets) = 0;
    // The window's (the page's) title.
    virtual void setTitle(const std::string& title) { (void)title; }
    // The language the game's texts are now shown in (a tag of its tables, or "en"): the web
    // page shows its own lines in it too.
    virtual void languageShown(const std::string& tag) { (void)tag; }
    // The player points with a finger: a touch screen is the primary pointer.
    virtual bool touchScreen() const { return false; }

    // Audio: one channel per key (a named sound); playing a key again restarts it.
    virtual void playSound(const std::string& key, Sound clip, float volume, bool loop, const Assets& assets) = 0;
    virtual void stopSound(const std::string& key) = 0;
    virtual bool isSoundPlaying(const std::string& key) const = 0;
    virtual void setAudioPaused(bool paused) = 0;

    // Opens a web address outside the game (new tab, desktop opener).
    virtual void openUrl(const std::string& url) = 0;
    // HTTP GET. `done` must be called on the main thread, from pollCompletions(), in a later frame.
    // An answer longer than `maxBytes` is not kept: the backend stops receiving it at the
    // limit and the request ends as a network error ("answer longer than N bytes").
    virtual void httpGet(const std::string& url, size_t maxBytes, std::function<void(HttpResponse)> done) = 0;
    // True when an address without a scheme ("portal/list.json") is taken relative to the
    // hosting page (the web build). Elsewhere there is no page: such an address is refused
    // as a network error, and callers resolve it against a base of their own first.
    virtual bool resolvesPageAddresses() const { return false; }
    virtual void pollCompletions() = 0;
    // Decodes picture bytes (a downloaded image) into an RGBA sprite; false when not a picture.
    virtual bool decodeImage(const std::string& bytes, SpriteInfo& out) = 0;

    // Draws `list` (the frame just presented) at width x height into straight RGBA, rows
    // from the top; false when this backend cannot (the capture then fails).
    virtual bool captureFrame(const DrawList& list, const Assets& assets, int width, int height,
                              std::vector<uint8_t>& rgba) {
        return false;
    }

    // System notifications (the push service shows what arrives through them). The
    // permission request calls `done` with the answer, at once or after the player has
    // answered the platform's prompt; without a notification service of the platform the
    // notification is only logged by the engine and `show` returns false.
    virtual void requestNotificationPermission(std::function<void(bool granted)> done) {
        if (done) done(false);
    }
    virtual bool showNotification(const std::string& title, const std::string& message) { return false; }

    // The hosting page (web build): calls a page function by name with string arguments.
    virtual void callPage(const std::string& function, const std::vector<std::string>& args) = 0;

    // Vibrates the device once (a short buzz); platforms without a motor do nothing.
    virtual void vibrate() {}

    virtual void quit() = 0;
};

}  // namespace eng
