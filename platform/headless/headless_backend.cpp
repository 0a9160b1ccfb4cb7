#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/headless/wav_length.h"
#include "platform/render/image_decode.h"
#include "platform/render/png_io.h"
#include "platform/render/software_renderer.h"

namespace eng {

HeadlessBackend::HeadlessBackend(PlatformKind platform, std::string dataDir)
    : platform_(platform), dataDir_(std::move(dataDir)) {
    if (dataDir_.empty()) dataDir_ = (std::filesystem::temp_directory_path() / "escape-room-headless").string();
}

HeadlessBackend::~HeadlessBackend() = default;

std::string HeadlessBackend::persistentDataPath() {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    return dataDir_;
}

void HeadlessBackend::present(const DrawList& list, const Assets& assets) {
    lastFrame_ = list;
    assets_ = &assets;
}

void HeadlessBackend::setCursor(Sprite cursor, Vec2 hotSpot, const Assets&) {
    cursor_ = cursor;
    cursorHotSpot_ = hotSpot;
}

const Bitmap& HeadlessBackend::renderLastFrame(int width, int height) {
    if (!renderer_) renderer_ = std::make_unique<SoftwareRenderer>();
    const Vec2 ref = lastFrame_.camera.referenceResolution;
    if (width <= 0 || height <= 0) {
        // Clamped before the conversion; the renderer refuses what is still too large.
        auto side = [](float v) { return int(std::lround(std::clamp(double(v), 1.0, 1e9))); };
        width = side(ref.x);
        height = side(ref.y);
    }
    static const Assets noAssets;
    return renderer_->render(lastFrame_, assets_ ? *assets_ : noAssets, width, height);
}

bool HeadlessBackend::captureFrame(const DrawList& list, const Assets& assets, int width, int height,
                                   std::vector<uint8_t>& rgba) {
    if (!captureRenderer_) captureRenderer_ = std::make_unique<SoftwareRenderer>();
    ++captures_;
    rgba = captureRenderer_->render(list, assets, width, height).toStraightRgba();
    return true;
}

void HeadlessBackend::requestNotificationPermission(std::function<void(bool granted)> done) {
    if (done) done(notificationsAllowed_);
}

bool HeadlessBackend::showNotification(const std::string& title, const std::string& message) {
    if (!notificationsAllowed_) return false;
    notifications_.push_back(title + ": " + message);
    return true;
}

bool HeadlessBackend::saveScreenshot(const std::string& pngPath, std::string* error, float scale) {
    const Vec2 size = lastFrame_.camera.referenceResolution * std::clamp(scale, 1e-3f, 1.0f);
    const Bitmap& frame = scale < 1 ? renderLastFrame(std::max(1, int(std::lround(size.x))), std::max(1, int(std::lround(size.y))))
                                    : renderLastFrame();
    if (frame.empty()) {
        const Vec2 ref = lastFrame_.camera.referenceResolution;
        if (error)
            *error = "the frame at the reference resolution " + std::to_string(int64_t(ref.x)) + "x" +
                     std::to_string(int64_t(ref.y)) + " is too large to draw";
        return false;
    }
    return writePng(pngPath, frame, error);
}

void HeadlessBackend::playSound(const std::string& key, Sound clip, float volume, bool loop, const Assets& assets) {
    const SoundInfo* info = assets.sound(clip);
    if (!info) {
        playing_.erase(key);  // nothing to play
        return;
    }
    auto len = clipLengths_.find(info->file);
    if (len == clipLengths_.end()) len = clipLengths_.emplace(info->file, soundLengthSeconds(info->file)).first;
    playing_[key] = {audioClock_, len->second, loop, volume};
}

void HeadlessBackend::stopSound(const std::string& key) { playing_.erase(key); }

bool HeadlessBackend::isSoundPlaying(const std::string& key) const {
    auto it = playing_.find(key);
    if (it == playing_.end()) return false;
    const PlayingSound& s = it->second;
    return s.loop || s.length < 0 || audioClock_ - s.startedAt < s.length;
}

void HeadlessBackend::setAudioPaused(bool paused) { audioPaused_ = paused; }

void HeadlessBackend::advanceTime(double seconds) {
    if (!audioPaused_ && seconds > 0) audioClock_ += seconds;
}

void HeadlessBackend::openUrl(const std::string& url) { openedUrls_.push_back(url); }

void HeadlessBackend::httpGet(const std::string& url, size_t maxBytes, std::function<void(HttpResponse)> done) {
    requestedUrls_.push_back(url);
    HttpResponse response;
    if (auto it = httpAnswers_.find(url); it != httpAnswers_.end()) {
        response = it->second;
        if (response.body.size() > maxBytes) {  // as the real clients refuse it
            response = {};
            response.networkError = true;
            response.error = "answer longer than " + std::to_string(maxBytes) + " bytes (" + url + ")";
        }
    } else {
        response.networkError = true;
        response.error = "no answer for " + url + " (headless: no network)";
    }
    pending_.emplace_back(std::move(done), std::move(response));
}

void HeadlessBackend::pollCompletions() {
    // Requests made by a completion are answered at the next poll, not in this one.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& [done, response] : due)
        if (done) done(std::move(response));
}

bool HeadlessBackend::decodeImage(const std::string& bytes, SpriteInfo& out) {
    return decodeImageToSprite(bytes, out);
}

void HeadlessBackend::callPage(const std::string& function, const std::vector<std::string>& args) {
    std::string call = function + "(";
    for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i];
    pageCalls_.push_back(call + ")");
}

}  // namespace eng
