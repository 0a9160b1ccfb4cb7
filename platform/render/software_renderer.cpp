#include "platform/render/software_renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float columnLength(float x, float y) { return std::hypot(x, y); }
}  // namespace

SoftwareRenderer::SoftwareRenderer(Logger log) : pictures_(log), texts_(log) {}

const Bitmap& SoftwareRenderer::render(const DrawList& list, const Assets& assets, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const uint32_t clear = premultipliedPixel(list.clear);
    if (frame_.width != width || frame_.height != height) frame_ = Bitmap(width, height, clear);
    else std::fill(frame_.pixels.begin(), frame_.pixels.end(), clear);
    frame_.opaque = pixelA(clear) == 255;

    const Rect view = list.camera.viewRect();
    const Affine2 toPixel = worldToPixel(view, width, height);
    const float pixelsPerWorldUnit = view.size().y > 0 ? height / view.size().y : 0;
    coverages_.clear();

    for (const DrawItem& item : list.items) {
        if (item.color.a <= 0) continue;
        const Affine2 quad = toPixel * item.transform;
        if (quadBounds(quad, width, height).empty()) continue;
        const Coverage* clip = item.masks.empty() ? nullptr : coverageFor(list, assets, item.masks, toPixel);
        if (clip && clip->rect.empty()) continue;  // its masks show nothing on the canvas
        if (item.kind == DrawItem::Kind::Text) drawText(item, quad, pixelsPerWorldUnit, clip);
        else drawSprite(item, assets, quad, clip);
    }
    pictures_.endFrame();
    texts_.endFrame();
    return frame_;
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

void SoftwareRenderer::drawSprite(const DrawItem& item, const Assets& assets, const Affine2& quad,
                                  const Coverage* clip) {
    if (!item.sprite.valid()) {
        fillQuad(frame_, quad, item.color, clip);
        return;
    }
    const Bitmap* pic = pictures_.get(assets, item.sprite, columnLength(quad.a, quad.b), columnLength(quad.c, quad.d));
    if (pic) drawPicture(frame_, *pic, quad, item.color, clip);
}

void SoftwareRenderer::drawText(const DrawItem& item, const Affine2& box, float pixelsPerWorldUnit,
                                const Coverage* clip) {
    const float boxW = columnLength(box.a, box.b), boxH = columnLength(box.c, box.d);
    const int pixelSize = int(std::lround(item.fontSize * pixelsPerWorldUnit));
    if (boxW < 1e-3f || boxH < 1e-3f || pixelSize < 1) return;
    const Bitmap* pic = texts_.get(item.text, pixelSize, int(boxW), item.align);
    if (!pic) return;
    // The text picture at one texel per pixel, placed inside the box in box units.
    const float tw = pic->width / boxW, th = pic->height / boxH;
    const float x0 = item.align == TextAlign::Left ? 0 : item.align == TextAlign::Right ? 1 - tw : (1 - tw) / 2;
    const float y0 = (1 - th) / 2;
    drawPicture(frame_, *pic, box * Affine2{tw, 0, 0, th, x0, y0}, item.color, clip);
}

}  // namespace eng
