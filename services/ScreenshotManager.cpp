#include "services/ScreenshotManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/engine.h"
#include "platform/png_encode.h"
#include "platform/relative_path.h"
#include "state/Global.h"

template <> struct eng::RecordFields<CaptureResolution> {
    static void describe(eng::RecordBuilder<CaptureResolution>& b) {
        b.member("width", &CaptureResolution::width)
            .member("height", &CaptureResolution::height)
            .member("active", &CaptureResolution::active);
    }
};

const eng::ComponentType& ScreenshotManager::Type() {
    static const eng::ComponentType t = eng::describe<ScreenshotManager>("ScreenshotManager")
        .about("The screenshot service: captures the frame at each active resolution and exports them as PNG files.")
        .field("resolutions", &ScreenshotManager::resolutions, "the capture sizes, each {width, height, active}; by default one, 1280x720 active")
        .field("export_folder", &ScreenshotManager::export_folder, "the folder under the data folder that exports go to (it may not leave it)")
        .check([](const ScreenshotManager& m, eng::ComponentCheck& c) {
            if (const auto why = eng::pathLeavesFolder(m.export_folder)) c.problem("export_folder", *why);
            if (const auto why = captureBoundsProblem(m.resolutions)) c.problem("resolutions", *why);
        })
        .op("CaptureAll", &ScreenshotManager::CaptureAll, "captures the frame at every active resolution")
        .op("ExportAll", &ScreenshotManager::ExportAllOp, "writes the captures as PNG files");
    return t;
}

std::optional<std::string> captureBoundsProblem(const std::vector<CaptureResolution>& resolutions) {
    if (resolutions.size() > kMaxCaptureResolutions)
        return std::to_string(resolutions.size()) + " capture resolutions; at most " +
               std::to_string(kMaxCaptureResolutions);
    int64_t pixels = 0;
    for (size_t i = 0; i < resolutions.size(); ++i) {
        const CaptureResolution& r = resolutions[i];
        if (r.width > kMaxCaptureSide || r.height > kMaxCaptureSide)
            return "entry " + std::to_string(i) + " is " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                   "; a side of at most " + std::to_string(kMaxCaptureSide);
        if (r.width > 0 && r.height > 0) pixels += int64_t(r.width) * r.height;
    }
    if (pixels > kMaxCapturePixels)
        return std::to_string(pixels) + " pixels in all; at most " + std::to_string(kMaxCapturePixels);
    return std::nullopt;
}

void ScreenshotManager::RemoveHandler(const void* owner) {
    auto& list = onCaptureEnd.get();
    const auto it = std::find_if(list.begin(), list.end(), [owner](const Handler& h) { return h.owner == owner; });
    if (it != list.end()) list.erase(it);
}

size_t ScreenshotManager::HandlerCount(const void* owner) {
    const auto& list = onCaptureEnd.get();
    return size_t(std::count_if(list.begin(), list.end(), [owner](const Handler& h) { return h.owner == owner; }));
}

bool ScreenshotManager::sizesToCapture(std::vector<std::pair<int, int>>& sizes, std::vector<size_t>& which) {
    if (const auto why = captureBoundsProblem(resolutions)) {
        if (!boundsLogged_) engine().log().write("screenshot: nothing captured: " + *why);
        boundsLogged_ = true;  // one line is enough, however often it is asked
        return false;
    }
    for (size_t i = 0; i < resolutions.size(); ++i)
        if (resolutions[i].active && resolutions[i].width > 0 && resolutions[i].height > 0) {
            sizes.emplace_back(resolutions[i].width, resolutions[i].height);
            which.push_back(i);
        }
    if (sizes.empty()) {
        engine().log().write("screenshot: no active resolution");
        return false;
    }
    return true;
}

void ScreenshotManager::CaptureAll() {
    if (capturing_) return;
    std::vector<std::pair<int, int>> sizes;
    std::vector<size_t> which;
    if (!sizesToCapture(sizes, which)) return;
    capturing_ = true;
    eng::ComponentRef<ScreenshotManager> self(gameObject());
    engine().captureFrame(sizes, [self, which](std::vector<eng::FrameCapture> shots) {
        if (ScreenshotManager* m = self.get()) {
            m->capturing_ = false;
            m->captured(std::move(shots), which);
        }
    });
}

bool ScreenshotManager::CaptureShown() {
    std::vector<std::pair<int, int>> sizes;
    std::vector<size_t> which;
    if (!sizesToCapture(sizes, which)) return false;
    captured(engine().captureShownFrame(sizes), which);
    return true;
}

void ScreenshotManager::captured(std::vector<eng::FrameCapture> shots, const std::vector<size_t>& which) {
    textures_.resize(resolutions.size());
    eng::Assets& assets = engine().assets();
    for (size_t k = 0; k < shots.size() && k < which.size(); ++k) {
        eng::FrameCapture& shot = shots[k];
        if (!shot.ok) {
            engine().log().write("screenshot: capture " + std::to_string(shot.width) + "x" +
                                 std::to_string(shot.height) + " failed");
            continue;
        }
        eng::Sprite& tex = textures_[which[k]];
        if (!tex.valid()) {
            eng::SpriteInfo info;
            info.name = "capture " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
            info.pixelWidth = shot.width;
            info.pixelHeight = shot.height;
            info.rgba = std::move(shot.rgba);
            tex = assets.addSprite(std::move(info));
        } else {
            assets.setPixels(tex, shot.width, shot.height, std::move(shot.rgba));
        }
    }
    // The handlers of this capture: those in the list now (each removes one entry of its
    // own, so a handler added n times runs n times).
    const std::vector<Handler> due = onCaptureEnd.get();
    for (const Handler& h : due)
        if (h.call) h.call();
}

eng::Sprite ScreenshotManager::FirstActiveTexture() const {
    for (size_t i = 0; i < resolutions.size() && i < textures_.size(); ++i)
        if (resolutions[i].active && textures_[i].valid()) return textures_[i];
    return {};
}

std::vector<std::string> ScreenshotManager::ExportAll() {
    std::vector<std::string> written;
    namespace fs = std::filesystem;
    if (const auto why = eng::pathLeavesFolder(export_folder)) {
        engine().log().write("screenshot: nothing exported: the export folder " + *why);
        return written;
    }
    const fs::path dir = fs::path(engine().persistentDataPath()) / export_folder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (size_t i = 0; i < textures_.size(); ++i) {
        const eng::SpriteInfo* info = engine().assets().sprite(textures_[i]);
        if (!info) continue;
        const std::string png = eng::encodePng(info->pixelWidth, info->pixelHeight, info->rgba);
        if (png.empty()) continue;
        const fs::path file = dir / ("capture_" + std::to_string(info->pixelWidth) + "x" +
                                     std::to_string(info->pixelHeight) + "_" + std::to_string(++exports_) + ".png");
        std::FILE* out = std::fopen(file.string().c_str(), "wb");
        bool complete = out && std::fwrite(png.data(), 1, png.size(), out) == png.size();
        if (out && std::fclose(out) != 0) complete = false;
        if (!complete) {
            engine().log().write("screenshot: cannot write " + file.string());
            continue;
        }
        written.push_back(file.string());
        engine().log().write("screenshot: exported " + file.string());
    }
    if (!written.empty() && engine().platform() == eng::PlatformKind::Web)
        if (Global* g = Global::of(*this)) g->SyncFiles();
    return written;
}
