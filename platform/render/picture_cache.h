// Decoded pictures for drawing, by sprite. PNG (and other bitmap) files are decoded once.
// SVG files are rasterised at about the size they are shown: the scale is rounded up to a
// step of 2^(1/4), and a cached raster up to twice the wanted size is reused, so a picture
// that grows or shrinks in a tween is not rasterised again on every frame. Pictures made
// at run time come as SpriteInfo::rgba (straight RGBA, rows from the top).
// With a raster store (raster_store.h), an SVG raster is looked up there by the file's
// content and the width before it is rasterised, and one that is made is kept there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/assets.h"
#include "platform/render/bitmap.h"

namespace eng {

class BandPool;
class RasterStore;

class PictureCache {
public:
    using Logger = std::function<void(const std::string&)>;
    explicit PictureCache(Logger log = {}) : log_(std::move(log)) {}

    // The picture of `sprite` for a quad shown `shownWidth` x `shownHeight` canvas pixels;
    // null when the sprite has no picture or it cannot be decoded (reported once).
    const Bitmap* get(const Assets& assets, Sprite sprite, float shownWidth, float shownHeight);
    // Ends a frame: drops rasters and run-time pictures that have not been used for a while.
    void endFrame();

    // Forgets what was made from `file` (a file changed on disk: the live reload).
    void forgetFile(const std::string& file);

    // Large SVG rasters are drawn in strips on these threads (svg_strips.h); none: whole.
    void setStripThreads(BandPool* pool) { strips_ = pool; }
    // SVG rasters kept between runs (none: always rasterised); the store outlives this.
    void setStore(RasterStore* store) { store_ = store; }

    size_t cachedCount() const { return entries_.size(); }
    int rasterisations() const { return rasterisations_; }  // SVG rasters made so far
    int storeLoads() const { return storeLoads_; }            // ... and taken from the store

    // The SVG size step for a scale: scale = 2^(step/4).
    static int svgStep(float scale);

private:
    struct Entry {
        Bitmap bitmap;
        bool failed = false;
        bool keep = false;  // decoded from a file: kept for the whole run
        uint64_t lastUsed = 0;
        const void* data = nullptr;  // run-time pictures: the pixels it was made from
        uint32_t revision = 0;       // ... and their revision
    };
    const Bitmap* use(Entry& e);
    const Bitmap* fromFile(const SpriteInfo& info);
    const Bitmap* fromSvg(const SpriteInfo& info, float shownWidth, float shownHeight);
    const Bitmap* fromPixels(const Assets& assets, Sprite sprite, const SpriteInfo& info);
    const Bitmap* rasterise(const std::string& path, int step, int width);
    void report(const std::string& message);

    Logger log_;
    std::unordered_map<std::string, Entry> entries_;
    std::map<std::string, std::pair<int, int>> svgSizes_;  // natural size of SVG files
    std::map<std::string, int> svgLastStep_;               // the raster last drawn, per file
    std::set<std::string> brokenSvgs_;
    const Assets* lastAssets_ = nullptr;
    uint64_t frame_ = 1;
    int rasterisations_ = 0;
    int storeLoads_ = 0;
    BandPool* strips_ = nullptr;
    RasterStore* store_ = nullptr;
};

}  // namespace eng
