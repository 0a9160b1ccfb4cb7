// SVG rasters kept on disk between runs, so that a start after the first takes its pictures
// from files instead of rasterising them again (rasterising was most of the desktop start).
//
// - A raster is found by its key: a hash of the SVG document's bytes and their length, the
//   rasteriser's version (svgRasteriserVersion) and the width asked for (0: the document's
//   own size). A changed file or another size is another key; a file made by another
//   rasteriser version is stale and made again.
// - One file per key in the folder, "<content hash>-<width>.raster": a small header (what
//   the key is, the picture's size, whether it is opaque, a checksum of header and pixels)
//   and the premultiplied pixels as the renderer holds them, so a load is one read with no
//   conversion. A file that is damaged, truncated, or not for its key is not used (the
//   caller rasterises and saves it again).
// - A save writes a temporary file beside the final one and renames it over, so a reader
//   (another run at the same time) never sees half a file.
// - A folder that cannot be made or written (read-only, full) means rasters are not kept:
//   that is reported once, later saves are skipped, the game draws as before.
// - The folder is held to a size (maxBytes): at a run's first save, the rasters used least
//   recently (a load marks a file used) go first, never one this run has used.
// - A start reads ahead: the rasters the last start's first frame used are named in the
//   folder's "start.list" (rememberStart), and prefetchStart reads them into memory on
//   another thread while the window opens, so the first frame finds them there.
// Used from one thread (the renderer's caller); prefetchStart may run on another before
// any other call, and must have returned before the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/bitmap.h"

namespace eng {

struct RasterKey {
    uint64_t contentHash = 0;  // of the SVG document's bytes
    uint64_t contentSize = 0;  // their number
    uint64_t rasteriser = 0;   // svgRasteriserVersion()
    int width = 0;             // the width asked for; 0: the document's own size

    static RasterKey of(std::string_view svgText, int width, uint64_t rasteriser);
};

class RasterStore {
public:
    using Logger = std::function<void(const std::string&)>;
    static constexpr uint64_t kDefaultMaxBytes = uint64_t(512) << 20;  // the game at two sizes

    explicit RasterStore(std::string dir, Logger log = {}, uint64_t maxBytes = kDefaultMaxBytes)
        : dir_(std::move(dir)), log_(std::move(log)), maxBytes_(maxBytes) {}

    // The raster kept for `key`; false when there is none or it is not usable as it stands.
    bool load(const RasterKey& key, Bitmap& out);
    // Keeps `bitmap` for `key` (quietly does nothing once the folder has failed).
    void save(const RasterKey& key, const Bitmap& bitmap);

    // Reads the rasters named in start.list into memory (load takes each one once).
    void prefetchStart();
    // Names the rasters loaded or saved so far in start.list (when they changed) and lets go
    // of read-ahead rasters that were not asked for. Once a run: later calls do nothing.
    void rememberStart();
    size_t prefetched() const { return prefetched_.size(); }

    const std::string& dir() const { return dir_; }
    std::string pathFor(const RasterKey& key) const;
    bool disabled() const { return disabled_; }  // a save failed: no more are tried

private:
    struct Kept {
        RasterKey key;
        Bitmap bitmap;
    };
    void fail(const std::string& why);
    bool makeDir();
    bool writeAtomically(const std::string& path, const std::function<bool(int fd)>& write);
    std::string listPath() const;
    void trim(uint64_t limit);  // to at most `limit` bytes of rasters

    std::string dir_;
    Logger log_;
    uint64_t maxBytes_;
    bool trimmed_ = false;
    bool dirMade_ = false;
    bool disabled_ = false;
    bool remembered_ = false;
    std::unordered_map<std::string, Kept> prefetched_;  // by file name
    std::vector<std::string> listed_, used_;            // file names: in start.list, and this run's
};

// A 64-bit hash of bytes (not cryptographic: it finds files by content and damage in them).
uint64_t hashBytes(const void* data, size_t size, uint64_t seed = 0);

}  // namespace eng
