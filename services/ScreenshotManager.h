// The screenshot service: captures of the drawn frame at its configured resolutions,
// a class-wide list of handlers called when a capture ends, the captured texture of each
// resolution, and the export of the captures to PNG files in the data folder.
//
// A capture is asked for during a frame and taken once that frame is drawn; it ends at
// the start of the next frame: the textures are replaced (one sprite per resolution, kept
// for the run) and every handler in the list is called once, in order. Handlers remove
// themselves; one that is added again while a capture is on its way is called again.
// Asking while a capture is on its way adds nothing: that capture serves.
//
// CaptureShown captures the frame on screen instead, at once: the capture ends (textures
// replaced, handlers called) before it returns. A view opening over the room asks for
// that one, so the room is captured only when something shows it, never every frame.
//
// The scene's values are checked when it loads: the export folder is a path inside the
// data folder (relative, no ".."), and the resolutions are at most kMaxCaptureResolutions
// with at most kMaxCapturePixels in all (each capture is held several times over: the
// frame's pixels, the engine's last capture of that size and the texture). A list changed
// beyond the bounds at run time captures nothing; a folder changed to leave the data
// folder exports nothing; both leave a line in the log.
#pragma once

#include <cstdint>
#include <optional>

#include <functional>
#include <string>
#include <vector>

#include "platform/class_wide.h"
#include "platform/engine.h"
#include "platform/field_table.h"

struct CaptureResolution {
    int width = 1280, height = 720;
    bool active = true;
};

inline constexpr size_t kMaxCaptureResolutions = 8;
inline constexpr int64_t kMaxCapturePixels = int64_t(3840) * 2160 * 4;  // four 4K captures
inline constexpr int kMaxCaptureSide = 8192;                             // what the engine captures

// Why `resolutions` are beyond the bounds above (field-less text), or nothing.
std::optional<std::string> captureBoundsProblem(const std::vector<CaptureResolution>& resolutions);

class ScreenshotManager : public eng::Component {
    ENG_COMPONENT(ScreenshotManager)
public:
    struct Handler {
        const void* owner;  // who added it (an entry is removed by its owner)
        std::function<void()> call;
    };
    // Handlers called when a capture ends.
    static inline eng::ClassWide<std::vector<Handler>> onCaptureEnd;
    static void RemoveHandler(const void* owner);  // one entry of this owner
    static size_t HandlerCount(const void* owner);

    std::vector<CaptureResolution> resolutions{CaptureResolution{}};
    std::string export_folder = "screenshots";  // inside the data folder

    void CaptureAll();
    // The frame on screen, captured and ended at once; false when nothing was asked of the
    // engine (the list beyond its bounds, no active resolution): no handler ran then.
    bool CaptureShown();
    bool capturing() const { return capturing_; }
    // The texture of the first active resolution (none before the first capture).
    eng::Sprite FirstActiveTexture() const;
    // Writes every captured texture as a PNG file; returns the files written.
    std::vector<std::string> ExportAll();
    void ExportAllOp() { ExportAll(); }

private:
    // The active resolutions' sizes and indices; none (with a line in the log) when the
    // list is beyond its bounds or has no active resolution.
    bool sizesToCapture(std::vector<std::pair<int, int>>& sizes, std::vector<size_t>& which);
    void captured(std::vector<eng::FrameCapture> shots, const std::vector<size_t>& which);
    bool capturing_ = false;
    bool boundsLogged_ = false;
    std::vector<eng::Sprite> textures_;  // by resolution
    int exports_ = 0;
};
