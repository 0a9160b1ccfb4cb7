// Drawing of affine-transformed pictures into a canvas bitmap: nearest or bilinear
// sampling, colour tint and alpha, source-over blending, clipping to the canvas and,
// optionally, to the visible pixels of a set of masks.
//
// Every quad is given by `unitToPixel`: the affine map from the picture's unit square
// (0..1, from the bottom-left) to canvas pixels (x right, y down, pixel centres at +0.5).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/bitmap.h"
#include "platform/types.h"

namespace eng {

// A half-open rectangle of canvas pixels.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};
inline constexpr PixelRect kAllPixels{0, 0, 1 << 30, 1 << 30};

// The pixels that a set of masks leaves visible; only `rect` is stored, all else is hidden.
struct Coverage {
    PixelRect rect;
    std::vector<uint8_t> visible;  // 1 = visible, rect width * rect height
    void reset(PixelRect r);
    bool test(int x, int y) const {
        return x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1 &&
               visible[size_t(y - rect.y0) * (rect.x1 - rect.x0) + (x - rect.x0)] != 0;
    }
};

// The canvas pixels that the quad may touch (conservative), clipped to width x height.
PixelRect quadBounds(const Affine2& unitToPixel, int width, int height);

// Draws `picture` tinted by `tint` (straight colour; alpha scales the picture's alpha),
// touching only pixels inside `within` (a band of rows when several threads draw).
// Bilinear sampling unless the quad is axis-aligned at about one texel per pixel.
void drawPicture(Bitmap& target, const Bitmap& picture, const Affine2& unitToPixel, Color tint,
                 const Coverage* clip = nullptr, PixelRect within = kAllPixels);
// Fills the quad with one colour.
void fillQuad(Bitmap& target, const Affine2& unitToPixel, Color color, const Coverage* clip = nullptr,
              PixelRect within = kAllPixels);
// True when the quad is an opaque axis-aligned cover of every canvas pixel: what was drawn
// before it cannot show.
bool coversCanvas(const Bitmap& target, const Bitmap& picture, const Affine2& unitToPixel, Color tint);
// Marks as visible the pixels where the picture's alpha is above `cutoff` (0..1).
void addCoverage(Coverage& coverage, const Bitmap& picture, const Affine2& unitToPixel, float cutoff);

// The map from world coordinates (y up) in `view` to pixels of a width x height canvas.
Affine2 worldToPixel(const Rect& view, int width, int height);

}  // namespace eng
