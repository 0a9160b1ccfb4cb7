#include "platform/sdl/desktop_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/phone_screen.h"
#include "platform/render/image_decode.h"
#include "platform/sdl/data_dir.h"
#include "platform/sdl/letterbox.h"

namespace eng {

namespace {
// A view larger than this (a huge screen) is drawn at most this big and stretched; more
// pixels would only cost time.
constexpr int kMaxCanvasSide = 4096;
}  // namespace

DesktopBackend::DesktopBackend(DesktopBackendOptions options)
    : options_(std::move(options)),
      rasters_(options_.cacheDir.empty()
                   ? nullptr
                   : std::make_unique<RasterStore>(options_.cacheDir, [this](const std::string& m) { report(m); })),
      renderer_([this](const std::string& m) { report(m); }, options_.renderThreads),
      cursors_([this](const std::string& m) { report(m); }),
      audio_([this](const std::string& m) { report(m); }),
      http_(desktop::HttpClientOptions{options_.httpTimeoutSeconds}),
      opener_(options_.urlOpener),
      notifier_(options_.appName) {
    renderer_.setRasterStore(rasters_.get());
}

DesktopBackend::~DesktopBackend() = default;

void DesktopBackend::report(const std::string& message) {
    if (engine_) engine_->log().write("desktop: " + message);
    else std::fprintf(stderr, "desktop: %s\n", message.c_str());
}

bool DesktopBackend::openWindow(const desktop::WindowOptions& options, std::string* error) {
    std::string why;
    const bool ok = window_.open(options, &why);
    if (!ok) report(why);
    if (error) *error = why;
    return ok;
}

void DesktopBackend::attach(Engine& engine) { engine_ = &engine; }

void DesktopBackend::setOverlay(std::function<bool(PointerPhase, Vec2)> pointer, std::function<void(DrawList&)> draw) {
    overlayPointer_ = std::move(pointer);
    overlayDraw_ = std::move(draw);
    noticeChanged_ = true;  // the next frame is drawn with (or without) it
}

bool DesktopBackend::overlayTakes(const SDL_Event& event) {
    Vec2 at;
    PointerPhase phase;
    if (event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID) {
        at = {float(event.motion.x), float(event.motion.y)};
        phase = PointerPhase::Move;
    } else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
               event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        at = {float(event.button.x), float(event.button.y)};
        phase = event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
    } else {
        return false;
    }
    const desktop::PointerView view = pointerView();
    const auto ref = desktop::windowToReference(at, desktop::fitView(view.windowSize, view.reference), view.reference);
    return ref && overlayPointer_(phase, *ref);
}

desktop::PointerView DesktopBackend::pointerView() const {
    desktop::PointerView view;
    view.windowSize = window_.windowSize();
    if (engine_) view.reference = engine_->camera().referenceResolution;
    return view;
}

void DesktopBackend::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                windowChanged_ = true;
                break;
            default:
                break;
        }
    }
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        switch (event.key.keysym.sym) {
            case SDLK_F1: toolKeys_.push_back(ToolKey::Overlay); break;
            case SDLK_F2: toolKeys_.push_back(ToolKey::Picker); break;
            case SDLK_z:
                if (event.key.keysym.mod & KMOD_CTRL) toolKeys_.push_back(ToolKey::Undo);
                break;
            case SDLK_UP: toolKeys_.push_back(ToolKey::Up); break;
            case SDLK_DOWN: toolKeys_.push_back(ToolKey::Down); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: toolKeys_.push_back(ToolKey::Choose); break;
            default: break;
        }
    }
    if (!engine_) return;
    if (overlayPointer_ && overlayTakes(event)) return;
    switch (events_.apply(event, engine_->input(), pointerView())) {
        case desktop::WindowAction::Quit:
            closeRequested_ = true;
            break;
        case desktop::WindowAction::ToggleFullscreen:
            window_.toggleFullscreen();
            break;
        case desktop::WindowAction::None:
            break;
    }
}

bool DesktopBackend::pumpEvents() {
    // The phone flavour's window stands for a phone held sideways: a finger's target there.
    if (engine_ && options_.platform == PlatformKind::Android)
        engine_->input().setMinimumTarget(phoneFingerPixels(engine_->camera()));
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    return !closeRequested_;
}

std::string DesktopBackend::persistentDataPath() {
    std::string error;
    if (!desktop::ensureDir(options_.dataDir, &error) && !dataDirReported_) {
        dataDirReported_ = true;  // every save would say it again
        report(error);
    }
    return options_.dataDir;
}

bool DesktopBackend::needsRedraw() {
    return window_.isOpen() && !window_.minimised() &&
           (windowChanged_ || noticeChanged_ || overlayDraw_ || !(window_.outputSize() == lastOutput_));
}

void DesktopBackend::setNotice(std::vector<std::string> lines) {
    if (lines == notice_) return;
    notice_ = std::move(lines);
    noticeChanged_ = true;
}

void DesktopBackend::forgetFiles(const std::vector<std::string>& files) {
    for (const std::string& f : files) renderer_.pictures().forgetFile(f);
}

