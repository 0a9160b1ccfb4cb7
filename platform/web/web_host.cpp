#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "platform/web/js_bridge.h"

namespace eng::web {
namespace {

class WebHost {
public:
    WebHost(const WebOptions& options, std::function<bool(Engine&)> prepare, std::function<bool(Engine&)> setup)
        : options_(options), backend_(options.backend), prepare_(std::move(prepare)), setup_(std::move(setup)) {}

    WebBackend& backend() { return backend_; }

    // While the data folder is being mounted: the engine, and what needs no saved data.
    // Once only, and before the boot however early that comes.
    void prepare() {
        if (preparedOnce_) return;
        preparedOnce_ = true;
        EngineOptions eo;
        eo.seed = options_.seed ? options_.seed : static_cast<uint64_t>(emscripten_get_now() * 1000);
        eo.testMode = options_.testMode;
        eo.languages = options_.languages;
        eo.language = options_.language;
        engine_ = std::make_unique<Engine>(backend_, eo);
        prepared_ = !prepare_ || prepare_(*engine_);
        // On the page's timeline beside its own marks (escape-mount, escape-data-folder, ...).
        EM_ASM({ try { performance.mark('escape-prepared'); } catch (err) {} });
    }

    void boot(bool persistent) {
        prepare();
        if (!engine_) return;  // a second boot after a failed one
        if (!prepared_ || !setup_(*engine_)) {
            forwardLog();
            const auto& lines = engine_->log().lines();
            escape_js_failed(lines.empty() ? "the scene did not load" : lines.back().c_str());
            engine_.reset();
            return;
        }
        started_ = true;
        for (auto& [name, arg] : earlyCalls_) callGame(name, arg);
        earlyCalls_.clear();
        forwardLog();
        emscripten_set_main_loop_arg([](void* self) { static_cast<WebHost*>(self)->frame(); }, this, 0, 0);
        escape_js_started(persistent ? 1 : 0);
    }

    bool callGame(const std::string& name, const std::string& arg) {
        if (!started_) {
            earlyCalls_.emplace_back(name, arg);
            return true;
        }
        const bool handled = engine_->callFromPage(name, arg);  // logs a name it does not know
        forwardLog();
        return handled;
    }

private:
    void frame() {
        const double now = emscripten_get_now();
        // While the page shows an ad the game is paused, as portals require: no step, so
        // no time passes for it (its sound is paused and its input blocked meanwhile).
        if (backend_.adShowing() != paused_) {
            paused_ = backend_.adShowing();
            engine_->log().write(paused_ ? "game paused for an ad" : "game resumed after the ad");
            forwardLog();
        }
        if (paused_) {
            lastFrame_ = now;
            backend_.inputQueue().takeFrame();
            escape_js_stepped(static_cast<int>(engine_->frameCount()), 1);
            return;
        }
        // Long gaps (a hidden tab, a debugger) advance the game by one short step only.
        const float dt = lastFrame_ < 0 ? 1.0f / 60 : static_cast<float>(std::clamp((now - lastFrame_) / 1000.0, 0.0, 0.1));
        lastFrame_ = now;
        Input& input = engine_->input();
        input.setMinimumTarget(backend_.minimumTarget());
        for (const InputEvent& e : backend_.inputQueue().takeFrame()) {
            switch (e.kind) {
                case InputEvent::Kind::Move: input.setPointer(e.position); break;
                case InputEvent::Kind::Down: input.setPointer(e.position); input.pressPointer(); break;
                case InputEvent::Kind::Up: input.setPointer(e.position); input.releasePointer(); break;
                case InputEvent::Kind::Escape: input.pressKey(Key::Escape); break;
            }
        }
        engine_->step(dt);  // web-request answers are handed over inside, after the input
        forwardLog();
        escape_js_stepped(static_cast<int>(engine_->frameCount()), 0);
        paceFrames();
    }

