// The platform services as the game sees them: audio, web requests, the page bridge,
// cursor and quitting. Each forwards to the backend and keeps what tests need to read.
#include "platform/engine.h"

#include <algorithm>

#include "platform/engine_impl.h"
#include "platform/picture_header.h"

namespace eng {

void Engine::playSound(const std::string& key, Sound clip, float volume, bool loop) {
    soundLog_.push_back(key);
    backend_.playSound(key, clip, volume, loop, assets_);
}

void Engine::stopSound(const std::string& key) { backend_.stopSound(key); }

bool Engine::isSoundPlaying(const std::string& key) const { return backend_.isSoundPlaying(key); }

void Engine::setAudioPaused(bool paused) {
    audioPaused_ = paused;
    backend_.setAudioPaused(paused);
}

void Engine::httpGetText(const std::string& url, std::function<void(HttpResponse)> done, RequestLimits limits) {
    std::weak_ptr<bool> alive = impl_->alive;
    // Shared by the answer and the time limit: whichever comes first settles the request.
    auto settled = std::make_shared<bool>(false);
    auto finish = std::make_shared<std::function<void(HttpResponse)>>(std::move(done));
    if (limits.timeoutSeconds > 0) {
        impl_->deadlines.push_back({time_ + limits.timeoutSeconds, [settled, finish, url, limits] {
                                        if (*settled) return;
                                        *settled = true;
                                        HttpResponse r;
                                        r.networkError = true;
                                        r.error = "timed out after " + FieldCodec<float>::show(float(limits.timeoutSeconds)) +
                                                  " s: " + url;
                                        if (*finish) (*finish)(std::move(r));
                                    },
                                    settled});
    }
    const size_t maxBytes = limits.maxBytes > 0 ? std::min(limits.maxBytes, kMaxAnswerBytes) : kMaxAnswerBytes;
    backend_.httpGet(url, maxBytes, [alive, settled, finish](HttpResponse r) {
        if (alive.expired() || *settled) return;  // the engine is gone, or the answer is too late
        *settled = true;
        if (*finish) (*finish)(std::move(r));
    });
}

void Engine::httpGetImage(const std::string& url, std::function<void(Sprite, HttpResponse)> done, RequestLimits limits) {
    httpGetText(url, [this, url, limits, done = std::move(done)](HttpResponse r) {
        if (!done) return;
        if (r.networkError) return done(Sprite{}, std::move(r));
        auto refuse = [&](std::string why) {
            log_.write("httpGetImage: " + url + " " + why);
            r.error = std::move(why);
            done(Sprite{}, std::move(r));
        };
        if (limits.maxBytes > 0 && r.body.size() > limits.maxBytes)
            return refuse("is too large (" + std::to_string(r.body.size()) + " bytes)");
        const auto tooWide = [&](int w, int h) { return limits.maxSide > 0 && (w > limits.maxSide || h > limits.maxSide); };
        if (const auto header = readPictureHeaderSize(r.body); header && tooWide(header->width, header->height))
            return refuse("is too large (" + std::to_string(header->width) + "x" + std::to_string(header->height) + ")");
        SpriteInfo info;
        if (!backend_.decodeImage(r.body, info)) return refuse("is not a picture");
        if (tooWide(info.pixelWidth, info.pixelHeight))
            return refuse("is too large (" + std::to_string(info.pixelWidth) + "x" + std::to_string(info.pixelHeight) + ")");
        if (info.name.empty()) info.name = url;
        const Sprite sprite = assets_.addSprite(std::move(info));
        done(sprite, std::move(r));
    }, limits);
}

void Engine::expireRequests() {
    if (impl_->deadlines.empty()) return;
    // A continuation may start new requests: take the due ones out first.
    std::vector<std::function<void()>> due;
    std::erase_if(impl_->deadlines, [&](Impl::Deadline& d) {
        if (*d.settled) return true;
        if (d.due > time_) return false;
        due.push_back(std::move(d.expire));
        return true;
    });
    for (auto& expire : due) expire();
}

void Engine::captureFrame(std::vector<std::pair<int, int>> sizes, std::function<void(std::vector<FrameCapture>)> done) {
    impl_->captureRequests.push_back({std::move(sizes), std::move(done)});
}

size_t Engine::pendingCaptures() const { return impl_->captureRequests.size() + impl_->capturesDone.size(); }

uint64_t Engine::runtimePixels() const {
    uint64_t pixels = 0;
    for (const DrawItem& item : impl_->frame.items)
        if (const SpriteInfo* info = assets_.sprite(item.sprite); info && info->file.empty()) pixels += info->revision;
    return pixels;
}

FrameCapture Engine::captureAt(int w, int h, uint64_t pixels) {
    FrameCapture shot;
    shot.width = w;
    shot.height = h;
    auto last = std::find_if(impl_->lastCaptures.begin(), impl_->lastCaptures.end(),
                             [&](const Impl::LastCapture& c) { return c.width == w && c.height == h; });
    if (last != impl_->lastCaptures.end() && last->pixels == pixels && last->frame == impl_->frame) {
        shot.ok = true;
        shot.rgba = last->rgba;
        return shot;
    }
    shot.ok = w > 0 && h > 0 && w <= 8192 && h <= 8192 && backend_.captureFrame(impl_->frame, assets_, w, h, shot.rgba) &&
              shot.rgba.size() == size_t(w) * size_t(h) * 4;
    if (!shot.ok) {
        shot.rgba.clear();
        return shot;
    }
    if (last == impl_->lastCaptures.end()) last = impl_->lastCaptures.emplace(impl_->lastCaptures.end());
    *last = {w, h, impl_->frame, pixels, shot.rgba};
    return shot;
}

void Engine::runCaptures() {
    if (impl_->captureRequests.empty()) return;
    const uint64_t pixels = runtimePixels();
    for (auto& request : impl_->captureRequests) {
        std::vector<FrameCapture> shots;
        for (const auto& [w, h] : request.sizes) shots.push_back(captureAt(w, h, pixels));
        impl_->capturesDone.push_back({std::move(shots), std::move(request.done)});
    }
    impl_->captureRequests.clear();
}

std::vector<FrameCapture> Engine::captureShownFrame(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<FrameCapture> shots;
    const bool shown = impl_->framesPresented > 0;
    const uint64_t pixels = shown ? runtimePixels() : 0;
    for (const auto& [w, h] : sizes) {
        if (shown) {
            shots.push_back(captureAt(w, h, pixels));
        } else {
            shots.push_back({w, h, false, {}});
        }
    }
    return shots;
}

void Engine::deliverCaptures() {
    auto done = std::move(impl_->capturesDone);
    impl_->capturesDone.clear();
    for (auto& [shots, fn] : done)
        if (fn) fn(std::move(shots));
}

void Engine::callPage(const std::string& function, const std::vector<std::string>& args) {
    std::string line = "page call: " + function + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    log_.write(line + ")");
    backend_.callPage(function, args);
}

void Engine::exposeToPage(const std::string& name, std::function<void(const std::string&)> fn) {
    pageFunctions_[name] = std::move(fn);
}

bool Engine::callFromPage(const std::string& name, const std::string& arg) {
    auto it = pageFunctions_.find(name);
    if (it == pageFunctions_.end() || !it->second) {
        log_.write("call from page: no function '" + name + "'");
        return false;
    }
    it->second(arg);
    return true;
}

void Engine::setCursor(Sprite cursor, Vec2 hotSpot) { backend_.setCursor(cursor, hotSpot, assets_); }

void Engine::vibrate() {
    ++vibrations_;
    backend_.vibrate();
}

void Engine::quit() {
    quit_ = true;
    backend_.quit();
}

}  // namespace eng

