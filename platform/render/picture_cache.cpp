#include "platform/render/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/image_decode.h"
#include "platform/render/raster_store.h"

namespace eng {

namespace {
constexpr int kMaxRasterSide = 4096;
constexpr int kMinStep = -16, kMaxStep = 16;   // 1/16 .. 16 times the natural size
constexpr int kReuseSteps = 4;                 // reuse a raster up to 2x the wanted size
constexpr uint64_t kUnusedFrames = 300;        // about 5 s at 60 fps

float stepScale(int step) { return std::exp2(step / 4.0f); }
std::string svgKey(const std::string& path, int step) { return path + "\n" + std::to_string(step); }
}  // namespace

int PictureCache::svgStep(float scale) {
    if (!std::isfinite(scale) || scale <= 0) return 0;
    // The small slack keeps an exact power of the step (1.0, 2.0) on its own step.
    return std::clamp(int(std::ceil(4 * std::log2(scale) - 1e-3)), kMinStep, kMaxStep);
}

void PictureCache::report(const std::string& message) {
    if (log_) log_(message);
    else std::fprintf(stderr, "render: %s\n", message.c_str());
}

const Bitmap* PictureCache::use(Entry& e) {
    e.lastUsed = frame_;
    return e.failed ? nullptr : &e.bitmap;
}

const Bitmap* PictureCache::get(const Assets& assets, Sprite sprite, float shownWidth, float shownHeight) {
    const SpriteInfo* info = assets.sprite(sprite);
    if (!info) return nullptr;
    if (info->file.empty()) return fromPixels(assets, sprite, *info);
    if (isSvgPath(info->file)) return fromSvg(*info, shownWidth, shownHeight);
    return fromFile(*info);
}

void PictureCache::forgetFile(const std::string& file) {
    std::erase_if(entries_, [&](const auto& kv) {
        return kv.first == file || (kv.first.size() > file.size() && kv.first.starts_with(file) && kv.first[file.size()] == '\n');
    });
    svgSizes_.erase(file);
    svgLastStep_.erase(file);
    brokenSvgs_.erase(file);
}

const Bitmap* PictureCache::fromFile(const SpriteInfo& info) {
    auto [it, added] = entries_.try_emplace(info.file);
    Entry& e = it->second;
    if (added) {
        e.keep = true;
        DecodedImage img;
        std::string error;
        if (decodeImageFile(info.file, img, &error)) {
            e.bitmap = Bitmap::fromStraightRgba(img.rgba.data(), img.width, img.height);
        } else {
            e.failed = true;
            report(error);
        }
    }
    return use(e);
}

const Bitmap* PictureCache::rasterise(const std::string& path, int step, int width) {
    Bitmap raster;
    std::string text, error;
    RasterKey key;
    bool made = false;
    if (readSvgText(path, text, &error)) {
        if (store_) {
            key = RasterKey::of(text, width, svgRasteriserVersion(strips_ != nullptr));
            if (store_->load(key, raster)) ++storeLoads_;
        }
        if (raster.empty()) {
            ++rasterisations_;
            made = rasteriseSvgText(text, path, width, raster, &error, strips_);
        }
    }
    if (raster.empty()) {
        brokenSvgs_.insert(path);  // do not try a broken file again
        report(error);
        return nullptr;
    }
    if (made && store_) store_->save(key, raster);
    Entry& e = entries_[svgKey(path, step)];
    e.bitmap = std::move(raster);
    return use(e);
}

const Bitmap* PictureCache::fromSvg(const SpriteInfo& info, float shownWidth, float shownHeight) {
    const std::string& path = info.file;
    if (brokenSvgs_.count(path)) return nullptr;
    auto size = svgSizes_.find(path);
    if (size == svgSizes_.end()) {
        if (info.pixelWidth > 0 && info.pixelHeight > 0) {
            size = svgSizes_.emplace(path, std::make_pair(info.pixelWidth, info.pixelHeight)).first;
        } else {
            // No size from the scene data: the file's own size, and that raster is step 0.
            const Bitmap* natural = rasterise(path, 0, 0);
            if (!natural) return nullptr;
            size = svgSizes_.emplace(path, std::make_pair(natural->width, natural->height)).first;
        }
    }
    const auto [naturalW, naturalH] = size->second;
    int step = svgStep(std::max(shownWidth / naturalW, shownHeight / naturalH));
    while (step > kMinStep && std::max(naturalW, naturalH) * stepScale(step) > kMaxRasterSide) --step;

    for (int s = step; s <= std::min(step + kReuseSteps, kMaxStep); ++s) {
        auto it = entries_.find(svgKey(path, s));
        if (it != entries_.end()) {
            svgLastStep_[path] = s;
            return use(it->second);
        }
    }
    const int width = std::max(1, int(std::ceil(naturalW * stepScale(step) - 1e-3f)));
    svgLastStep_[path] = step;
    return rasterise(path, step, width);
}

const Bitmap* PictureCache::fromPixels(const Assets& assets, Sprite sprite, const SpriteInfo& info) {
    if (&assets != lastAssets_) {
        // Another set of assets: sprite ids name other pictures now.
        std::erase_if(entries_, [](const auto& kv) { return kv.second.data != nullptr; });
        lastAssets_ = &assets;
    }
    const size_t needed = size_t(std::max(info.pixelWidth, 0)) * std::max(info.pixelHeight, 0) * 4;
    if (needed == 0 || info.rgba.size() < needed) return nullptr;
    Entry& e = entries_["#" + std::to_string(sprite.id)];
    if (e.data != info.rgba.data() || e.revision != info.revision || e.bitmap.width != info.pixelWidth ||
        e.bitmap.height != info.pixelHeight) {
        e.bitmap = Bitmap::fromStraightRgba(info.rgba.data(), info.pixelWidth, info.pixelHeight);
        e.data = info.rgba.data();
        e.revision = info.revision;
    }
    return use(e);
}

void PictureCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_, [this](const auto& kv) {
        const Entry& e = kv.second;
        if (e.keep || frame_ - e.lastUsed < kUnusedFrames) return false;
        if (e.data) return true;
        // An SVG raster: keep the one last drawn of its file.
        const std::string& key = kv.first;
        const size_t cut = key.rfind('\n');
        auto last = svgLastStep_.find(key.substr(0, cut));
        return last == svgLastStep_.end() || std::to_string(last->second) != key.substr(cut + 1);
    });
}

}  // namespace eng