namespace {

// The notice as a dark panel across the top of the view, one text line per line, drawn
// over everything.
void addNotice(DrawList& list, const std::vector<std::string>& lines) {
    const Rect view = list.camera.viewRect();
    const float width = view.max.x - view.min.x, height = view.max.y - view.min.y;
    const float lineHeight = height / 24, margin = lineHeight / 3;
    const size_t shown = std::min<size_t>(lines.size(), 20);
    const float panel = lineHeight * static_cast<float>(shown) + 2 * margin;
    int top = 0;
    for (const DrawItem& i : list.items) top = std::max(top, i.sortingOrder);
    DrawItem back;
    back.color = {0.05f, 0.05f, 0.08f, 0.88f};
    back.sortingOrder = top + 1;
    back.transform = Affine2::trs({view.min.x, view.max.y - panel}, 0, {width, panel});
    list.items.push_back(back);
    for (size_t k = 0; k < shown; ++k) {
        DrawItem t;
        t.kind = DrawItem::Kind::Text;
        t.text = lines[k];
        t.fontSize = lineHeight * 0.7f;
        t.align = TextAlign::Left;
        t.color = {1, 0.92f, 0.6f, 1};
        t.sortingOrder = top + 2;
        const float y = view.max.y - margin - lineHeight * static_cast<float>(k + 1);
        t.transform = Affine2::trs({view.min.x + margin, y}, 0, {width - 2 * margin, lineHeight});
        list.items.push_back(std::move(t));
    }
}

}  // namespace

void DesktopBackend::present(const DrawList& list, const Assets& assets) {
    ++framesPresented_;
    if (!window_.isOpen() || window_.minimised()) return;
    windowChanged_ = false;
    lastOutput_ = window_.outputSize();
    const Vec2 ref = list.camera.referenceResolution;
    lastBox_ = desktop::fitView(window_.outputSize(), ref);
    int w = std::max(1, int(std::lround(lastBox_.width)));
    int h = std::max(1, int(std::lround(lastBox_.height)));
    if (std::max(w, h) > kMaxCanvasSide) {
        const double shrink = double(kMaxCanvasSide) / std::max(w, h);
        w = std::max(1, int(w * shrink));
        h = std::max(1, int(h * shrink));
    }
    if (lastBox_.empty()) {
        window_.show(Bitmap{}, lastBox_);
        return;
    }
    noticeChanged_ = false;
    const DrawList* shown = &list;
    if (!notice_.empty() || overlayDraw_) {
        withNotice_ = list;
        if (overlayDraw_) overlayDraw_(withNotice_);
        if (!notice_.empty()) addNotice(withNotice_, notice_);
        shown = &withNotice_;
    }
    const Bitmap& frame = renderer_.render(*shown, assets, w, h);
    if (rasters_) rasters_->rememberStart();  // the pictures of the first frame drawn
    // Beside the picture, its edges carried on (no bars); from the frame just drawn.
    buildSurround(frame, {lastBox_.x, lastBox_.y, lastBox_.width, lastBox_.height}, lastOutput_, surround_);
    window_.show(frame, lastBox_, surround_);
}

void DesktopBackend::setCursor(Sprite cursor, Vec2 hotSpot, const Assets& assets) {
    if (!window_.isOpen()) return;
    window_.setCursor(cursors_.get(cursor, hotSpot, assets, renderer_.pictures()));
}

bool DesktopBackend::touchScreen() const { return SDL_GetNumTouchDevices() > 0; }

void DesktopBackend::playSound(const std::string& key, Sound clip, float volume, bool loop, const Assets& assets) {
    audio_.play(key, clip, volume, loop, assets);
}

void DesktopBackend::openUrl(const std::string& url) {
    std::string error;
    if (!opener_.open(url, &error)) report("openUrl: " + error);
}

void DesktopBackend::httpGet(const std::string& url, size_t maxBytes, std::function<void(HttpResponse)> done) {
    http_.get(url, maxBytes, std::move(done));
}

void DesktopBackend::pollCompletions() {
    http_.poll();
    opener_.reap();
}

bool DesktopBackend::captureFrame(const DrawList& list, const Assets& assets, int width, int height,
                                  std::vector<uint8_t>& rgba) {
    rgba = renderer_.render(list, assets, width, height).toStraightRgba();
    return true;
}

void DesktopBackend::requestNotificationPermission(std::function<void(bool granted)> done) {
    if (done) done(true);
}

bool DesktopBackend::showNotification(const std::string& title, const std::string& message) {
    if (options_.platform == PlatformKind::Android) {
        report("notification (phone stand-in): " + title + ": " + message);
        return true;
    }
    std::string error;
    const bool wasAvailable = notifier_.available();
    if (notifier_.show(title, message, &error)) return true;
    if (wasAvailable) report("notification not shown: " + error);  // unavailable: said once
    return false;
}

bool DesktopBackend::decodeImage(const std::string& bytes, SpriteInfo& out) {
    return decodeImageToSprite(bytes, out);
}

}  // namespace eng
