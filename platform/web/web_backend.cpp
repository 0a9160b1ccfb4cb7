#include "platform/web/web_backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/limits.h"
#include "platform/web/canvas_view.h"
#include "platform/web/js_bridge.h"
#include "platform/web/paint_buffer.h"
#include "platform/web/picture_size.h"
#include "platform/web/url_path.h"

namespace eng::web {
namespace {

// Pictures decoded by the page from downloaded bytes carry this in SpriteInfo::file, with
// the page's blob token after it; they have no file of their own.
constexpr const char* kBlobPrefix = "web-image:";

}  // namespace

WebBackend::WebBackend(WebBackendOptions options) : options_(std::move(options)) {}

std::string WebBackend::assetUrl(const std::string& name) const {
    return options_.contentUrl + encodeUrlPath(name);
}

void WebBackend::syncAssets(const Assets& assets) {
    const auto& pictures = assets.sprites();
    pictureRevisions_.resize(pictures.size(), 0);
    for (; picturesKnown_ < pictures.size(); ++picturesKnown_) {
        pictureRevisions_[picturesKnown_] = pictures[picturesKnown_].revision;
        const SpriteInfo& info = pictures[picturesKnown_];
        const int id = static_cast<int>(picturesKnown_);
        const size_t pixelBytes = size_t(info.pixelWidth) * size_t(info.pixelHeight) * 4;
        if (!info.rgba.empty() && info.rgba.size() == pixelBytes) {
            escape_js_picture_rgba(id, info.pixelWidth, info.pixelHeight, info.rgba.data());
        } else if (info.file.rfind(kBlobPrefix, 0) == 0) {
            escape_js_picture_blob(id, std::atoi(info.file.c_str() + std::string(kBlobPrefix).size()));
        } else if (!info.name.empty()) {
            escape_js_picture_url(id, assetUrl(info.name).c_str());
        }
    }
    const auto& sounds = assets.sounds();
    for (; soundsKnown_ < sounds.size(); ++soundsKnown_)
        escape_js_sound_url(static_cast<int>(soundsKnown_), assetUrl(sounds[soundsKnown_].name).c_str());
}

void WebBackend::present(const DrawList& list, const Assets& assets) {
    syncAssets(assets);
    // Pictures made at run time whose pixels changed (a capture shown again) go to the page
    // again, when they are drawn.
    for (const DrawItem& item : list.items) {
        const size_t id = size_t(item.sprite.id);
        if (!item.sprite.valid() || id >= pictureRevisions_.size()) continue;
        const SpriteInfo& info = assets.sprites()[id];
        if (info.revision == pictureRevisions_[id]) continue;
        pictureRevisions_[id] = info.revision;
        if (!info.rgba.empty() && info.rgba.size() == size_t(info.pixelWidth) * size_t(info.pixelHeight) * 4)
            escape_js_picture_rgba(int(id), info.pixelWidth, info.pixelHeight, info.rgba.data());
    }
    camera_ = list.camera;
    float size[4] = {0, 0, 0, 0};
    escape_js_canvas_size(size);
    canvasSize_ = {size[2], size[3]};
    // A transition's previous frame is the one on the canvas when its first frame comes.
    const bool keep = list.previous && list.previous != keptPrevious_;
    keptPrevious_ = list.previous;
    const PaintBuffer paint = buildPaintBuffer(list, {size[2], size[3]}, keep);
    escape_js_paint(paint.words.data(), static_cast<int>(paint.words.size()), paint.text.data(),
                    static_cast<int>(paint.text.size()));
}

bool WebBackend::needsRedraw() { return escape_js_needs_redraw() != 0; }

void WebBackend::setCursor(Sprite cursor, Vec2 hotSpot, const Assets& assets) {
    syncAssets(assets);
    escape_js_set_cursor(assets.sprite(cursor) ? cursor.id : -1, hotSpot.x, hotSpot.y);
}

void WebBackend::setTitle(const std::string& title) { escape_js_set_title(title.c_str()); }
void WebBackend::languageShown(const std::string& tag) { escape_js_language_shown(tag.c_str()); }

bool WebBackend::touchScreen() const { return escape_js_touch_screen() != 0; }

void WebBackend::playSound(const std::string& key, Sound clip, float volume, bool loop, const Assets& assets) {
    syncAssets(assets);
    if (!assets.sound(clip)) return;
    escape_js_play(key.c_str(), clip.id, volume, loop ? 1 : 0);
}

void WebBackend::stopSound(const std::string& key) { escape_js_stop(key.c_str()); }

bool WebBackend::isSoundPlaying(const std::string& key) const { return escape_js_is_playing(key.c_str()) != 0; }

void WebBackend::setAudioPaused(bool paused) {
    gamePaused_ = paused;
    applyAudioPause();
}

void WebBackend::setAdShowing(bool showing) {
    adShowing_ = showing;
    input_.setBlocked(showing);
    applyAudioPause();
}

void WebBackend::applyAudioPause() { escape_js_audio_paused(gamePaused_ || adShowing_ ? 1 : 0); }

void WebBackend::openUrl(const std::string& url) { escape_js_open_url(url.c_str()); }

void WebBackend::httpGet(const std::string& url, size_t maxBytes, std::function<void(HttpResponse)> done) {
    const int id = nextRequest_++;
    requests_[id] = std::move(done);
    // The page's fetch stops reading at the limit (a double holds every size exactly up to 2^53).
    escape_js_fetch(id, url.c_str(), static_cast<double>(maxBytes));
}

void WebBackend::httpFinished(int id, HttpResponse response) { finished_.emplace_back(id, std::move(response)); }

void WebBackend::pollCompletions() {
    // Answers arrive between frames; they are handed to the game here, on the frame loop.
    auto finished = std::move(finished_);
    finished_.clear();
    for (auto& [id, response] : finished) {
        const auto it = requests_.find(id);
        if (it == requests_.end()) continue;
        auto done = std::move(it->second);
        requests_.erase(it);
        if (done) done(std::move(response));
    }
}

bool WebBackend::decodeImage(const std::string& bytes, SpriteInfo& out) {
    const auto size = readPictureSize(bytes);
    // Held to the bound of scene pictures, before the browser is asked to decode it.
    if (!size || size->width > kMaxPictureSide || size->height > kMaxPictureSide) return false;
    const int token = escape_js_blob(bytes.data(), static_cast<int>(bytes.size()), size->mimeType.c_str());
    if (token <= 0) return false;
    out.pixelWidth = size->width;
    out.pixelHeight = size->height;
    out.file = kBlobPrefix + std::to_string(token);
    out.rgba.clear();
    return true;
}

void WebBackend::callPage(const std::string& function, const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const auto& a : args) argv.push_back(a.c_str());
    if (!escape_js_call_page(function.c_str(), argv.data(), static_cast<int>(argv.size())))
        std::fprintf(stderr, "the page has no function %s\n", function.c_str());
}

