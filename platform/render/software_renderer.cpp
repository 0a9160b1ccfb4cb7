#include "platform/render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/limits.h"

namespace eng {

namespace {
float columnLength(float x, float y) { return std::hypot(x, y); }

// a * (1 - f) + b * f per channel, f in 0..256, two channels at a time.
uint32_t mixPixels(uint32_t a, uint32_t b, uint32_t f) {
    constexpr uint32_t lanes = 0x00FF00FF;
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & lanes) * g + (b & lanes) * f) >> 8) & lanes;
    const uint32_t ga = (((a >> 8) & lanes) * g + ((b >> 8) & lanes) * f) & ~lanes;
    return rb | ga;
}
}  // namespace

SoftwareRenderer::SoftwareRenderer(Logger log, int threads)
    : log_(log), pictures_(log), texts_(log), bands_(threads) {
    pictures_.setStripThreads(&bands_);  // pictures are made before the frame's bands are drawn
}

void SoftwareRenderer::setRasterStore(RasterStore* store) {
    store_ = store;
    pictures_.setStore(store);
    if (previousRenderer_) previousRenderer_->setRasterStore(store);
}

const Bitmap& SoftwareRenderer::render(const DrawList& list, const Assets& assets, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width > kMaxFrameSide || height > kMaxFrameSide || int64_t(width) * height > kMaxFramePixels) {
        if (width != refusedWidth_ || height != refusedHeight_) {
            refusedWidth_ = width, refusedHeight_ = height;
            const std::string message = "a " + std::to_string(width) + "x" + std::to_string(height) +
                                        " frame is not drawn: it is larger than the limit of " +
                                        std::to_string(kMaxFrameSide) + " pixels a side and " +
                                        std::to_string(kMaxFramePixels) + " pixels in all";
            if (log_) log_(message);
            else std::fprintf(stderr, "render: %s\n", message.c_str());
        }
        frame_ = Bitmap();
        return frame_;
    }
    if (frame_.width != width || frame_.height != height) frame_ = Bitmap(width, height);
    const uint32_t clear = premultipliedPixel(list.clear);
    frame_.opaque = pixelA(clear) == 255;

    const Rect view = list.camera.viewRect();
    const Affine2 toPixel = worldToPixel(view, width, height);
    const float pixelsPerWorldUnit = view.size().y > 0 ? height / view.size().y : 0;
    coverages_.clear();
    commands_.clear();
    bool cleared = false;  // an opaque cover hides the clear colour and what came before

    for (const DrawItem& item : list.items) {
        if (item.color.a <= 0) continue;
        const Affine2 quad = toPixel * item.transform;
        if (quadBounds(quad, width, height).empty()) continue;
        const Coverage* clip = item.masks.empty() ? nullptr : coverageFor(list, assets, item.masks, toPixel);
        if (clip && clip->rect.empty()) continue;  // its masks show nothing on the canvas
        if (item.kind == DrawItem::Kind::Text) {
            addText(item, quad, pixelsPerWorldUnit, clip);
        } else if (addSprite(item, assets, quad, clip) && !clip &&
                   coversCanvas(frame_, *commands_.back().picture, quad, item.color)) {
            commands_.erase(commands_.begin(), commands_.end() - 1);
            cleared = true;
        }
    }

    const int bands = bands_.bands(), rowsPerBand = (height + bands - 1) / bands;
    bands_.run([&](int band) {
        const PixelRect rows{0, band * rowsPerBand, width, std::min(height, (band + 1) * rowsPerBand)};
        if (rows.empty()) return;
        if (!cleared)
            std::fill(frame_.pixels.begin() + size_t(rows.y0) * width, frame_.pixels.begin() + size_t(rows.y1) * width,
                      clear);
        for (const Command& c : commands_) {
            if (c.picture) drawPicture(frame_, *c.picture, c.quad, c.color, c.clip, rows);
            else fillQuad(frame_, c.quad, c.color, c.clip, rows);
        }
    });
    pictures_.endFrame();
    texts_.endFrame();
    if (list.previous && list.previousAlpha > 0) blendPrevious(list, assets);
    return frame_;
}