// ---- Texts ----

namespace eng {

void Engine::showText(GameObject o, std::string key, TextArgs args) {
    Text* t = o.text();
    if (!t) return;
    t->text = texts_.resolve(key, args);
    t->key = std::move(key);
    t->args = std::move(args);
}

void Engine::showPlainText(GameObject o, std::string text) {
    Text* t = o.text();
    if (!t) return;
    t->text = std::move(text);
    t->key.clear();
    t->args.clear();
}

namespace {

void refreshTree(GameObject o, const Texts& texts) {
    if (Text* t = o.text(); t && !t->key.empty()) t->text = texts.resolve(t->key, t->args);
    for (int i = 0, n = o.childCount(); i < n; ++i) refreshTree(o.child(i), texts);
}

}  // namespace

void Engine::refreshTexts() {
    refreshTree(scene_->root(), texts_);
    for (GameObject t : scene_->templates()) refreshTree(t, texts_);
    if (!titleKey_.empty()) backend_.setTitle(texts_.resolve(titleKey_));
}

bool Engine::setLanguage(std::string_view tag) {
    if (!texts_.choose(tag)) return false;
    refreshTexts();
    backend_.languageShown(texts_.language());
    log_.write("language " + texts_.language());
    return true;
}

void Engine::requestLanguage(const std::string& tag, std::function<void(bool)> done) {
    requestedLanguage_.clear();
    if (texts_.tables().contains(tag) || tag == kFallbackLanguage || !texts_.canFetch(tag)) {
        const bool shown = setLanguage(tag);
        if (done) done(shown);
        return;
    }
    requestedLanguage_ = tag;
    texts_.fetch(tag, [this, tag, done = std::move(done)](std::optional<TextTable> table) {
        bool shown = false;
        if (!table) log_.write("the texts of language " + tag + " did not come");
        if (table && requestedLanguage_ == tag) {
            texts_.addTable(tag, std::move(*table));
            shown = setLanguage(tag);
        }
        if (requestedLanguage_ == tag) requestedLanguage_.clear();
        if (done) done(shown);
    });
}

void Engine::setTitleText(const std::string& key) {
    titleKey_ = key;
    backend_.setTitle(texts_.resolve(key));
}

}  // namespace eng
