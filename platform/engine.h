// The engine as the game sees it: the scene, the clock and the frame step, delayed calls,
// tweens, input, audio, files, web requests, the page bridge and the platform kind.
// The log, the random source, the input and the canvas scaler it owns have headers of
// their own; this one includes them, so callers of the engine see them all.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/backend.h"
#include "platform/canvas_scaler.h"
#include "platform/draw_list.h"
#include "platform/field_table.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/push.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "platform/texts.h"
#include "platform/tween.h"

namespace eng {

struct EngineOptions {
    uint64_t seed = 1;
    // Authors asked for the game's developer test mode (escape-room --test-mode, the web
    // page's ?test-mode); what that shows is the game's business.
    bool testMode = false;
    // The player's languages in order, as the system gives them ("de-AT", "fr"), and one
    // asked for outside the game (--lang, the web page's lang parameter); see Texts.
    std::vector<std::string> languages;
    std::string language;
};

// Limits of one web request. An answer that has not come after `timeoutSeconds` of game
// time (0: no limit of the game's own) counts as a network error ("timed out"), and the
// late answer is dropped. An answer longer than `maxBytes` (0: kMaxAnswerBytes) is a
// network error too: the backend stops receiving it at the limit, so the caller sizes the
// limit to what the answer is for. A picture whose width or height exceeds `maxSide`
// pixels is refused (0: no limit); a picture's header is read before decoding where its
// format allows, so such a picture is never decoded.
struct RequestLimits {
    double timeoutSeconds = 0;
    size_t maxBytes = 0;
    int maxSide = 0;
};
// The longest answer of any request, and of one that names no limit of its own.
inline constexpr size_t kMaxAnswerBytes = size_t(64) << 20;

// One capture of the drawn frame at a size (rows from the top, straight RGBA).
struct FrameCapture {
    int width = 0, height = 0;
    bool ok = false;
    std::vector<uint8_t> rgba;
};

class Engine {
public:
    Engine(Backend& backend, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    Assets& assets() { return assets_; }
    Tweens& tweens() { return *tweens_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Camera& camera() { return camera_; }
    CanvasScaler& canvasScaler() { return scaler_; }
    ComponentRegistry& registry() { return registry_; }
    Backend& backend() { return backend_; }
    PushService& push() { return *push_; }
    // The game's texts by key and the language shown (platform/texts.h).
    Texts& texts() { return texts_; }
    const Texts& texts() const { return texts_; }

    // Shows the text `key` (with `args`) in `o`'s text part, now and after every language
    // change; nothing when `o` has no text part.
    void showText(GameObject o, std::string key, TextArgs args = {});
    // Shows `text` as it is (a number, a log line: no table's), in every language.
    void showPlainText(GameObject o, std::string text);
    // Shows `tag`'s table (one of texts().languages(), or "en"); every text part that
    // names a key and the window title are resolved again. False for a tag without a table.
    bool setLanguage(std::string_view tag);
    // The same for a language whose table may first have to be fetched (Texts::setSource):
    // shown once it has come, unless another language was asked for meanwhile; `done` is
    // told whether it is shown. A table that does not come leaves the language as it is.
    void requestLanguage(const std::string& tag, std::function<void(bool shown)> done = {});
    // Resolves every keyed text part of the scene and its templates, and the title.
    void refreshTexts();

    bool testModeRequested() const { return testMode_; }

    // The name of the game the loaded scene is (platform/loader/game_identity.h); empty
    // before a scene is loaded. The game names its save file after it.
    const std::string& gameName() const { return gameName_; }
    void setGameName(std::string name) { gameName_ = std::move(name); }

    // Clock
    double time() const { return time_; }
    float deltaTime() const { return dt_; }
    uint64_t frameCount() const { return frame_; }

    // One frame, in this order: input, pointer routing, creations and first updates due,
    // every-frame steps, delayed calls due, tweens (and animations, particles), trigger
    // contacts, end-of-frame destruction, render. The game steps every frame; the frame
    // is handed to the backend only when its draw list differs from the one presented
    // last (or the backend asks for it again: Backend::needsRedraw).
    void step(float dt);
    uint64_t framesPresented() const;  // frames handed to the backend so far

    // Delayed calls by operation name; see Component::invoke. A period >= 0 repeats the call
    // every `period` seconds after the first. An unknown operation writes one log line.
    void schedule(Component& c, std::string_view op, float delay, float period = -1);
    size_t pendingCalls() const;

    // Picking
    GameObject raycast(Vec2 world) const;  // topmost active, enabled collider at a point
    Vec3 screenToWorld(Vec2 screen) const;
    GameObject pointerTarget() const;      // the object that got the current press, if any
    // A press belongs to the object it began on: presses are numbered as they are routed,
    // before their handlers run. Something that opens notes pressSerial() then; a press of
    // this frame counts for it only when pressIsNewerThan(that note), so the press that
    // opened it (its release may open it in the very frame it went down) never counts in it.
    uint64_t pressSerial() const;
    bool pressIsNewerThan(uint64_t noted) const;

    // Platform services
    PlatformKind platform() const { return backend_.platform(); }
    std::string persistentDataPath() { return backend_.persistentDataPath(); }
    void openUrl(const std::string& url) { backend_.openUrl(url); }
    void httpGetText(const std::string& url, std::function<void(HttpResponse)> done, RequestLimits limits = {});
    // True when an address without a scheme is the hosting page's (the web build); see Backend.
    bool resolvesPageAddresses() const { return backend_.resolvesPageAddresses(); }
    // Downloads and decodes a picture; `done` gets none on any failure (the response's
    // `error` says why when it was not a network error: not a picture, too large).
    void httpGetImage(const std::string& url, std::function<void(Sprite, HttpResponse)> done,
                      RequestLimits limits = {});
    // Captures the frame drawn at the end of this step at each size; `done` runs at the
    // start of the next step, on the frame loop, with one capture per size in order.
    void captureFrame(std::vector<std::pair<int, int>> sizes, std::function<void(std::vector<FrameCapture>)> done);
    // Captures the frame on screen now (the one drawn at the end of the last step) at each
    // size, at once: what a view opening over the room shows behind it. Nothing is drawn
    // for the frame itself; before the first frame is drawn every capture fails.
    std::vector<FrameCapture> captureShownFrame(const std::vector<std::pair<int, int>>& sizes);
    size_t pendingCaptures() const;
    void callPage(const std::string& function, const std::vector<std::string>& args = {});
    // Functions that the hosting page may call into the game, by name.
    void exposeToPage(const std::string& name, std::function<void(const std::string&)> fn);
    bool callFromPage(const std::string& name, const std::string& arg);
    void setCursor(Sprite cursor, Vec2 hotSpot);
    void setTitle(const std::string& title) {
        titleKey_.clear();
        backend_.setTitle(title);
    }
    // The window title from the text `key`, resolved again at a language change.
    void setTitleText(const std::string& key);
    // True on a touch screen (the phone flavour counts as one: see touchScreen in the game).
    bool touchScreen() const { return backend_.touchScreen(); }
    // The phone flavour or a touch screen: texts are drawn at least as large as a phone
    // held sideways needs (platform/phone_screen.h), whatever the scene gives.
    bool phoneScreen() const;
    void vibrate();                                   // the device, once
    int vibrations() const { return vibrations_; }    // how often it was asked to
    void quit();
    bool quitRequested() const { return quit_; }

    // Audio: one channel per key; the global pause stops everything, music included.
    void playSound(const std::string& key, Sound clip, float volume = 1, bool loop = false);
    void stopSound(const std::string& key);
    bool isSoundPlaying(const std::string& key) const;
    void setAudioPaused(bool paused);
    bool audioPaused() const { return audioPaused_; }
    const std::vector<std::string>& soundLog() const { return soundLog_; }  // keys played, in order

    // Particles: a burst of the system of `effect` at a world position.
    void playParticles(GameObject effect, Vec3 world);

    // Transitions change only what is drawn, never the scene: the frame drawn last is kept
    // and laid over the next frames, fading out over `seconds` (a cross-fade). With a
    // `zoomFrom` rectangle (world units), the items whose sorting order lies in
    // [zoomBack, zoomFront] meanwhile grow from that rectangle to their own places. A new
    // transition replaces one in progress; `seconds` <= 0 stops it.
    struct Transition {
        float seconds = 0.2f;
        std::optional<Rect> zoomFrom;
        int zoomBack = 0, zoomFront = 0;
    };
    void startTransition(const Transition& t);
    bool transitionRunning() const;

    // The frame's drawing, as handed to the backend (texts held to their bound first).
    DrawList buildDrawList();

private:
    struct Impl;
    // Cuts the texts of the frame's drawn text parts that are longer than the loader's
    // bound, with a debug line each; run before the draw list is built.
    void prepareTexts();
    // Refills `out`, keeping its storage; true when it now draws something it did not.
    bool buildDrawList(DrawList& out);
    void expireRequests();              // answers overdue by their time limit
    void runCaptures();                 // after the frame is drawn
    // One capture of the frame on screen at a size; `pixels` sums the revisions of the
    // pictures made at run time that it draws.
    FrameCapture captureAt(int width, int height, uint64_t pixels);
    uint64_t runtimePixels() const;
    void deliverCaptures();             // at the start of the next step

    Backend& backend_;
    Assets assets_;
    Log log_;
    Random random_;
    Input input_;
    Camera camera_;
    std::string gameName_;
    Texts texts_;
    std::string titleKey_;
    std::string requestedLanguage_;  // the latest requestLanguage still waiting for its table
    CanvasScaler scaler_;
    ComponentRegistry registry_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<PushService> push_;
    std::unique_ptr<Impl> impl_;
    double time_ = 0;
    float dt_ = 0;
    uint64_t frame_ = 0;
    bool quit_ = false;
    bool testMode_ = false;
    bool audioPaused_ = false;
    int vibrations_ = 0;
    std::vector<std::string> soundLog_;
    std::map<std::string, std::function<void(const std::string&)>> pageFunctions_;
};

}  // namespace eng