void SoftwareRenderer::blendPrevious(const DrawList& list, const Assets& assets) {
    if (!previousRenderer_) {
        previousRenderer_ = std::make_unique<SoftwareRenderer>(Logger{}, 1);
        previousRenderer_->setRasterStore(store_);
    }
    const Bitmap& shown = previousRenderer_->frame();
    if (previousDrawn_ != list.previous || shown.width != frame_.width || shown.height != frame_.height) {
        previousRenderer_->render(*list.previous, assets, frame_.width, frame_.height);
        previousDrawn_ = list.previous;
    }
    const uint32_t f = uint32_t(std::lround(std::clamp(list.previousAlpha, 0.0f, 1.0f) * 256));
    const std::vector<uint32_t>& from = previousRenderer_->frame().pixels;
    bands_.run([&](int band) {
        const int rowsPerBand = (frame_.height + bands_.bands() - 1) / bands_.bands();
        const size_t begin = size_t(std::min(frame_.height, band * rowsPerBand)) * frame_.width;
        const size_t end = size_t(std::min(frame_.height, (band + 1) * rowsPerBand)) * frame_.width;
        for (size_t i = begin; i < end; ++i) frame_.pixels[i] = mixPixels(frame_.pixels[i], from[i], f);
    });
    frame_.opaque = frame_.opaque && previousRenderer_->frame().opaque;
}

const Coverage* SoftwareRenderer::coverageFor(const DrawList& list, const Assets& assets,
                                              const std::vector<int>& masks, const Affine2& view) {
    std::vector<int> key;
    for (int m : masks)
        if (m >= 0 && m < int(list.masks.size())) key.push_back(m);
    if (key.empty()) return nullptr;  // only unknown masks: nothing to clip by
    std::sort(key.begin(), key.end());
    key.erase(std::unique(key.begin(), key.end()), key.end());

    auto [it, added] = coverages_.try_emplace(key);
    Coverage& cov = it->second;
    if (!added) return &cov;
    PixelRect bounds{frame_.width, frame_.height, 0, 0};
    for (int m : key) {
        const PixelRect r = quadBounds(view * list.masks[m].transform, frame_.width, frame_.height);
        if (r.empty()) continue;
        bounds = {std::min(bounds.x0, r.x0), std::min(bounds.y0, r.y0), std::max(bounds.x1, r.x1),
                  std::max(bounds.y1, r.y1)};
    }
    cov.reset(bounds.empty() ? PixelRect{} : bounds);
    for (int m : key) {
        const Affine2 quad = view * list.masks[m].transform;
        const Bitmap* pic = pictures_.get(assets, list.masks[m].sprite, columnLength(quad.a, quad.b),
                                          columnLength(quad.c, quad.d));
        if (pic) addCoverage(cov, *pic, quad, kMaskCutoff);
    }
    return &cov;
}

bool SoftwareRenderer::addSprite(const DrawItem& item, const Assets& assets, const Affine2& quad,
                                 const Coverage* clip) {
    if (!item.sprite.valid()) {
        commands_.push_back({nullptr, quad, item.color, clip});
        return false;
    }
    const Bitmap* pic = pictures_.get(assets, item.sprite, columnLength(quad.a, quad.b), columnLength(quad.c, quad.d));
    if (!pic || pic->empty()) return false;
    commands_.push_back({pic, quad, item.color, clip});
    return true;
}

void SoftwareRenderer::addText(const DrawItem& item, const Affine2& box, float pixelsPerWorldUnit,
                               const Coverage* clip) {
    const float boxW = columnLength(box.a, box.b), boxH = columnLength(box.c, box.d);
    const int pixelSize = int(std::lround(item.fontSize * pixelsPerWorldUnit));
    if (boxW < 1e-3f || boxH < 1e-3f || pixelSize < 1) return;
    const Bitmap* pic = texts_.get(item.text, pixelSize, int(boxW), item.align);
    if (!pic || pic->empty()) return;
    // The text picture at one texel per pixel, placed inside the box in box units.
    const float tw = pic->width / boxW, th = pic->height / boxH;
    const float x0 = item.align == TextAlign::Left ? 0 : item.align == TextAlign::Right ? 1 - tw : (1 - tw) / 2;
    const float y0 = (1 - th) / 2;
    commands_.push_back({pic, box * Affine2{tw, 0, 0, th, x0, y0}, item.color, clip});
}

}  // namespace eng