    // The game steps every frame, but a frame that draws nothing needs no animation frame
    // of the browser (which costs the page a frame's work of its own): after half a second
    // without a drawn frame the steps come from a 60 Hz timer instead, and from animation
    // frames again as soon as a frame is drawn.
    void paceFrames() {
        const uint64_t presented = engine_->framesPresented();
        idleFrames_ = presented == lastPresented_ ? idleFrames_ + 1 : 0;
        lastPresented_ = presented;
        const bool idle = idleFrames_ >= kIdleFramesBeforeTimer;
        if (idle == onTimer_) return;
        onTimer_ = idle;
        if (idle) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / 60);
        else emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
    static constexpr int kIdleFramesBeforeTimer = 30;
    int idleFrames_ = 0;
    uint64_t lastPresented_ = 0;
    bool onTimer_ = false;

    // Each new debug-log line goes to the page (console and its escape_log hook).
    void forwardLog() {
        if (!engine_) return;
        const auto& lines = engine_->log().lines();
        if (lines.size() < logSent_) logSent_ = 0;  // the log was cleared
        for (; logSent_ < lines.size(); ++logSent_) escape_js_log(lines[logSent_].c_str());
    }

    WebOptions options_;
    WebBackend backend_;
    std::function<bool(Engine&)> prepare_, setup_;
    bool preparedOnce_ = false;
    bool prepared_ = false;  // the engine is made and `prepare_` (if any) succeeded
    bool started_ = false;  // set up, and stepped by the browser's frames
    std::unique_ptr<Engine> engine_;
    std::vector<std::pair<std::string, std::string>> earlyCalls_;
    size_t logSent_ = 0;
    double lastFrame_ = -1;
    bool paused_ = false;
};

WebHost* host = nullptr;

}  // namespace

void runWeb(const WebOptions& options, std::function<bool(Engine&)> setup) { runWeb(options, {}, std::move(setup)); }

void runWeb(const WebOptions& options, std::function<bool(Engine&)> prepare, std::function<bool(Engine&)> setup) {
    static WebHost instance(options, std::move(prepare), std::move(setup));
    host = &instance;
    escape_js_init();
    // The folder is mounted asynchronously: the game is booted from the page's event loop
    // once it is, so what needs no saved data runs meanwhile. That runs after one turn of the
    // event loop, so that the database's answers already waiting (the page asked for the
    // folder early) are taken first and its next step goes on while the scene is read.
    escape_js_mount(options.backend.dataDir.c_str());
    emscripten_async_call([](void*) { if (host) host->prepare(); }, nullptr, 0);
}

}  // namespace eng::web

// Entry points for the page (the library files of platform/web/lib call them).
using eng::web::host;
using Kind = eng::web::InputEvent::Kind;

extern "C" {

EMSCRIPTEN_KEEPALIVE void escape_web_boot(int persistent) {
    if (host) host->boot(persistent != 0);
}

// kind: 0 move, 1 down, 2 up; the rest as measured by the page at the event.
EMSCRIPTEN_KEEPALIVE void escape_web_pointer(int kind, float x, float y, float cssW, float cssH, float canvasW,
                                             float canvasH) {
    if (!host) return;
    const Kind k = kind == 1 ? Kind::Down : kind == 2 ? Kind::Up : Kind::Move;
    host->backend().pointerEvent(k, {x, y}, {{cssW, cssH}, {canvasW, canvasH}});
}

// key: 0 Escape.
EMSCRIPTEN_KEEPALIVE void escape_web_key(int key) {
    if (host && key == 0) host->backend().keyEvent(Kind::Escape);
}

EMSCRIPTEN_KEEPALIVE void escape_web_ad_state(int showing) {
    if (host) host->backend().setAdShowing(showing != 0);
}

EMSCRIPTEN_KEEPALIVE void escape_web_permission(int granted) {
    if (host) host->backend().permissionAnswered(granted != 0);
}

EMSCRIPTEN_KEEPALIVE int escape_web_call_from_page(const char* name, const char* arg) {
    return host && host->callGame(name ? name : "", arg ? arg : "") ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void escape_web_http_done(int id, int status, int networkError, const char* body, int length,
                                               const char* error) {
    if (!host) return;
    eng::HttpResponse r;
    r.status = status;
    r.networkError = networkError != 0;
    if (body && length > 0) r.body.assign(body, static_cast<size_t>(length));
    if (error) r.error = error;
    host->backend().httpFinished(id, std::move(r));
}

}  // extern "C"