bool WebBackend::captureFrame(const DrawList& list, const Assets&, int width, int height, std::vector<uint8_t>& rgba) {
    const Viewport vp = fitViewport(canvasSize_.x, canvasSize_.y, list.camera.aspect);
    if (vp.width <= 0 || vp.height <= 0) return false;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return escape_js_capture(vp.x, vp.y, vp.width, vp.height, width, height, rgba.data()) != 0;
}

void WebBackend::requestNotificationPermission(std::function<void(bool granted)> done) {
    permissionWaiting_.push_back(std::move(done));
    if (permissionWaiting_.size() == 1) escape_js_notification_permission();
}

void WebBackend::permissionAnswered(bool granted) {
    auto waiting = std::move(permissionWaiting_);
    permissionWaiting_.clear();
    for (auto& done : waiting)
        if (done) done(granted);
}

bool WebBackend::showNotification(const std::string& title, const std::string& message) {
    return escape_js_notify(title.c_str(), message.c_str()) != 0;
}

void WebBackend::quit() {
    // A page cannot close itself; the game goes on running in its tab.
    std::fprintf(stderr, "the game asked to quit; a web page stays open\n");
}

void WebBackend::pointerEvent(InputEvent::Kind kind, Vec2 client, const CanvasMetrics& metrics) {
    minimumTarget_ = touchScreen() ? minimumTargetPixels(metrics, camera_, kMinimumTouchCss) : 0;
    const auto point = clientToReference(client, metrics, camera_);
    if (!point) return;
    // A press in the letter-box bars is not a press on the game; a press that began in the
    // view is followed wherever it goes (clamped to the view's edge).
    if (kind == InputEvent::Kind::Down && !point->inView) return;
    if (kind == InputEvent::Kind::Move && !point->inView && !input_.pointerHeld()) return;
    input_.push({kind, point->position});
}

}  // namespace eng::web
